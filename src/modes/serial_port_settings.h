#pragma once
// The RS232 line parameters as the Serial Port Setup dialog shows them, read from the
// device's "rs232" reply and written back as one "rs232" command.

#include <optional>
#include <string>
#include <string_view>

namespace quarn {

struct SerialPortSettings {
    std::string baudRate = "115200";
    std::string dataBits = "8 bit";
    std::string parity = "None";
    std::string stopBits = "1 bit";
    std::string flowControl = "Hardware";

    bool operator==(const SerialPortSettings&) const = default;
};

// Takes the settings from a reply to "rs232\r\n" that contains "+OK": after its first 10
// characters come the baud rate, the frame code (data bits, parity letter, stop bits) and
// the flow word, separated by blanks. Every word stops at a line end; a word or frame
// character that is missing leaves its field as it was, a flow word other than "none",
// "hardware" and "xonoff" too.
void ReadSerialPortReply(std::string_view reply, SerialPortSettings& settings);

// "rs232 <baud> <frame> <flow>\r\n" from the fields (the frame is the first character of
// data bits, parity and stop bits); nothing when a field is empty or the flow control text
// is none of "None", "Hardware" and "Xon/Xoff" (compared ignoring case): such a command
// would go out without its flow word or without its line end.
std::optional<std::string> SerialPortCommand(const SerialPortSettings& settings);

}  // namespace quarn
