#include "net/command_channel.h"

#include <cctype>

namespace quarn {

void CommandChannel::CloseConnection()
{
    if (connection_) connection_->Close();
    connection_.reset();
}

std::string CommandChannel::SendCommand(std::string_view command, int timeout, const SendOptions& options)
{
    connectionLost_ = false;
    if (!connection_) return {};
    DrainStaleBytes();
    console_.AppendLog(options.echo.empty() ? command : options.echo);
    // A connection that cannot take the command will not answer it either.
    if (!connection_->SendAll(command)) {
        connectionLost_ = true;
        return {};
    }

    std::string reply;
    if (timeout <= 0) {
        reply = ReceiveFirstPiece(options.firstReadLimit);
    } else {
        bool quietEnded = false;
        reply = ReceiveUntilMarker(timeout, quietEnded);
        // A quiet interval (or a failed wait) hands back what came without echoing it.
        if (quietEnded) return reply;
    }
    console_.AppendLog(reply);
    return reply;
}

// Bytes already waiting are stale output of earlier exchanges: echo them, keep them out
// of the reply.
void CommandChannel::DrainStaleBytes()
{
    if (connection_->WaitReadable(0) != WaitResult::Readable) return;
    const std::size_t n = ReceiveSome();
    if (n > 0) console_.AppendLog(std::string_view(buffer_.data(), n));
}

// One receive after the wait said Readable; nothing then means the peer closed or reset
// the connection.
std::size_t CommandChannel::ReceiveSome()
{
    const std::size_t n = connection_->Receive(buffer_.data(), buffer_.size());
    if (n == 0) connectionLost_ = true;
    return n;
}

std::string CommandChannel::ReceiveFirstPiece(int limit)
{
    if (connection_->WaitReadable(limit < 0 ? -1 : limit) != WaitResult::Readable) return {};
    const std::size_t n = ReceiveSome();
    return std::string(buffer_.data(), n);
}

std::string CommandChannel::ReceiveUntilMarker(int timeout, bool& quietEnded)
{
    std::string reply;
    for (int wait = 0; wait < kWaitsPerCommand; ++wait) {
        switch (connection_->WaitReadable(timeout)) {
        case WaitResult::Failed: quietEnded = true; return {};
        case WaitResult::TimedOut: quietEnded = true; return reply;
        case WaitResult::Readable: break;
        }
        const std::size_t n = ReceiveSome();
        reply.append(buffer_.data(), n);
        if (reply.find("+OK") != std::string::npos || reply.find("-ERR") != std::string::npos) break;
    }
    return reply;
}

void CommandChannel::LoadCommandList()
{
    const std::string reply = SendCommand("help\r\n", kHelpTimeout);
    commandList_ = reply.substr(0, reply.find_first_of("\r\n"));
}

bool CommandChannel::SupportsCommand(std::string_view name) const
{
    if (commandList_.empty() || name.empty()) return false;
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return commandList_.find(upper) != std::string::npos;
}

}  // namespace quarn
