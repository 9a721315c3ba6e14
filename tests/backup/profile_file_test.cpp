// The configuration file's INI writer and reader.
#include "backup/profile_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn {
namespace {

// Sections and keys are matched ignoring case, and the first spelling written is the one kept. A
// value that ends in a line end is written with it, so empty lines follow the entry.
TEST(ProfileFileTest, WritesSectionsAndKeysWhereTheProfileFunctionsPutThem)
{
    ProfileFile file;
    file.Write("MODE", "Mode", "Server Mode\r\n");  // verbatim: an empty line follows
    file.Write("BIND", "0Name", "printer");
    file.Write("bind", "0port", "2000");            // found ignoring case, appended to BIND
    file.Write("Mode", "MODE", "Client Mode\r\n");  // replaced in place, first spellings stay
    file.Write("BIND", "SUM", "1\r\n");
    file.Write("ROUTE", "SUM", "0");
    file.Write("bind", "0NAME", "scanner");
    // MODE keeps the empty lines of its replaced value, while BIND, whose SUM value carried one
    // line end, ends in a single empty line.
    EXPECT_EQ(file.Text(),
              "[MODE]\r\nMode=Client Mode\r\n\r\n\r\n"
              "[BIND]\r\n0Name=scanner\r\n0port=2000\r\nSUM=1\r\n\r\n"
              "[ROUTE]\r\nSUM=0\r\n");
}

TEST(ProfileFileTest, ANewKeyGoesAfterTheEmptyLinesThatEndItsSection)
{
    // Section B's last line has no line end, so appending to B must first end that line.
    ProfileFile file("[A]\r\nx=1\r\n\r\n[B]\r\ny=2");
    file.Write("a", "z", "3");
    file.Write("B", "w", "4");  // the last line had no line end
    // A section not yet present is appended at the end of the text with its own header.
    file.Write("C", "v", "5");
    EXPECT_EQ(file.Text(), "[A]\r\nx=1\r\n\r\nz=3\r\n[B]\r\ny=2\r\nw=4\r\n[C]\r\nv=5\r\n");
}

TEST(ProfileFileTest, NamesItsSectionsInFileOrderOnceEach)
{
    // "Stray" comes before any header and names no section. "[Broken" lacks its closing bracket
    // yet is still listed. "[mode]" repeats "Mode" ignoring case and is not listed twice. Writing
    // to "bind" reuses BIND, and only ROUTE is new.
    ProfileFile file("Stray=1\r\n[Mode]\r\nMode=a\r\n[BIND]\r\n[mode]\r\nMode=b\r\n[Broken\r\n");
    file.Write("ROUTE", "SUM", "0");
    file.Write("bind", "SUM", "0");
    EXPECT_EQ(file.Sections(), (std::vector<std::string>{"Mode", "BIND", "Broken", "ROUTE"}));
    EXPECT_TRUE(ProfileFile().Sections().empty());
}

// In the cases below, only a carriage return followed by a line feed, or a bare line feed, ends a
// value. A lone carriage return or a zero byte stays in the value, while Read stops at the first
// line end.
TEST(ProfileFileTest, AValueIsWrittenUpToItsFirstLineEnd)
{
    // Text after a value's line end would come back as entries and sections of their
    // own; line ends alone are kept verbatim.
    struct Case {
        std::string value, text, read;
        ProfileFile::WriteOutcome outcome;
    };
    const Case cases[] = {
        {"1\r\ny=2\r\n[B]\r\nz=3", "[A]\r\nx=1\r\n\r\n", "1", ProfileFile::WriteOutcome::ValueCut},
        {"1\n[B]", "[A]\r\nx=1\n\r\n", "1", ProfileFile::WriteOutcome::ValueCut},
        {"1\r\n\r\n", "[A]\r\nx=1\r\n\r\n\r\n", "1", ProfileFile::WriteOutcome::Written},
        {"1\r\n\r", "[A]\r\nx=1\r\n\r\n", "1", ProfileFile::WriteOutcome::ValueCut},
        {"a\rb", "[A]\r\nx=a\rb\r\n", "a\rb", ProfileFile::WriteOutcome::Written},
        {"a\r", "[A]\r\nx=a\r\r\n", "a\r", ProfileFile::WriteOutcome::Written},
        {std::string("a\0b", 3), std::string("[A]\r\nx=a\0b\r\n", 12), std::string("a\0b", 3),
         ProfileFile::WriteOutcome::Written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProfileFile file;
        EXPECT_EQ(file.Write("A", "x", c.value), c.outcome);
        EXPECT_EQ(file.Text(), c.text);
        EXPECT_EQ(file.Read("A", "x"), c.read);
        // Reparsing Text() checks that what was written reads back the same way from a fresh file.
        EXPECT_EQ(ProfileFile(file.Text()).Read("A", "x"), c.read);
        // Even the values containing "[B]" must not have produced a section B.
        EXPECT_FALSE(file.HasSection("B"));
    }
}

TEST(ProfileFileTest, KeysAndSectionsThatWouldReadBackAsSomethingElseAreRefused)
{
    ProfileFile file;
    file.Write("SERV", "0Name", "kept");
    const std::string before = file.Text();
    struct Case {
        std::string section, key;
    };
    const Case refused[] = {
        {"SERV", "[0Name"},    // would read as a section
        {"SERV", "a=bName"},   // would read as the key "a"
        {"SERV", "a\rbName"},  // line ends split the entry
        {"SERV", "a\nbName"},  //
        {"A]B", "key"},        // would read as the section "A"
        {"A\r\n", "key"},      //
        {"", "key"},           //
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.section + "/" + c.key);
        EXPECT_EQ(file.Write(c.section, c.key, "x"), ProfileFile::WriteOutcome::Refused);
        // A refused write leaves the text exactly as it was.
        EXPECT_EQ(file.Text(), before);
    }
    // Written twice, as a hostile list reply can make it: replaced, and read back.
    for (const char* key : {"0]Name", " 0Name", "0;Name", "0Name"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(file.Write("SERV", key, "a"), ProfileFile::WriteOutcome::Written);
        EXPECT_EQ(file.Write("SERV", key, "b"), ProfileFile::WriteOutcome::Written);
        EXPECT_EQ(file.Read("SERV", key), "b");
        EXPECT_EQ(ProfileFile(file.Text()).Read("SERV", key), "b");
    }
}

// Two rounds of 40,000 writes, 80,000 in all. The key count staying at 40,000 shows that the
// second round replaced entries rather than adding them.
TEST(ProfileFileTest, RewritingKeysTakesLinearTime)
{
    // 20,000 entries, each written twice: the second writes replace in place.
    const auto start = std::chrono::steady_clock::now();
    ProfileFile file;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20000; ++i) {
            file.Write("SERV", std::to_string(i) + "Name", "name" + std::to_string(round));
            file.Write("SERV", std::to_string(i) + "Server", "192.168.0.1:4001");
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(file.Read("SERV", "19999Name"), "name1");
    EXPECT_EQ(file.Keys("SERV").size(), 40000u);
    EXPECT_LT(elapsed, std::chrono::seconds(3));  // tens of milliseconds
}

TEST(ProfileFileTest, ReadsAValueUpToItsLineEndIntoFiftyBytes)
{
    const std::string sixty(60, 'v');
    // The text mixes carriage-return-plus-line-feed lines with the bare line feeds of PORT, and
    // includes an empty line right after the MODE header.
    ProfileFile file(
        "[MODE]\r\n\r\nMode=Client Mode\r\n\r\n[PORT]\nPort=1001\n"
        "[VERTEX]\r\nVertexPort=4100 \r\nVertexMax=5\r\n[LONG]\r\nValue=" +
        sixty + "\r\nEmpty=\r\nEquals=a=b\r\n");
    struct Case {
        std::string section, key, value;
    };
    const Case cases[] = {
        {"MODE", "Mode", "Client Mode"},  // after an empty line, without its line end
        {"mode", "MODE", "Client Mode"},
        {"PORT", "Port", "1001"},           // bare line feeds too
        {"VERTEX", "VertexPort", "4100 "},  // blanks are the value's
        {"VERTEX", "VertexMax", "5"},
        {"LONG", "Value", sixty.substr(0, 49)},
        {"LONG", "Empty", ""},
        {"LONG", "Equals", "a=b"},
        {"LONG", "Missing", ""},
        {"MISSING", "Mode", ""},
        {"PORT", "Mode", ""},  // keys belong to their own section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section + "/" + c.key);
        EXPECT_EQ(file.Read(c.section, c.key), c.value);
    }
    // With a size of 10, Read returns at most 9 bytes; the default size of 50 gives the 49 bytes
    // expected above.
    EXPECT_EQ(file.Read("LONG", "Value", 10), sixty.substr(0, 9));
    // Keys are returned in file order with their file spelling, although the section is named here
    // in lower case.
    EXPECT_EQ(file.Keys("vertex"), (std::vector<std::string>{"VertexPort", "VertexMax"}));
    EXPECT_TRUE(file.HasSection("long"));
    EXPECT_FALSE(file.HasSection("STATION"));
}

TEST(ProfileFileTest, LoadsTheFileByteForByteAndAMissingFileAsEmpty)
{
    const auto path = std::filesystem::temp_directory_path() / ("quarn-profile-" + std::to_string(::getpid()) + ".qcf");
    const std::string text = "[MODE]\r\nMode=Server Mode\r\n\r\n[ROUTE]\r\nSUM=0\r\n";
    std::ofstream(path, std::ios::binary) << text;
    const auto loaded = ProfileFile::Load(path.string());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Text(), text);
    EXPECT_EQ(loaded->Read("mode", "mode"), "Server Mode");
    std::filesystem::remove(path);

    // A missing file loads as an empty ProfileFile rather than failing.
    const auto missing = ProfileFile::Load(path.string());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Text(), "");
}

