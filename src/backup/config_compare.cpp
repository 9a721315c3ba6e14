#include "backup/config_compare.h"

#include <unordered_map>

namespace quarn {

namespace {

// Keys and sections match ignoring the case of ASCII letters only, as in the file itself.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

// The entries of one section as the restore reads them: in file order, the first of keys
// that are equal ignoring case only, each found by its lower-cased key.
class SectionEntries {
public:
    SectionEntries(const ProfileFile& profile, std::string_view section)
    {
        profile.ForEachEntry(section, [this](std::string_view key, std::string_view value) {
            if (positions_.try_emplace(LowerAscii(key), entries_.size()).second) entries_.push_back({key, value});
        });
    }

    const std::vector<Entry>& InOrder() const { return entries_; }
    const Entry* Find(std::string_view key) const
    {
        const auto found = positions_.find(LowerAscii(key));
        return found == positions_.end() ? nullptr : &entries_[found->second];
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> positions_;
};

ConfigDifference Difference(ConfigDifference::Change change, std::string_view section, std::string_view key, const Entry* inFile,
                            const Entry* onDevice)
{
    ConfigDifference difference{change, std::string(section), std::string(key), std::nullopt, std::nullopt};
    if (inFile) difference.fileValue = std::string(inFile->value);
    if (onDevice) difference.deviceValue = std::string(onDevice->value);
    return difference;
}

}  // namespace

std::string_view ChangeName(ConfigDifference::Change change)
{
    switch (change) {
    case ConfigDifference::Change::Changed: return "changed";
    case ConfigDifference::Change::Added: return "added";
    case ConfigDifference::Change::Missing: return "missing";
    }
    return "changed";
}

std::vector<ConfigDifference> CompareConfigurations(const ProfileFile& file, const ProfileFile& device)
{
    using Change = ConfigDifference::Change;
    std::vector<ConfigDifference> differences;
    for (const std::string& section : file.Sections()) {
        const SectionEntries inFile(file, section), onDevice(device, section);
        for (const Entry& entry : inFile.InOrder()) {
            const Entry* deviceEntry = onDevice.Find(entry.key);
            if (!deviceEntry) {
                differences.push_back(Difference(Change::Missing, section, entry.key, &entry, nullptr));
            } else if (deviceEntry->value != entry.value) {
                differences.push_back(Difference(Change::Changed, section, entry.key, &entry, deviceEntry));
            }
        }
    }
    for (const std::string& section : device.Sections()) {
        const SectionEntries inFile(file, section), onDevice(device, section);
        for (const Entry& entry : onDevice.InOrder()) {
            if (!inFile.Find(entry.key)) differences.push_back(Difference(Change::Added, section, entry.key, nullptr, &entry));
        }
    }
    return differences;
}

bool ConfigurationsEqual(const ProfileFile& file, const ProfileFile& device)
{
    return CompareConfigurations(file, device).empty();
}

}  // namespace quarn
