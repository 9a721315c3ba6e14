#pragma once
// The Client mode host and server table as the device reports them, the other Client
// and Vertex settings cut from their replies, and the commands that change them.

#include "modes/bind_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarn {

using Octets = std::array<std::uint8_t, 4>;

// An IPv4 address and a port as a host line or a server column carries them.
struct HostAddress {
    Octets octets{};
    std::string port;
    bool operator==(const HostAddress&) const = default;
};

// "+OK a.b.c.d:port": the address after the four leading characters, up to the first
// ":", the port after it. Octets are read from their leading digits (0 without any) and
// keep their low 8 bits; without a ":" the port is empty.
HostAddress ParseHostLine(std::string_view line);
// A server column "a.b.c.d:port", read the same way.
HostAddress ParseServerColumn(std::string_view column);
// "%d.%d.%d.%d"
std::string FormatAddress(const Octets& octets);
// The server column of a row: address + ":" + port.
std::string ServerColumn(const Octets& octets, std::string_view port);

// The reply to "Serv\r\n": server lines and the host line.
struct ServRead {
    TableRead table;
    std::optional<HostAddress> host;
};
// The Client Mode dialog's reading: server lines up to the host line, which ends it.
ServRead ReadServList(std::string_view reply);
// The Client Setting dialog's reading: every line; the host lines set the host, server
// lines are passed over.
ServRead ReadServHost(std::string_view reply);

// The reconnection interval: the trimmed reply to "Rept\r\n" from position 17 without
// its last three characters (" ms").
std::string IntervalValue(std::string_view reply);
// The reconnect state: the trimmed reply to "Psist\r\n" from position 12.
std::string ReconnectValue(std::string_view reply);
// The vertex port (four characters from position 9) and the maximum (position 18) of the
// trimmed reply to "Vertex\r\n".
std::string VertexPortValue(std::string_view reply);
std::string VertexMaxValue(std::string_view reply);

std::string ServHostCommand(const Octets& octets, std::string_view port);
std::string ServEntryCommand(const Octets& octets, std::string_view port, std::string_view nameOrAddress);
// The entry of a row sent again as it was: "Serv " + server column + " " + name.
std::string ServRowCommand(const TableRow& row);
std::string DelServCommand(std::string_view nameOrAddress);
std::string ReptCommand(std::string_view interval);
std::string ReptAnswer(std::string_view interval);
std::string PsistCommand(bool reconnect);
std::string PsistAnswer(bool reconnect);
std::string VertexCommand(std::string_view port, std::string_view maximum);
std::string VertexAnswer(std::string_view port, std::string_view maximum);

}  // namespace quarn
