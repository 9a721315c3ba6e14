#pragma once
// Options and operands of one quarnctl verb. Options may stand anywhere after the verb,
// as "--name value" or "--name=value"; "--" ends them.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quarn::cli {

struct Arguments {
    std::map<std::string, std::string> values;  // options that take a value
    std::set<std::string> flags;                // options without a value
    std::vector<std::string> operands;

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::optional<std::string> Value(const std::string& name) const;
};

struct OptionSpec {
    std::set<std::string> withValue;
    std::set<std::string> flags;
};

// Returns nothing and sets error for an unknown option or a missing value.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, const OptionSpec& known, std::string& error);

}  // namespace quarn::cli
