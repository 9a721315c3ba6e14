/*
 * Checks the command-line parser against one option spec, and the helpers that print device
 * records as tab-separated lines and as JSON. ParseArguments returns the parsed options and
 * operands or, on a mistake, nothing, and writes the message into the error string.
 */
#include "cli/arguments.h"
#include "cli/output_format.h"

#include <gtest/gtest.h>

namespace quarn::cli {
namespace {

// As the tests show, user and timeout take a value, given either as "--timeout=3" or as the next
// argument, while log takes none, so "--log=yes" is refused as unknown.
const OptionSpec kExecOptions{{"user", "timeout"}, {"log"}};

TEST(Arguments, OptionsStandAnywhereAndDoubleDashEndsThem)
{
    std::string error;
    // Options are picked out from among the operands in any position; after "--", the later
    // "--log" and "x" are kept as operands.
    const auto parsed =
        ParseArguments({"host:1", "--log", "Mode", "--timeout=3", "--user", "bob", "--", "--log", "x"}, kExecOptions, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(parsed->Has("log"));
    EXPECT_EQ(parsed->Value("timeout"), "3");
    EXPECT_EQ(parsed->Value("user"), "bob");
    EXPECT_EQ(parsed->operands, (std::vector<std::string>{"host:1", "Mode", "--log", "x"}));
}

TEST(Arguments, Mistakes)
{
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--user"}, "option --user needs a value"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"--log=yes"}, "unknown option --log=yes"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseArguments(c.args, kExecOptions, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(OutputFormat, FieldsStayOnOneLineAndJsonStaysValid)
{
    // Tab, backslash, CR and LF become two-character escapes, and the control bytes 0x01 and 0x7F
    // become lowercase \xNN, so a field never breaks a line or a column; the space and the
    // multi-byte sequence are left as they are.
    EXPECT_EQ(TsvField("a\tb\\c\r\n\x01\x7F \xEA\xB0\x80"), "a\\tb\\\\c\\r\\n\\x01\\x7f \xEA\xB0\x80");
    EXPECT_EQ(JsonString("say \"hi\"\\\n\x1F"), "\"say \\\"hi\\\"\\\\\\n\\u001f\"");
    // Valid UTF-8 passes through; a stray byte, a truncated or overlong sequence does not.
    EXPECT_EQ(JsonString("\xEA\xB0\x80"), "\"\xEA\xB0\x80\"");
    EXPECT_EQ(JsonString("\xFF\xEA\xB0"), "\"\\u00ff\\u00ea\\u00b0\"");
    EXPECT_EQ(JsonString("\xC0\xAF"), "\"\\u00c0\\u00af\"");

    const DeviceRecord device{"Lab\t1", "100", "VQ-1", "127.0.0.2", "9100", "00:1A", "Velmo-Quarn", "06:05"};
    // The line's column order differs from the record's field order: name, ip, control port, mac,
    // product name, model code, serial number, bd_address. The tab in the name is escaped.
    EXPECT_EQ(DeviceLine(device), "Lab\\t1\t127.0.0.2\t9100\t00:1A\tVelmo-Quarn\t100\tVQ-1\t06:05\n");
    EXPECT_EQ(DevicesJson({}), "[]\n");
    EXPECT_EQ(DevicesJson({device}),
              "[\n  {\"friendly_name\": \"Lab\\t1\", \"ip\": \"127.0.0.2\", \"control_port\": \"9100\", "
              "\"mac\": \"00:1A\", \"product_name\": \"Velmo-Quarn\", \"model_code\": \"100\", "
              "\"serial_number\": \"VQ-1\", \"bd_address\": \"06:05\"}\n]\n");
}

}  // namespace
}  // namespace quarn::cli
