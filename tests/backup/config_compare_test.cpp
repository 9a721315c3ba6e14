// The comparison of a configuration file with a device's configuration.
#include "backup/config_compare.h"

#include "backup/backup_fixture.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Change = ConfigDifference::Change;

// These helpers build expected differences. Added holds no file value and Missing holds no device
// value; both are nullopt.
ConfigDifference Changed(std::string section, std::string key, std::string file, std::string device)
{
    return {Change::Changed, std::move(section), std::move(key), std::move(file), std::move(device)};
}
ConfigDifference Added(std::string section, std::string key, std::string device)
{
    return {Change::Added, std::move(section), std::move(key), std::nullopt, std::move(device)};
}
ConfigDifference Missing(std::string section, std::string key, std::string file)
{
    return {Change::Missing, std::move(section), std::move(key), std::move(file), std::nullopt};
}

TEST(ConfigCompareTest, AFileEqualsTheConfigurationItWasMadeOf)
{
    // Parsed kRichFile stands for the device, so the file the backup writes compares equal to the
    // configuration it came from.
    const ProfileFile device(testing::kRichFile);
    EXPECT_TRUE(CompareConfigurations(ProfileFile(testing::kRichFile), device).empty());
    EXPECT_TRUE(ConfigurationsEqual(ProfileFile(testing::kRichFile), device));
}

TEST(ConfigCompareTest, DifferencesComeInFileOrderThenTheDevicesOwn)
{
    const ProfileFile file(
        "[MODE]\r\nMode=Server Mode\r\n\r\n[PORT]\r\nPort=1000\r\nOld=1\r\n\r\n"
        "[EXTRA]\r\nA=x\r\nB=y\r\n");
    const ProfileFile device(
        "[PORT]\r\nNew=2\r\nPort=1001\r\n\r\n[MODE]\r\nMode=Server Mode\r\n\r\n"
        "[BIND]\r\n0Name=printer\r\nSUM=1\r\n");
    // First come the file's sections and keys in file order, with Changed and Missing mixed as
    // they are met; then the keys only the device has, in device order. The equal MODE yields
    // nothing.
    const std::vector<ConfigDifference> expected = {
        Changed("PORT", "Port", "1000", "1001"),
        Missing("PORT", "Old", "1"),
        Missing("EXTRA", "A", "x"),
        Missing("EXTRA", "B", "y"),
        Added("PORT", "New", "2"),
        Added("BIND", "0Name", "printer"),
        Added("BIND", "SUM", "1"),
    };
    EXPECT_EQ(CompareConfigurations(file, device), expected);
    EXPECT_FALSE(ConfigurationsEqual(file, device));
}

TEST(ConfigCompareTest, NamesMatchIgnoringCaseAndValuesMatchExactly)
{
    // Values are compared in full at any length, here 60 characters against 61.
    const std::string longValue(60, 'a');
    struct Case {
        const char* what;
        std::string file;
        std::string device;
        std::vector<ConfigDifference> expected;
    };
    // Section and key names match ignoring case, but values must match exactly, down to a trailing
    // blank. An empty value the device lacks is Missing. Only the first of duplicate keys or
    // sections is read, and lines before any section are ignored.
    const Case cases[] = {
        {"section and key in other case", "[mode]\r\nmODE=Server Mode\r\n", "[MODE]\r\nMode=Server Mode\r\n", {}},
        {"value in other case",
         "[MODE]\r\nMode=server mode\r\n",
         "[MODE]\r\nMode=Server Mode\r\n",
         {Changed("MODE", "Mode", "server mode", "Server Mode")}},
        {"trailing blank", "[PORT]\r\nPort=1000 \r\n", "[PORT]\r\nPort=1000\r\n", {Changed("PORT", "Port", "1000 ", "1000")}},
        {"empty against missing", "[PORT]\r\nPort=\r\n", "[PORT]\r\n", {Missing("PORT", "Port", "")}},
        {"beyond the restore's buffer",
         "[BTNAME]\r\nBtname=" + longValue + "\r\n",
         "[BTNAME]\r\nBtname=" + longValue + "b\r\n",
         {Changed("BTNAME", "Btname", longValue, longValue + "b")}},
        {"the first of two keys is read",
         "[MODE]\r\nMode=Server Mode\r\nMODE=Client Mode\r\n",
         "[MODE]\r\nMode=Server Mode\r\n",
         {}},
        {"the first of two sections is read", "[PORT]\r\nPort=1\r\n[port]\r\nPort=2\r\nExtra=3\r\n", "[PORT]\r\nPort=1\r\n", {}},
        {"lines before the first section", "Stray=1\r\n[PORT]\r\nPort=1\r\n", "[PORT]\r\nPort=1\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CompareConfigurations(ProfileFile(c.file), ProfileFile(c.device)), c.expected);
        // ConfigurationsEqual must agree with CompareConfigurations returning nothing.
        EXPECT_EQ(ConfigurationsEqual(ProfileFile(c.file), ProfileFile(c.device)), c.expected.empty());
    }
}

TEST(ConfigCompareTest, ChangesHaveTheirNames)
{
    EXPECT_EQ(ChangeName(Change::Changed), "changed");
    EXPECT_EQ(ChangeName(Change::Added), "added");
    EXPECT_EQ(ChangeName(Change::Missing), "missing");
}

}  // namespace
}  // namespace quarn
