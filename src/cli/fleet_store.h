#pragma once
// The folder of backup-all and restore-all: one folder per device, named by its MAC
// address, holding one file per backup named by its UTC time, and "latest.qcf", a
// symbolic link to the newest:
//
//   DIR/00-1A-2B-3C-4D-5E/20261213T010203Z.qcf
//   DIR/00-1A-2B-3C-4D-5E/20261213T010203Z-2.qcf   (a second backup in the same second)
//   DIR/00-1A-2B-3C-4D-5E/latest.qcf -> 20261213T010203Z-2.qcf
//
// A backup never replaces an earlier one, and no file is ever seen half-written: the
// text goes into a hidden temporary file first, which is then linked under the first free
// name; latest.qcf is replaced by renaming a new link over it, and only by a newer backup,
// so that several quarnctl processes may back up into one folder at once.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarn::cli {

using MacAddress = std::array<std::uint8_t, 6>;

inline constexpr const char* kLatestName = "latest.qcf";

// The six bytes of "00:1A:2B:3C:4D:5E" (hex digits of either case); nothing for any other
// text.
std::optional<MacAddress> ParseMacAddress(std::string_view text);
// "00-1A-2B-3C-4D-5E": the name of the device's folder.
std::string MacFolderName(const MacAddress& mac);
// "20261213T010203Z".
std::string UtcStamp(std::chrono::system_clock::time_point time);

class FleetStore {
public:
    explicit FleetStore(std::string directory) : directory_(std::move(directory)) {}

    const std::string& Directory() const { return directory_; }

    // Creates the folder when it does not exist yet and checks that a file can be created
    // in it; false, with error set, when not.
    bool PrepareForWriting(std::string& error) const;
    // Checks that the folder exists and can be read.
    bool CheckReadable(std::string& error) const;

    std::string DeviceFolder(const MacAddress& mac) const;
    std::string LatestPath(const MacAddress& mac) const;
    // The file latest.qcf leads to; nothing when the device has no backup.
    std::optional<std::string> LatestFile(const MacAddress& mac) const;

    // Stores text as a new backup of the device made at time, and makes latest.qcf lead to
    // it unless it already leads to a newer one. Returns the new file; nothing, with error
    // set, when it could not be written (then nothing new is left behind). Safe to call
    // from several threads at once.
    std::optional<std::string> Save(const MacAddress& mac, std::string_view text, std::chrono::system_clock::time_point time,
                                    std::string& error) const;

private:
    std::string directory_;
};

}  // namespace quarn::cli
