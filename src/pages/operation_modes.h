#pragma once
// The six operation modes of the device, as the Operation mode page knows them: the radio
// button of each, the device's answer to "Mode", the text shown, the word "mode" takes, the
// time-out of the change, and which dialogs belong to it.

#include <array>
#include <string>
#include <string_view>

namespace quarn {

// Index of each mode in the page's radio group (and in the table).
enum ModeIndex { kServerMode, kClientMode, kVertexMode, kRepeaterMode, kSerialHubMode, kRs232Mode, kModeCount };

struct OperationMode {
    int radioId;
    const char* reply;  // the trimmed reply to "Mode\r\n"
    const char* text;   // the current mode text
    const char* word;   // as in "mode <word>\r\n"
    int changeTimeout;  // seconds
    bool dialogBeforeChange;
    bool advancedDialog;  // false: "Advanced Configuration" says none is needed
};

const std::array<OperationMode, kModeCount>& OperationModes();

// The index whose reply the trimmed reply is, exactly; -1 for none.
int ModeIndexOfReply(std::string_view trimmedReply);
// The current mode text of an index; "Unknown" outside the six.
std::string ModeText(int index);
// The word Apply sends for an index; "" outside the six.
std::string ModeWord(int index);
// The time-out of "mode <word>" for an index: 20 s for Repeater, else 3 s.
int ModeChangeTimeout(int index);

}  // namespace quarn
