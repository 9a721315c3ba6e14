#pragma once
// The Server mode settings and binding table as the device reports them, and the
// commands that change them.

#include "modes/table_line.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// The rows of a list reply read line by line up to a closing line.
struct TableRead {
    std::vector<TableRow> rows;
    bool imperfect = false;   // a line without its separators, a cut last line or no line end at all
    std::size_t dropped = 0;  // rows beyond the most a list holds
};

// The reply to "Bind\r\n": device lines up to a line "+OK".
TableRead ReadBindList(std::string_view reply);

// The default data port: the last four characters of the trimmed reply to "Port\r\n".
std::string DefaultPortValue(std::string_view reply);
// The keep-alive time-out: the reply to "kato\r\n" from position 9 up to a blank or a
// line end.
std::string KeepAliveValue(std::string_view reply);

std::string PortCommand(std::string_view port);
std::string PrsvCommand(bool keepSocket);
std::string KatoCommand(std::string_view seconds);
std::string BindCommand(std::string_view nameOrAddress, std::string_view port);
std::string ReleCommand(std::string_view port);

}  // namespace quarn
