#pragma once
// A restore that sends nothing: the replay runs against a connection that records every
// command line and answers each "+OK", so that the commands a restore of a file would
// send are known without touching a device.

#include "backup/profile_file.h"
#include "net/connection.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarn {

class RecordingConnection final : public Connection {
public:
    // Records the bytes as one command line; its answer is "+OK\r\n".
    bool SendAll(std::string_view bytes) override;
    WaitResult WaitReadable(int seconds) override;
    std::size_t Receive(char* buffer, std::size_t capacity) override;
    bool PeerClosed() override { return false; }
    void Close() override {}

    // Every command line sent, in order, as sent (with its CR LF).
    const std::vector<std::string>& Commands() const { return commands_; }

private:
    std::vector<std::string> commands_;
    std::string answer_;  // what is still to be read of the last answer
};

// The command lines a restore of the file sends after its "list" check, in order, without
// their CR LF. The replay's notes (a SUM counting more entries than its section holds, a
// route table beyond the device's capacity) go to notes when it is given.
std::vector<std::string> PlannedRestoreCommands(const ProfileFile& file, std::vector<std::string>* notes = nullptr);

}  // namespace quarn
