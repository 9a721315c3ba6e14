#include "modes/serial_port_settings.h"

#include "net/reply.h"
#include "ui/control_rules.h"

#include <array>
#include <utility>

namespace quarn {

namespace {

constexpr std::size_t kReplyLead = 10;  // "+OK RS232 "

// The text up to the first blank, and the rest after it (nothing when there is no blank).
std::pair<std::string_view, std::string_view> NextWord(std::string_view text)
{
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {text, {}};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

struct Flow {
    std::string_view word;  // as the device writes it
    std::string_view text;  // as the dialog shows it
};
constexpr std::array<Flow, 3> kFlows = {{{"none", "None"}, {"hardware", "Hardware"}, {"xonoff", "Xon/Xoff"}}};

std::string Parity(char letter)
{
    switch (letter) {
    case 'N': return "None";
    case 'E': return "Even";
    case 'O': return "Odd";
    default: return std::string(1, letter);
    }
}

std::string StopBits(char digit)
{
    switch (digit) {
    case '1': return "1 bit";
    case '2': return "2 bit";
    default: return std::string(1, digit);
    }
}

}  // namespace

void ReadSerialPortReply(std::string_view reply, SerialPortSettings& settings)
{
    // One line from the lead on: a line end never becomes part of a value.
    const std::string line = CutAt(reply, kReplyLead);
    auto [baud, afterBaud] = NextWord(line);
    auto [frame, afterFrame] = NextWord(afterBaud);
    if (!baud.empty()) settings.baudRate = std::string(baud);
    if (frame.size() > 0) settings.dataBits = std::string(1, frame[0]) + " bit";
    if (frame.size() > 1) settings.parity = Parity(frame[1]);
    if (frame.size() > 2) settings.stopBits = StopBits(frame[2]);
    for (const Flow& flow : kFlows) {
        if (afterFrame == flow.word) settings.flowControl = std::string(flow.text);
    }
}

std::optional<std::string> SerialPortCommand(const SerialPortSettings& settings)
{
    const std::string* fields[] = {&settings.baudRate, &settings.dataBits, &settings.parity, &settings.stopBits};
    for (const std::string* field : fields) {
        if (field->empty()) return std::nullopt;
    }
    for (const Flow& flow : kFlows) {
        if (!ui::EqualNoCase(settings.flowControl, flow.text)) continue;
        return "rs232 " + settings.baudRate + " " + settings.dataBits.front() + settings.parity.front() +
               settings.stopBits.front() + " " + std::string(flow.word) + "\r\n";
    }
    return std::nullopt;
}

}  // namespace quarn
