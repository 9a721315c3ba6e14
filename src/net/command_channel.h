#pragma once
// The one command/reply transaction that every exchange with the device goes through,
// and the device's list of supported commands.

#include "net/connection.h"
#include "net/console.h"
#include "net/reply.h"

#include <memory>
#include <string>
#include <string_view>

namespace quarn {

class CommandChannel {
public:
    static constexpr std::size_t kLargestReceive = 50000;
    static constexpr int kWaitsPerCommand = 10;
    static constexpr int kHelpTimeout = 2;

    explicit CommandChannel(Console& console) : console_(console) {}

    // The owned connection; null when there is none.
    void SetConnection(std::unique_ptr<Connection> connection) { connection_ = std::move(connection); }
    Connection* GetConnection() const { return connection_.get(); }
    // Closes and deletes the connection; the pointer becomes null.
    void CloseConnection();

    struct SendOptions {
        // What the console shows instead of the command (the password line shows
        // asterisks); empty: the command itself.
        std::string_view echo;
        // How long the single read of time-out 0 waits for the first data, in seconds;
        // negative: without limit.
        int firstReadLimit = -1;
    };

    // Sends one complete command line (the caller adds "\r\n") and returns the reply;
    // "" means no answer. timeout 0 is the single read that waits without limit; above
    // 0, up to ten reads are joined until "+OK" or "-ERR" appears or the device stays
    // quiet for timeout seconds.
    std::string SendCommand(std::string_view command, int timeout) { return SendCommand(command, timeout, {}); }
    std::string SendCommand(std::string_view command, int timeout, const SendOptions& options);

    // Whether the last transaction found the connection gone: the command could not be
    // sent, or the peer closed or reset the connection while the reply was awaited (a
    // read found nothing where the wait had said there was something).
    bool ConnectionLost() const { return connectionLost_; }

    // Reads the first line of the device's "help" reply.
    void LoadCommandList();
    // Whether the command list names the command (upper-cased) anywhere.
    bool SupportsCommand(std::string_view name) const;
    const std::string& CommandList() const { return commandList_; }

    Console& GetConsole() const { return console_; }

private:
    void DrainStaleBytes();
    std::string ReceiveFirstPiece(int limit);
    std::size_t ReceiveSome();
    std::string ReceiveUntilMarker(int timeout, bool& quietEnded);

    Console& console_;
    std::unique_ptr<Connection> connection_;
    std::string commandList_;
    bool connectionLost_ = false;
    std::string buffer_ = std::string(kLargestReceive, '\0');
};

}  // namespace quarn
