/*
 * Supplies a device's default command word list and drops one word from such a list, ignoring
 * case.
 */
#include "sim/device_config.h"

#include <cctype>
#include <sstream>

namespace quarn::sim {
namespace {

std::string Upper(std::string_view text)
{
    std::string out(text);
    // Casting to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string DefaultCommandList()
{
    return "HELP USER PASS MODE BTNAME MAXDT LINKTO SCAN SECU PIN PAIR STAT LIST DISC PINQ NGBRH "
           "REPEATER VER REBOOT LOG PORT PRSV KATO BIND RELE SERV REPT PSIST VERTEX STATION "
           "ROUTE RS232 DELSERV";
}

std::string RemoveCommandWord(std::string_view list, std::string_view word)
{
    const std::string unwanted = Upper(word);
    std::istringstream words{std::string(list)};
    std::string result;
    // Splitting with >> rejoins the words with single spaces, so repeated blanks collapse; every
    // occurrence of the word is dropped.
    for (std::string w; words >> w;) {
        if (Upper(w) == unwanted) continue;
        if (!result.empty()) result += ' ';
        result += w;
    }
    return result;
}

}  // namespace quarn::sim
