#pragma once
// The login sequence on a fresh control connection: read the greeting, send the user
// name and the password, and check the two answers.

#include "net/command_channel.h"

#include <string>

namespace quarn {

enum class LoginOutcome {
    Accepted,
    Refused,         // the device answered, but not with the two expected lines
    NoAnswerToUser,  // the window reports this with message 203
    NoAnswerToPass,  // and this with message 204
};

inline constexpr std::size_t kLargestGreeting = 100;

LoginOutcome DoLogin(CommandChannel& channel, const std::string& user, const std::string& password);

}  // namespace quarn
