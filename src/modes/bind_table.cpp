/*
 * Reads the Server mode replies (the binding list, the default port and the keep-alive value) and
 * builds the command strings that change those settings; every command ends with CR LF.
 */
#include "modes/bind_table.h"

#include "net/reply.h"

namespace quarn {

TableRead ReadBindList(std::string_view reply)
{
    TableRead read;
    const LineWalkEnd end = WalkLines(reply, [&read](std::string_view line) {
        // Returning false stops the walk at the closing line; a reply without it leaves the walk
        // short of Complete, which marks the read imperfect.
        if (line == "+OK") return false;
        // Rows past kMostListRows are counted in dropped rather than kept.
        std::optional<TableRow> row = SplitTableLine(line);
        if (!row) read.imperfect = true;
        else if (read.rows.size() < kMostListRows) read.rows.push_back(std::move(*row));
        else ++read.dropped;
        return true;
    });
    if (end != LineWalkEnd::Complete) read.imperfect = true;
    return read;
}

std::string DefaultPortValue(std::string_view reply)
{
    const std::string trimmed = TrimmedReply(reply);
    // A trimmed reply of seven characters gives its last four; one of three is returned whole.
    return trimmed.size() > 4 ? trimmed.substr(trimmed.size() - 4) : trimmed;
}

std::string KeepAliveValue(std::string_view reply)
{
    const std::string value = CutAt(reply, 9);
    // Cut at the first blank; with none, find gives npos and substr keeps the whole value.
    return value.substr(0, value.find(' '));
}

std::string PortCommand(std::string_view port) { return "Port " + std::string(port) + "\r\n"; }

std::string PrsvCommand(bool keepSocket) { return keepSocket ? "prsv on\r\n" : "prsv off\r\n"; }

std::string KatoCommand(std::string_view seconds) { return "kato " + std::string(seconds) + " 10 3\r\n"; }

std::string BindCommand(std::string_view nameOrAddress, std::string_view port)
{
    return "Bind " + std::string(nameOrAddress) + " " + std::string(port) + "\r\n";
}

std::string ReleCommand(std::string_view port) { return "Rele " + std::string(port) + "\r\n"; }

}  // namespace quarn
