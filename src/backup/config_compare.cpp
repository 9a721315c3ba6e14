/*
 * Compares two parsed profiles and lists their differences. Each of the file's entries is looked
 * up on the device side and reported as missing or changed, then each device entry absent from the
 * file is reported as added. On each side only the first of keys equal ignoring case is visited,
 * and only the first section of each name, because that is the one Sections names and FindSection
 * finds.
 */
#include "backup/config_compare.h"

#include <functional>

namespace quarn {

namespace {

ConfigDifference Difference(ConfigDifference::Change change, std::string_view section, std::string_view key,
                            std::optional<std::string_view> inFile, std::optional<std::string_view> onDevice)
{
    ConfigDifference difference{change, std::string(section), std::string(key), std::nullopt, std::nullopt};
    if (inFile) difference.fileValue = std::string(*inFile);
    if (onDevice) difference.deviceValue = std::string(*onDevice);
    return difference;
}

// Visits the entries of the section as the restore reads them: of keys equal ignoring
// case, only the first, which is the one whose value Value finds.
void ForEachEntryRead(const ProfileFile& profile, std::string_view section,
                      const std::function<void(std::string_view key, std::string_view value)>& visit)
{
    profile.ForEachEntry(section, [&](std::string_view key, std::string_view value) {
        // Value returns a view into the profile's own text for the entry it finds, so equal data
        // pointers mean this is that entry; a later duplicate such as k=2 after K=1 points
        // elsewhere and is skipped.
        if (profile.Value(section, key)->data() == value.data()) visit(key, value);
    });
}

}  // namespace

std::string_view ChangeName(ConfigDifference::Change change)
{
    switch (change) {
    case ConfigDifference::Change::Changed: return "changed";
    case ConfigDifference::Change::Added: return "added";
    case ConfigDifference::Change::Missing: return "missing";
    }
    // Reached only for a value outside the three enumerators.
    return "changed";
}

std::vector<ConfigDifference> CompareConfigurations(const ProfileFile& file, const ProfileFile& device)
{
    using Change = ConfigDifference::Change;
    std::vector<ConfigDifference> differences;
    // The same text reads as the same configuration: the usual case costs one comparison.
    if (file.Text() == device.Text()) return differences;
    // Example: a file with [PORT] port=1 against a device with [port] PORT=2 gives one Changed
    // entry, with section PORT and key port spelt as in the file.
    for (const std::string& section : file.Sections()) {
        ForEachEntryRead(file, section, [&](std::string_view key, std::string_view value) {
            const std::optional<std::string_view> onDevice = device.Value(section, key);
            if (!onDevice) {
                differences.push_back(Difference(Change::Missing, section, key, value, std::nullopt));
            } else if (*onDevice != value) {
                differences.push_back(Difference(Change::Changed, section, key, value, onDevice));
            }
        });
    }
    for (const std::string& section : device.Sections()) {
        ForEachEntryRead(device, section, [&](std::string_view key, std::string_view value) {
            if (!file.Value(section, key)) differences.push_back(Difference(Change::Added, section, key, std::nullopt, value));
        });
    }
    return differences;
}

bool ConfigurationsEqual(const ProfileFile& file, const ProfileFile& device)
{
    return CompareConfigurations(file, device).empty();
}

}  // namespace quarn
