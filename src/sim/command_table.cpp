/*
 * Dispatches a command line by its first word: it checks the access rule, splits off the arguments
 * and runs the handler. An exception from the handler becomes an error reply.
 */
#include "sim/command_table.h"

#include <exception>

namespace quarn::sim {

std::string_view CommandWord(std::string_view line) { return line.substr(0, line.find(' ')); }

void CommandTable::Register(std::string word, Handler handler, Access access)
{
    // Registering a word again replaces its handler and access.
    entries_.insert_or_assign(std::move(word), Entry{std::move(handler), access});
}

Reply CommandTable::Dispatch(DeviceState& device, SessionState& session, std::string_view line) const
{
    const std::string_view word = CommandWord(line);
    const auto entry = entries_.find(word);
    // Access is checked before existence, so a session that is not logged in gets "Login required"
    // even for an unknown word.
    const bool allowed = session.loggedIn || (entry != entries_.end() && entry->second.access == Access::kAnyone);
    if (!allowed) return "-ERR Login required\r\n";
    if (entry == entries_.end()) return "-ERR Unknown command\r\n";

    // For "mode ", hasArgs is true and args is empty.
    const bool hasArgs = word.size() < line.size();
    CommandContext context{device, session, line, word, hasArgs ? line.substr(word.size() + 1) : std::string_view{}, hasArgs};
    try {
        return entry->second.handler(context);
    } catch (const std::exception&) {
        return "-ERR Internal error\r\n";
    }
}

}  // namespace quarn::sim
