#pragma once
// A configuration file against a device's configuration as the backup collects it.
// Sections and keys are matched ignoring case, as the restore finds them; of a section or
// key that occurs twice, the first is the one compared, as it is the one the restore
// reads. Values are compared exactly and whole. Lines before the first section belong to
// no section and are not compared.

#include "backup/profile_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

struct ConfigDifference {
    enum class Change {
        Changed,  // the key is on both sides with different values
        Added,    // the key is on the device, not in the file
        Missing,  // the key is in the file, not on the device
    };
    Change change = Change::Changed;
    // As spelt in the file; as spelt on the device for a key only there.
    std::string section;
    std::string key;
    std::optional<std::string> fileValue;    // none for Added
    std::optional<std::string> deviceValue;  // none for Missing

    bool operator==(const ConfigDifference&) const = default;
};

// "changed", "added" or "missing".
std::string_view ChangeName(ConfigDifference::Change change);

// Every difference: first those of the file's entries (changed or missing) in file order,
// then the entries only on the device (added) in device order. A section only on one side
// is reported key by key.
std::vector<ConfigDifference> CompareConfigurations(const ProfileFile& file, const ProfileFile& device);

// No difference at all: the file holds exactly the device's configuration.
bool ConfigurationsEqual(const ProfileFile& file, const ProfileFile& device);

}  // namespace quarn
