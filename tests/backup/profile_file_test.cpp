// The configuration file's INI writer and reader.
#include "backup/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quarn {
namespace {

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
    EXPECT_EQ(file.Text(),
              "[MODE]\r\nMode=Client Mode\r\n\r\n\r\n"
              "[BIND]\r\n0Name=scanner\r\n0port=2000\r\nSUM=1\r\n\r\n"
              "[ROUTE]\r\nSUM=0\r\n");
}

TEST(ProfileFileTest, ANewKeyGoesAfterTheEmptyLinesThatEndItsSection)
{
    ProfileFile file("[A]\r\nx=1\r\n\r\n[B]\r\ny=2");
    file.Write("a", "z", "3");
    file.Write("B", "w", "4");  // the last line had no line end
    file.Write("C", "v", "5");
    EXPECT_EQ(file.Text(), "[A]\r\nx=1\r\n\r\nz=3\r\n[B]\r\ny=2\r\nw=4\r\n[C]\r\nv=5\r\n");
}

TEST(ProfileFileTest, AValueThatCarriesLinesOfItsOwnReadsBackAsTheFileWould)
{
    ProfileFile file;
    file.Write("A", "x", "1\r\ny=2\r\n[B]\r\nz=3");
    file.Write("B", "w", "4");
    const std::string text = "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\nw=4\r\n";
    EXPECT_EQ(file.Text(), text);
    EXPECT_EQ(file.Read("A", "y"), "2");
    EXPECT_EQ(file.Read("B", "z"), "3");
    EXPECT_EQ(ProfileFile(text).Keys("B"), file.Keys("B"));
}

TEST(ProfileFileTest, ReadsAValueUpToItsLineEndIntoFiftyBytes)
{
    const std::string sixty(60, 'v');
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
    EXPECT_EQ(file.Read("LONG", "Value", 10), sixty.substr(0, 9));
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

    const auto missing = ProfileFile::Load(path.string());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Text(), "");
}

}  // namespace
}  // namespace quarn
