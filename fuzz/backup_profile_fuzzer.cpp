// The backup's value cuts and the configuration file's writer under arbitrary device
// replies and arbitrary keys: nothing may crash, and the written text read back must give
// exactly what the writer holds.
//
// The first byte picks the form of the rest:
// - even: up to 19 replies, each a 2-byte length and its bytes, answered to the backup's
//   queries in order (a missing or empty one is a time-out);
// - odd: writes of (section, key, value), each field a 1-byte length and its bytes,
//   checked against a model of what the file must then hold.
#include "backup/backup.h"
#include "backup/profile_file.h"
#include "fuzz_connection.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

using quarn::ProfileFile;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::size_t Length(int bytes)
    {
        std::size_t length = 0;
        for (int i = 0; i < bytes && !Empty(); ++i) length |= static_cast<std::size_t>(data_[at_++]) << (8 * i);
        return length;
    }
    std::string Take(std::size_t length)
    {
        length = std::min(length, size_ - at_);
        std::string text(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void Check(bool holds)
{
    if (!holds) std::abort();
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// What a reader gets back for a value once written: its first line without the line end.
std::string ReadBack(std::string_view value)
{
    const std::size_t feed = value.find('\n');
    if (feed == std::string_view::npos) return std::string(value);
    value = value.substr(0, feed);
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    return std::string(value);
}

// The file read back from its own text holds the same entries, and writes the same text.
void CheckReadsBack(const ProfileFile& file)
{
    const std::string text = file.Text();
    const ProfileFile again(text);
    Check(again.Text() == text);
    for (const quarn::BackupSection& section : quarn::kBackupSections) {
        Check(again.HasSection(section.name) == file.HasSection(section.name));
        const std::vector<std::string> keys = file.Keys(section.name);
        Check(again.Keys(section.name) == keys);
        for (const std::string& key : keys) {
            Check(ProfileFile::StorableKey(key));
            const std::string value = file.Read(section.name, key, 1 << 20);
            Check(value.find('\n') == std::string::npos);
            Check(again.Read(section.name, key, 1 << 20) == value);
        }
    }
}

void FuzzBackup(Input& input)
{
    auto owned = std::make_unique<quarn::fuzzing::FuzzConnection>();
    for (int i = 0; i < 19 && !input.Empty(); ++i) owned->replies.push_back(input.Take(input.Length(2)));
    quarn::Console console;
    quarn::CommandChannel channel(console);
    channel.SetConnection(std::move(owned));
    ProfileFile file;
    const quarn::BackupResult result = quarn::CollectBackup(channel, file);
    Check(result.status != quarn::BackupResult::Status::FileFailed);
    CheckReadsBack(file);
}

void FuzzWrites(Input& input)
{
    ProfileFile file;
    std::map<std::string, std::map<std::string, std::string>> expected;  // lower-cased names
    while (!input.Empty()) {
        const std::string section = input.Take(input.Length(1) % 8);
        const std::string key = input.Take(input.Length(1) % 16);
        const std::string value = input.Take(input.Length(1));
        const ProfileFile::WriteOutcome outcome = file.Write(section, key, value);
        const bool storable = ProfileFile::StorableSection(section) && ProfileFile::StorableKey(key);
        Check((outcome == ProfileFile::WriteOutcome::Refused) == !storable);
        if (storable) expected[Lower(section)][Lower(key)] = ReadBack(value);
    }
    const ProfileFile again(file.Text());
    for (const auto& [section, keys] : expected) {
        for (const auto& [key, value] : keys) {
            Check(file.Read(section, key, 1 << 20) == value);
            Check(again.Read(section, key, 1 << 20) == value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    Input input(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        FuzzBackup(input);
    } else {
        FuzzWrites(input);
    }
    return 0;
}
