// The Bluetooth settings of a simulated device: friendly name, link limit and time-out,
// scan mode, security, pairing, PIN, and the counters of its local radios.
//
// Queries answer in the device's fixed forms, so that both the Bluetooth page (fixed
// positions) and the configuration backup (cuts after a marker letter) read the value:
//   "BTName" -> "+OK <name>"          "Maxdt" -> "+OK Max <n>"
//   "Linkto" -> "+OK Link timeout <n> sec"
//   "Scan"   -> "+OK inquiry page" | "+OK inquiry " | "+OK  page" | "+OK noscan"
//   "Secu"   -> "+OK low" | "+OK high"   "Pair" -> "+OK on" | "+OK off"
// Settings are changed by the page's forms ("Maxdt 7") and by the restore's forms
// ("maxdt 7;"), which may carry what the backup's cut left over (a unit, blanks).

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "sim/command_table.h"

namespace quarn::sim {
namespace {

constexpr int kMaxDtHighest = 14;
constexpr int kLinkTimeoutLowest = 1;
constexpr int kLinkTimeoutHighest = 30;
constexpr std::size_t kLongestName = 32;
constexpr std::size_t kLongestPin = 18;

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The value of a set command: the restore ends it with ";", and the backup's cut may
// leave blanks around it.
std::string_view ValueOf(std::string_view args)
{
    args = Trimmed(args);
    if (!args.empty() && args.back() == ';') args.remove_suffix(1);
    return Trimmed(args);
}

// A whole number, optionally followed by the unit the device itself reports ("sec").
std::optional<int> NumberOf(std::string_view value, std::string_view unit = {})
{
    std::size_t digits = 0;
    int number = 0;
    while (digits < value.size() && digits < 6 && std::isdigit(static_cast<unsigned char>(value[digits]))) {
        number = number * 10 + (value[digits] - '0');
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    const std::string_view rest = Trimmed(value.substr(digits));
    if (!rest.empty() && (unit.empty() || Lower(rest) != unit)) return std::nullopt;
    return number;
}

std::string BdAddressText(const std::array<uint8_t, 6>& address)
{
    std::string text;
    for (std::size_t i = 0; i < address.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : ":%02X", address[i]);
        text += pair;
    }
    return text;
}

std::string& Setting(DeviceState& device, const std::string& key, const std::string& initial)
{
    return device.settings.try_emplace(key, initial).first->second;
}

std::string& Name(DeviceState& device) { return Setting(device, "bt.name", device.config.friendlyName); }
std::string& MaxDt(DeviceState& device) { return Setting(device, "bt.maxdt", "7"); }
std::string& LinkTimeout(DeviceState& device) { return Setting(device, "bt.linkto", "20"); }
// "inquiry page", "inquiry", "page" or "noscan".
std::string& ScanMode(DeviceState& device) { return Setting(device, "bt.scan", "inquiry page"); }
std::string& Security(DeviceState& device) { return Setting(device, "bt.secu", "low"); }
std::string& Pairable(DeviceState& device) { return Setting(device, "bt.pair", "on"); }
std::string& Pin(DeviceState& device) { return Setting(device, "bt.pin", "0000"); }
// One line per radio: "index|address|Tx|Rx|Tx errors|Rx errors\r\n".
std::string& Radios(DeviceState& device)
{
    return Setting(device, "bt.radios", "0|" + BdAddressText(device.config.bdAddress) + "|0|0|0|0\r\n");
}

const Reply kDone = "+OK\r\n";
const Reply kBadValue = "-ERR Invalid value\r\n";

// A command that reports a setting alone and changes it with a value.
template <typename Report, typename Change>
Handler Setter(Report report, Change change, bool restoreForm)
{
    return [report, change, restoreForm](CommandContext& c) -> Reply {
        if (!c.hasArgs) return report(c.device);
        return change(c.device, restoreForm ? ValueOf(c.args) : c.args) ? kDone : kBadValue;
    };
}

Reply ReportName(DeviceState& device) { return "+OK " + Name(device) + "\r\n"; }
bool ChangeName(DeviceState& device, std::string_view value)
{
    if (value.empty() || value.size() > kLongestName) return false;
    Name(device) = std::string(value);
    device.config.friendlyName = Name(device);  // discovery reports it too
    return true;
}

Reply ReportMaxDt(DeviceState& device) { return "+OK Max " + MaxDt(device) + "\r\n"; }
bool ChangeMaxDt(DeviceState& device, std::string_view value)
{
    const std::optional<int> number = NumberOf(Trimmed(value));
    if (!number || *number > kMaxDtHighest) return false;
    MaxDt(device) = std::to_string(*number);
    return true;
}

Reply ReportLinkTimeout(DeviceState& device) { return "+OK Link timeout " + LinkTimeout(device) + " sec\r\n"; }
bool ChangeLinkTimeout(DeviceState& device, std::string_view value)
{
    const std::optional<int> number = NumberOf(Trimmed(value), "sec");
    if (!number || *number < kLinkTimeoutLowest || *number > kLinkTimeoutHighest) return false;
    LinkTimeout(device) = std::to_string(*number);
    return true;
}

Reply ReportScan(DeviceState& device)
{
    const std::string& mode = ScanMode(device);
    if (mode == "inquiry") return "+OK inquiry \r\n";
    if (mode == "page") return "+OK  page\r\n";
    return "+OK " + mode + "\r\n";
}
bool ChangeScan(DeviceState& device, std::string_view value)
{
    const std::string mode = Lower(Trimmed(value));
    if (mode != "inquiry page" && mode != "inquiry" && mode != "page" && mode != "noscan") return false;
    ScanMode(device) = mode;
    return true;
}

Reply ReportSecurity(DeviceState& device) { return "+OK " + Security(device) + "\r\n"; }
bool ChangeSecurity(DeviceState& device, std::string_view value)
{
    const std::string level = Lower(Trimmed(value));
    if (level != "low" && level != "high") return false;
    Security(device) = level;
    return true;
}

Reply ReportPairable(DeviceState& device) { return "+OK " + Pairable(device) + "\r\n"; }
bool ChangePairable(DeviceState& device, std::string_view value)
{
    const std::string state = Lower(Trimmed(value));
    if (state != "on" && state != "off") return false;
    Pairable(device) = state;
    return true;
}

// The PIN is never read back.
Reply ReportPin(DeviceState&) { return "-ERR Value required\r\n"; }
bool ChangePin(DeviceState& device, std::string_view value)
{
    if (value.empty() || value.size() > kLongestPin) return false;
    Pin(device) = std::string(value);
    return true;
}

Reply Stat(CommandContext& c) { return Radios(c.device) + "+OK\r\n"; }

template <typename Report, typename Change>
void RegisterSetting(CommandTable& table, std::string pageWord, std::string restoreWord, Report report, Change change)
{
    table.Register(std::move(pageWord), Setter(report, change, false), Access::kLoggedIn);
    table.Register(std::move(restoreWord), Setter(report, change, true), Access::kLoggedIn);
}

}  // namespace

void RegisterBluetoothCommands(CommandTable& table)
{
    RegisterSetting(table, "BTName", "btname", ReportName, ChangeName);
    RegisterSetting(table, "Maxdt", "maxdt", ReportMaxDt, ChangeMaxDt);
    RegisterSetting(table, "Linkto", "linkto", ReportLinkTimeout, ChangeLinkTimeout);
    RegisterSetting(table, "Scan", "scan", ReportScan, ChangeScan);
    RegisterSetting(table, "Secu", "secu", ReportSecurity, ChangeSecurity);
    RegisterSetting(table, "Pair", "pair", ReportPairable, ChangePairable);
    table.Register("Pin", Setter(ReportPin, ChangePin, false), Access::kLoggedIn);
    table.Register("Stat", Stat, Access::kLoggedIn);
}

}  // namespace quarn::sim
