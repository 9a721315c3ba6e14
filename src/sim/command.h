#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "sim/device_config.h"

namespace quarn::sim {

// Everything a command may read or change about its device.
struct DeviceState {
    DeviceConfig config;                          // identity, login, current mode
    std::map<std::string, std::string> settings;  // free store for the settings of further commands
};

// One control connection.
struct SessionState {
    int id = 0;
    bool userGiven = false;  // a "User" line came since the last "Pass"
    std::string userName;
    bool loggedIn = false;
};

// What a command sends back: the text goes out in one send.
struct Reply {
    Reply() = default;
    Reply(std::string replyText, bool close = false) : text(std::move(replyText)), closeAfter(close) {}
    Reply(const char* replyText) : text(replyText) {}

    std::string text;         // empty = nothing is sent
    bool closeAfter = false;  // close the connection once the text has gone out
    // Above 0: the device restarts, refusing new connections for this long.
    std::chrono::milliseconds refuseConnectionsFor{0};
};

enum class Access { kLoggedIn, kAnyone };

struct CommandContext {
    DeviceState& device;
    SessionState& session;
    std::string_view line;  // the whole line without its line end
    std::string_view word;  // up to the first blank
    std::string_view args;  // after the first blank; "" when there is none
    bool hasArgs = false;   // the line had a blank after the word
};

using Handler = std::function<Reply(CommandContext&)>;

}  // namespace quarn::sim