TEST(ProfileFileTest, LoadRefusesWhatIsNotARegularFileOfAtMostSixteenMegabytes)
{
    const auto directory = std::filesystem::temp_directory_path() / ("quarn-profile-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    const auto fifo = directory / "fifo.qcf";
    // A FIFO opened for reading would wait for a writer, so Load must refuse it without opening it
    // that way.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto large = directory / "large.qcf";
    const auto limit = directory / "limit.qcf";
    // resize_file sets each file to the exact size: one byte over kLargestFile for `large`, and
    // exactly kLargestFile for `limit`.
    for (const auto& [path, size] :
         {std::pair{large, ProfileFile::kLargestFile + 1}, std::pair{limit, ProfileFile::kLargestFile}}) {
        std::ofstream{path};
        std::filesystem::resize_file(path, size);
    }

    struct Case {
        std::filesystem::path path;
        const char* why;
    };
    // The directory itself is also a path that exists but is not a regular file.
    const Case refused[] = {{fifo, "not a regular file"}, {directory, "not a regular file"}, {large, "larger than 16 MB"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(ProfileFile::Load(c.path.string(), &error));  // the FIFO does not block
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // A file of exactly kLargestFile bytes is accepted, so the limit is inclusive.
    EXPECT_TRUE(ProfileFile::Load(limit.string()));
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace quarn
