// The live state of a simulated device.
//
//   "List"       -> one line per Bluetooth serial connection,
//                   "idx|dev|port|addr|name|tx|rx|quality|signal", then "+OK". The lines
//                   are those of "bt.connections", which "list" reports too. With
//                   "bt.traffic" set, every "List" adds traffic to the Tx and Rx counters.
//   "disc IDX"   -> "+OK" after the connection with that idx is dropped, else "-ERR".
//   "ngbrh"      -> the devices the periodic inquiry found, one a line: address (17
//                   characters), a blank, the class of device ("0x" and six digits), a
//                   blank, the friendly name; then "+OK". While the inquiry is on (see
//                   "pinq"), every query is one more inquiry round, and every
//                   "ngbrh.rounds_per_find" rounds (default 1) one more device of the
//                   neighbourhood ("ngbrh.pool", or a built-in one) is found; switching the
//                   inquiry on again starts from none. "ngbrh.fixed" answers a fixed list
//                   instead.
//   "repeater"   -> the topology of "repeater.topology", lines "R:parent|repeater|hops|
//                   address" and "D:parent|device|address", then "+OK"; "-ERR" when
//                   "REPEATER" is not in the device's command list.

#include "sim/live_commands.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::sim {
namespace {

const char* const kRefused = "-ERR\r\n";

const char* const kBuiltInNeighbourhood =
    "00:1B:DC:0F:21:7A 0x5A020C Galaxy-Park\r\n"
    "00:0B:24:3C:11:02 0x001F00 Velmo-Sensor-12\r\n"
    "A4:C1:38:55:90:1E 0x240404 Headset-Kim\r\n"
    "00:80:25:11:4D:E0 0x040680 Label-Printer\r\n"
    "5C:F3:70:8A:02:B6 0x0C0580 Scanner-3\r\n";

std::string Get(const DeviceState& device, const std::string& key, const std::string& initial = {})
{
    const auto found = device.settings.find(key);
    return found == device.settings.end() ? initial : found->second;
}

long Number(const std::string& text, long initial)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? initial : value;
}

// The lines of a setting, each without its "\r\n".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
    return fields;
}

std::string Bars(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : "|") + fields[i];
    return line;
}

// Adds traffic to the Tx and Rx counters (fields 6 and 7) of every connection.
void AddTraffic(DeviceState& device)
{
    std::vector<std::string> lines = Lines(Get(device, "bt.connections"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> fields = Fields(lines[i]);
        if (fields.size() < 7) continue;
        const long step = static_cast<long>(i + 1);
        fields[5] = std::to_string(Number(fields[5], 0) + 37 * step);
        fields[6] = std::to_string(Number(fields[6], 0) + 53 * step);
        lines[i] = Bars(fields);
    }
    device.settings["bt.connections"] = Joined(lines);
}

Reply ListConnections(CommandContext& c)
{
    if (!Get(c.device, "bt.traffic").empty()) AddTraffic(c.device);
    return Get(c.device, "bt.connections") + "+OK\r\n";
}

Reply Disconnect(CommandContext& c)
{
    const std::string index(c.args);
    if (index.empty()) return kRefused;
    std::vector<std::string> lines = Lines(Get(c.device, "bt.connections"));
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&index](const std::string& line) { return line.substr(0, line.find('|')) == index; });
    if (found == lines.end()) return kRefused;
    lines.erase(found);
    c.device.settings["bt.connections"] = Joined(lines);
    return "+OK\r\n";
}

// One inquiry round while the inquiry is on; a new start forgets what the last one found.
void RunInquiryRound(DeviceState& device)
{
    const bool on = Get(device, "cfg.pinq", "Off") == "On";
    const bool wasOn = Get(device, "ngbrh.inquiry_seen_on") == "1";
    device.settings["ngbrh.inquiry_seen_on"] = on ? "1" : "0";
    if (!on) return;
    long rounds = Number(Get(device, "ngbrh.rounds"), 0);
    if (!wasOn) rounds = 0;
    ++rounds;
    device.settings["ngbrh.rounds"] = std::to_string(rounds);
}

Reply Neighbours(CommandContext& c)
{
    const auto fixed = c.device.settings.find("ngbrh.fixed");
    if (fixed != c.device.settings.end()) return fixed->second + "+OK\r\n";
    RunInquiryRound(c.device);
    const std::vector<std::string> pool = Lines(Get(c.device, "ngbrh.pool", kBuiltInNeighbourhood));
    const long perFind = std::max(1L, Number(Get(c.device, "ngbrh.rounds_per_find"), 1));
    const auto found = static_cast<std::size_t>(Number(Get(c.device, "ngbrh.rounds"), 0) / perFind);
    std::string reply;
    for (std::size_t i = 0; i < std::min(found, pool.size()); ++i) reply += pool[i] + "\r\n";
    return reply + "+OK\r\n";
}

bool ListsCommand(const DeviceConfig& config, std::string_view word)
{
    std::istringstream words(config.commandList);
    for (std::string w; words >> w;) {
        if (w == word) return true;
    }
    return false;
}

Reply Topology(CommandContext& c)
{
    if (!ListsCommand(c.device.config, "REPEATER")) return kRefused;
    return Get(c.device, "repeater.topology") + "+OK\r\n";
}

}  // namespace

void RegisterLiveCommands(CommandTable& table)
{
    table.Register("List", ListConnections, Access::kLoggedIn);
    table.Register("disc", Disconnect, Access::kLoggedIn);
    table.Register("ngbrh", Neighbours, Access::kLoggedIn);
    table.Register("repeater", Topology, Access::kLoggedIn);
}

void AddDemoLiveState(DeviceState& device, int deviceIndex)
{
    if (deviceIndex == 0) {
        device.settings["bt.connections"] =
            "0|bt0|1001|00:0B:24:1A:2B:01|Phone-Lee|48213|39120|232|-3\r\n"
            "1|bt0|1002|00:1B:DC:44:09:7F|Barcode-17|10294|8765|209|-5\r\n"
            "2|bt1|1003|A4:C1:38:0E:62:D3|Meter-East|2310|1877|196|-11\r\n";
    } else if (deviceIndex == 1) {
        device.settings["bt.connections"] = "0|bt0|1001|00:0B:24:77:10:0C|Scale-2|5120|4410|228|-2\r\n";
    }
    device.settings["bt.traffic"] = "on";
    // The inquiry runs from the start, one more neighbour every second round.
    device.settings["cfg.pinq"] = "On";
    device.settings["cfg.pinq.interval"] = "4";
    device.settings["cfg.pinq.length"] = "2";
    device.settings["ngbrh.rounds_per_find"] = "2";
    device.settings["repeater.topology"] =
        "R:Quarn-Hall|Repeater-A|1|00:0B:24:50:00:0A\r\n"
        "R:Quarn-Hall|Repeater-B|1|00:0B:24:50:00:0B\r\n"
        "D:Repeater-A|Sensor-11|00:0B:24:3C:11:0B\r\n"
        "D:Repeater-A|Sensor-12|00:0B:24:3C:11:0C\r\n"
        "D:Repeater-B|Printer-3|00:80:25:11:4D:E3\r\n"
        "D:Quarn-Hall|Phone-Lee|00:0B:24:1A:2B:01\r\n";
}

}  // namespace quarn::sim
