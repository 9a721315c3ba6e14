#pragma once
// How quarnctl prints device records: tab-separated lines, or JSON.

#include "net/discovery.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarn::cli {

// One field of a tab-separated line: backslash, tab, carriage return and line feed are
// written as \\ \t \r \n and other control bytes as \xNN, so a record stays one line.
std::string TsvField(std::string_view text);
// A JSON string literal; bytes that are not valid UTF-8 are written as \u00NN.
std::string JsonString(std::string_view text);

std::string DeviceLine(const DeviceRecord& device);
std::string DevicesJson(const std::vector<DeviceRecord>& devices);

}  // namespace quarn::cli
