/*
 * Turns discovered device records into text for quarnctl's output: one tab-separated line per
 * device, or a single JSON array of objects. DeviceLine and DevicesJson walk a record's eight
 * string fields in one fixed order and pass each through TsvField or JsonString. Both escapers go
 * byte by byte and write printable bytes unchanged. JsonString also asks Utf8SequenceLength
 * whether a high byte begins a sequence, so that valid UTF-8 is copied raw and any other high byte
 * is escaped.
 */
#include "cli/output_format.h"

#include "text/utf8.h"

#include <cstdio>

namespace quarn::cli {

namespace {

std::string HexEscape(const char* prefix, unsigned char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "%s%02x", prefix, byte);
    return text;
}

}  // namespace

std::string TsvField(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // The unsigned copy keeps bytes from 0x80 up out of the control range, so TsvField passes
        // them through unchanged without checking their UTF-8.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) out += HexEscape("\\x", byte);
            else out += c;
        }
    }
    return out;
}

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    // The body advances i itself, because a valid multibyte sequence takes several bytes in one
    // step.
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += HexEscape("\\u00", byte);
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        // Only bytes below 0x80 reach this switch.
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) out += HexEscape("\\u00", byte);
            else out += static_cast<char>(byte);
        }
        ++i;
    }
    return out + "\"";
}

std::string DeviceLine(const DeviceRecord& d)
{
    // The order of this array is the column order of the line, and scripts that split on tabs
    // depend on it.
    const std::string_view fields[] = {d.friendlyName, d.ipAddress, d.controlPort,  d.macAddress,
                                       d.productName,  d.modelCode, d.serialNumber, d.bdAddress};
    std::string line;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // The tab goes before every field except the first, so the line has seven separators and
        // no trailing tab.
        if (i > 0) line += '\t';
        line += TsvField(fields[i]);
    }
    return line + "\n";
}

std::string DevicesJson(const std::vector<DeviceRecord>& devices)
{
    std::string out = "[";
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const DeviceRecord& d = devices[i];
        // These pointers point into d and are used only within this iteration.
        const std::pair<const char*, const std::string*> keys[] = {
            {"friendly_name", &d.friendlyName}, {"ip", &d.ipAddress},
            {"control_port", &d.controlPort},   {"mac", &d.macAddress},
            {"product_name", &d.productName},   {"model_code", &d.modelCode},
            {"serial_number", &d.serialNumber}, {"bd_address", &d.bdAddress},
        };
        // The comma goes before each object after the first, so the array never ends in a trailing
        // comma.
        out += i == 0 ? "\n  {" : ",\n  {";
        for (std::size_t k = 0; k < std::size(keys); ++k) {
            out += k == 0 ? "" : ", ";
            out += JsonString(keys[k].first) + ": " + JsonString(*keys[k].second);
        }
        out += "}";
    }
    // An empty list prints "[]" and a newline. Otherwise the closing bracket stands on its own
    // line, for example "[\n  {...}\n]\n" for one device.
    return out + (devices.empty() ? "]\n" : "\n]\n");
}

}  // namespace quarn::cli
