/*
 * Holds the one table of operation modes, built once as a function-local static array in ModeIndex
 * order. Every lookup below goes through it, and each one gives a fixed fallback for an index
 * outside the six.
 */
#include "pages/operation_modes.h"

namespace quarn {

namespace {

bool IsMode(int index) { return index >= 0 && index < kModeCount; }

}  // namespace

const std::array<OperationMode, kModeCount>& OperationModes()
{
    // Columns: radio id, reply, text, word, change time-out in seconds, dialog before change,
    // advanced dialog. The radio ids are not consecutive: 1003 to 1005, then 1093, 1094 and 1107.
    static const std::array<OperationMode, kModeCount> modes = {{
        {1003, "+OK Server Mode", "Server", "server", 3, false, true},
        {1004, "+OK Client Mode", "Client", "client", 3, true, true},
        {1005, "+OK Vertex Mode", "Vertex", "vertex", 3, false, true},
        {1093, "+OK Repeater Mode", "Repeater", "repeater", 20, true, false},
        {1094, "+OK Serial Hub Mode", "SerialHub", "hub", 3, false, true},
        {1107, "+OK RS232 Mode", "RS232", "rs232", 3, true, true},
    }};
    return modes;
}

int ModeIndexOfReply(std::string_view trimmedReply)
{
    for (int index = 0; index < kModeCount; ++index) {
        // Exact comparison, first match wins; the caller must trim, since "+OK Server Mode " with
        // a trailing blank matches no row.
        if (trimmedReply == OperationModes()[static_cast<std::size_t>(index)].reply) return index;
    }
    return -1;
}

std::string ModeText(int index) { return IsMode(index) ? OperationModes()[static_cast<std::size_t>(index)].text : "Unknown"; }

std::string ModeWord(int index) { return IsMode(index) ? OperationModes()[static_cast<std::size_t>(index)].word : ""; }

// An index outside the table gets 3 s, the same as every mode but Repeater.
int ModeChangeTimeout(int index) { return IsMode(index) ? OperationModes()[static_cast<std::size_t>(index)].changeTimeout : 3; }

}  // namespace quarn
