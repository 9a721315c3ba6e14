/*
 * Runs ReplayProfile against a RecordingConnection so that the commands a restore would send can
 * be listed without a device. SendAll records each command and primes a "+OK\r\n" answer, which
 * Receive hands out until it is drained.
 */
#include "backup/restore_plan.h"

#include "backup/restore.h"
#include "net/command_channel.h"

#include <algorithm>
#include <memory>

namespace quarn {

bool RecordingConnection::SendAll(std::string_view bytes)
{
    commands_.emplace_back(bytes);
    // Every command gets this answer, so the RS232 check passes and no step times out.
    answer_ = "+OK\r\n";
    return true;
}

WaitResult RecordingConnection::WaitReadable(int) { return answer_.empty() ? WaitResult::TimedOut : WaitResult::Readable; }

std::size_t RecordingConnection::Receive(char* buffer, std::size_t capacity)
{
    const std::size_t n = std::min(capacity, answer_.size());
    answer_.copy(buffer, n);
    answer_.erase(0, n);
    return n;
}

std::vector<std::string> PlannedRestoreCommands(const ProfileFile& file, std::vector<std::string>* notes)
{
    Console console;
    CommandChannel channel(console);
    auto recording = std::make_unique<RecordingConnection>();
    // The reference is taken before ownership moves into the channel.
    const RecordingConnection& recorder = *recording;
    channel.SetConnection(std::move(recording));
    RestoreResult result = ReplayProfile(channel, file);
    if (notes) *notes = std::move(result.notes);

    std::vector<std::string> lines;
    lines.reserve(recorder.Commands().size());
    for (std::string line : recorder.Commands()) {
        // Example: "mode\r\n" becomes "mode".
        if (line.ends_with("\r\n")) line.resize(line.size() - 2);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace quarn
