/*
 * Splits one verb's arguments into operands, flags and valued options in a single pass, checking
 * each word that starts with two dashes against the OptionSpec.
 */
#include "cli/arguments.h"

namespace quarn::cli {

std::optional<std::string> Arguments::Value(const std::string& name) const
{
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, const OptionSpec& known, std::string& error)
{
    Arguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Once "--" has been seen, and for any word not starting with two dashes (so "-x" and "-"
        // too), the word is an operand.
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        // A flag matches only without "=", so "--log=1" falls through to the valued options and,
        // when "log" is not one of them, is an unknown option.
        if (known.flags.count(name) && equals == std::string::npos) {
            parsed.flags.insert(name);
        } else if (known.withValue.count(name)) {
            if (equals != std::string::npos) {
                parsed.values[name] = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next word is taken as the value whatever it looks like, so "--user --log"
                // sets user to "--log"; a repeated option keeps its last value.
                parsed.values[name] = args[++i];
            } else {
                error = "option --" + name + " needs a value";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return parsed;
}

}  // namespace quarn::cli
