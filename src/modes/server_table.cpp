/*
 * Reads the Client mode "Serv" reply into a server table and a host address, cuts other settings
 * out of their replies at fixed positions, and builds the commands and the answer texts for them.
 * ReadServList and ReadServHost share WalkServ: the first keeps server rows and stops at the host
 * line, and the second skips the rows and reads every host line. ParseHostLine and
 * ParseServerColumn share ParseAddressAndPort and differ only in the lead characters dropped
 * before the first octet.
 */
#include "modes/server_table.h"

#include "net/reply.h"

namespace quarn {
namespace {

// The leading decimal digits of text as one byte (its low 8 bits); 0 without digits.
std::uint8_t OctetValue(std::string_view text)
{
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        // Taking the remainder at each step keeps the value below 256, so long digit runs cannot
        // overflow: "300" gives 3, then 30, then 300 % 256 = 44.
        value = (value * 10 + static_cast<unsigned>(c - '0')) % 256;
    }
    return static_cast<std::uint8_t>(value);
}

// "a.b.c.d:port" with lead characters before a; missing parts are empty.
HostAddress ParseAddressAndPort(std::string_view text, std::size_t lead)
{
    HostAddress host;
    const std::size_t colon = text.find(':');
    // Without a ":" the find gives npos and substr keeps the whole text as the address.
    std::string_view address = text.substr(0, colon);
    if (colon != std::string_view::npos) host.port = std::string(text.substr(colon + 1));
    for (std::size_t i = 0; i < host.octets.size(); ++i) {
        const std::size_t dot = address.find('.');
        std::string_view part = address.substr(0, dot);
        if (i == 0) part = part.substr(std::min(lead, part.size()));
        host.octets[i] = OctetValue(part);
        // Once the dots run out the rest is empty, so its octets read as 0: "1.2" gives 1, 2, 0,
        // 0.
        address = dot == std::string_view::npos ? std::string_view() : address.substr(dot + 1);
    }
    return host;
}

// Walks a "Serv" reply: server lines go to the table, a line beginning with "+OK" is the
// host; stopAtHost ends the walk there.
ServRead WalkServ(std::string_view reply, bool stopAtHost, bool keepRows)
{
    ServRead read;
    const LineWalkEnd end = WalkLines(reply, [&](std::string_view line) {
        // The host test comes before the keepRows test, so a walk that keeps no rows still finds
        // the host.
        if (line.substr(0, 3) == "+OK") {
            read.host = ParseHostLine(line);
            return !stopAtHost;
        }
        // ReadServHost passes keepRows false, so server lines are neither parsed nor counted.
        if (!keepRows) return true;
        std::optional<TableRow> row = SplitTableLine(line);
        // A line that cannot be split marks the read imperfect; a line past kMostListRows rows is
        // counted as dropped instead of being kept.
        if (!row) read.table.imperfect = true;
        else if (read.table.rows.size() < kMostListRows) read.table.rows.push_back(std::move(*row));
        else ++read.table.dropped;
        return true;
    });
    if (end != LineWalkEnd::Complete) read.table.imperfect = true;
    return read;
}

}  // namespace

HostAddress ParseHostLine(std::string_view line) { return ParseAddressAndPort(line, 4); }

HostAddress ParseServerColumn(std::string_view column) { return ParseAddressAndPort(column, 0); }

std::string FormatAddress(const Octets& octets)
{
    // std::to_string receives each uint8_t promoted to an integer, so the octets print as numbers
    // rather than characters.
    return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." + std::to_string(octets[2]) + "." +
           std::to_string(octets[3]);
}

std::string ServerColumn(const Octets& octets, std::string_view port) { return FormatAddress(octets) + ":" + std::string(port); }

ServRead ReadServList(std::string_view reply) { return WalkServ(reply, true, true); }

ServRead ReadServHost(std::string_view reply) { return WalkServ(reply, false, false); }

std::string IntervalValue(std::string_view reply) { return CutBetween(TrimmedReply(reply), 17, 3); }

std::string ReconnectValue(std::string_view reply) { return CutAt(TrimmedReply(reply), 12); }

std::string VertexPortValue(std::string_view reply) { return CutAt(TrimmedReply(reply), 9, 4); }

std::string VertexMaxValue(std::string_view reply) { return CutAt(TrimmedReply(reply), 18, 1); }

std::string ServHostCommand(const Octets& octets, std::string_view port) { return "Serv " + ServerColumn(octets, port) + "\r\n"; }

std::string ServEntryCommand(const Octets& octets, std::string_view port, std::string_view nameOrAddress)
{
    return "Serv " + ServerColumn(octets, port) + " " + std::string(nameOrAddress) + "\r\n";
}

// The row's value column already holds "a.b.c.d:port", so the row is sent again without reparsing
// it.
std::string ServRowCommand(const TableRow& row) { return "Serv " + row.value + " " + row.name + "\r\n"; }

std::string DelServCommand(std::string_view nameOrAddress) { return "DelServ " + std::string(nameOrAddress) + "\r\n"; }

std::string ReptCommand(std::string_view interval) { return "Rept " + std::string(interval) + "\r\n"; }

std::string ReptAnswer(std::string_view interval) { return "+OK REPEAT every " + std::string(interval) + " ms"; }

std::string PsistCommand(bool reconnect) { return reconnect ? "Psist on\r\n" : "Psist off\r\n"; }

std::string PsistAnswer(bool reconnect) { return reconnect ? "+OK PERSIST on" : "+OK PERSIST off"; }

std::string VertexCommand(std::string_view port, std::string_view maximum)
{
    return "Vertex " + std::string(port) + " " + std::string(maximum) + "\r\n";
}

std::string VertexAnswer(std::string_view port, std::string_view maximum)
{
    return "+OK PORT " + std::string(port) + " MAX " + std::string(maximum);
}

}  // namespace quarn
