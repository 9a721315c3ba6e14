#pragma once
// quarnctl show, diff and restore --dry-run: a device's configuration, how it differs from
// a configuration file, and what a restore would send, with nothing written anywhere.

#include "backup/config_compare.h"
#include "backup/profile_file.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace quarn::cli {

// show HOST:PORT [--json] [login options]
int Show(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// diff HOST:PORT FILE [--json] [login options]: kDone when equal, kDifferent when not.
int Diff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The command lines a restore of the file would send, one a line without CR LF, to out;
// the replay's notes to err. Returns kDone.
int PrintPlannedRestore(const ProfileFile& file, std::ostream& out, std::ostream& err);

// {"SECTION": {"key": "value", ...}, ...} in file order.
std::string ConfigurationJson(const ProfileFile& configuration);
// One line per difference: "changed [SECTION] key: FILEVALUE -> DEVICEVALUE",
// "added [SECTION] key: DEVICEVALUE", "missing [SECTION] key: FILEVALUE".
std::string DifferencesText(const std::vector<ConfigDifference>& differences);
// {"equal": ..., "differences": [{"change", "section", "key", "file", "device"}, ...]},
// a value absent on its side as null.
std::string DifferencesJson(const std::vector<ConfigDifference>& differences);

}  // namespace quarn::cli
