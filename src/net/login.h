#pragma once
// The login sequence on a fresh control connection: read the greeting, send the user
// name and the password, and check the two answers. The window waits for each of the
// three reads without limit; the command-line tool bounds them.

#include "net/command_channel.h"

#include <string>

namespace quarn {

enum class LoginOutcome {
    Accepted,
    Refused,         // the device answered, but not with the two expected lines
    NoAnswerToUser,  // the window reports this with message 203
    NoAnswerToPass,  // and this with message 204
};

enum class GreetingOutcome { Received, NoGreeting, Closed };

inline constexpr std::size_t kLargestGreeting = 100;
inline constexpr int kWithoutLimit = -1;
// What the console shows for the "Pass " line: the password is for the device only.
inline constexpr std::string_view kMaskedPassLine = "Pass ********\r\n";

// One read of at most kLargestGreeting bytes, neither echoed nor checked; what else came
// stays for the next command's drain. Waits at most limitSeconds (kWithoutLimit: for ever).
GreetingOutcome ReadGreeting(Connection& connection, int limitSeconds = kWithoutLimit);

// Sends "User " and "Pass " as single-read transactions, each read waiting at most
// limitSeconds, and judges the two answers together.
LoginOutcome SendCredentials(CommandChannel& channel, const std::string& user, const std::string& password,
                             int limitSeconds = kWithoutLimit);

// The whole sequence without time limits, as the window runs it.
LoginOutcome DoLogin(CommandChannel& channel, const std::string& user, const std::string& password);

}  // namespace quarn
