// The restore replaying an arbitrary configuration file onto a device that accepts every
// command: nothing may crash, a file the checks let through never makes a command that a
// line end or a zero byte would split on the device, and the number of commands stays
// within what the file holds.
#include "backup/restore.h"
#include "fuzz_connection.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const quarn::ProfileFile file(std::string(reinterpret_cast<const char*>(data), size));
    if (!quarn::WhyNotRestorable(file).empty()) return 0;

    auto owned = std::make_unique<quarn::fuzzing::FuzzConnection>();
    owned->answerEverything = "+OK\r\n";
    const quarn::fuzzing::FuzzConnection& connection = *owned;
    quarn::Console console;
    quarn::CommandChannel channel(console);
    channel.SetConnection(std::move(owned));
    const quarn::RestoreResult result = quarn::ReplayProfile(channel, file);
    Check(result.status == quarn::RestoreResult::Status::Done);

    // The fixed steps (at most 25 with the mode steps) and at most one command per line of
    // the file for the lists.
    std::size_t lines = 0;
    for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
    Check(connection.sent.size() <= 25 + lines + 1);
    for (const std::string& command : connection.sent) {
        Check(command.size() >= 2 && command.compare(command.size() - 2, 2, "\r\n") == 0);
        const std::string_view body(command.data(), command.size() - 2);
        Check(body.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
    }
    return 0;
}
