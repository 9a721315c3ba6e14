// The table logic of the mode dialogs without a view: list lines split into rows, the
// list walks, the host line and the server column, the cuts of the single settings, the
// duplicate scans, the argument checks and the command builders.
#include "modes/bind_table.h"
#include "modes/server_table.h"
#include "modes/table_line.h"
#include "net/reply.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// Tests the plain helpers behind the mode dialogs, with no view or device. SplitTableLine turns
// one reply line into three columns. ReadBindList, ReadServList and ReadServHost walk multi-line
// replies into rows, an imperfect flag and a count of dropped rows. The value cuts pull single
// settings out of one reply, and the scans, argument checks and command builders supply the
// dialogs' duplicate tests and the commands they send. Each test is table-driven, with
// SCOPED_TRACE naming the input, so a failure shows which text broke.
TEST(TableLineTest, BothSeparatorOrdersGiveThreeColumns)
{
    struct Case {
        std::string line;
        std::optional<TableRow> row;
    };
    // Rows take the form index|name||value or index||address|value. Anything after the value's
    // separator stays in the value, so "5|a||b||c" gives b||c. "||" alone gives no row, while
    // "|||" gives three empty columns.
    const Case cases[] = {
        {"3||00:0B:24:12:34:56|1002", TableRow{"3", "00:0B:24:12:34:56", "1002"}},
        {"4|Phone||1003", TableRow{"4", "Phone", "1003"}},
        {"0||00:0B:24:12:34:56|192.168.0.2:4001", TableRow{"0", "00:0B:24:12:34:56", "192.168.0.2:4001"}},
        {"||", std::nullopt},
        {"|||", TableRow{"", "", ""}},
        {"1|Phone|1003", std::nullopt},   // no double bar
        {"1||Phone", std::nullopt},       // no single bar after the double one
        {"no separators", std::nullopt},  // no bar at all
        {"", std::nullopt},
        {"5|a||b||c", TableRow{"5", "a", "b||c"}},
        {"6||a|b|c", TableRow{"6", "a", "b|c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        EXPECT_EQ(SplitTableLine(c.line), c.row);
    }
}

TEST(BindListTest, LinesAreReadUpToTheClosingLine)
{
    struct Case {
        std::string reply;
        std::vector<TableRow> rows;
        bool imperfect;
    };
    // imperfect is set when the reply has no line end, its last line is cut or a line cannot be
    // split. A reply that ends after a row without +OK still counts as complete. Only a bare +OK
    // line closes the walk; "+OK x" counts as a broken line.
    const Case cases[] = {
        {"+OK\r\n", {}, false},
        {"0||00:0B:24:12:34:56|1001\r\n1|Phone||1002\r\n+OK\r\n",
         {{"0", "00:0B:24:12:34:56", "1001"}, {"1", "Phone", "1002"}},
         false},
        // No line end at all: nothing is read.
        {"0|Phone||1002", {}, true},
        // The last line is cut: the lines before it are read.
        {"0|Phone||1002\r\n1|Tab||1003", {{"0", "Phone", "1002"}}, true},
        // The reply ends after a row without "+OK": complete.
        {"0|Phone||1002\r\n", {{"0", "Phone", "1002"}}, false},
        // A line without its separators is passed over and the walk goes on.
        {"0|Phone||1002\r\ngarbage\r\n2|Tab||1004\r\n+OK\r\n", {{"0", "Phone", "1002"}, {"2", "Tab", "1004"}}, true},
        // Lines after "+OK" are not read; "+OK " is not the closing line.
        {"+OK\r\n0|Phone||1002\r\n", {}, false},
        {"+OK x\r\n+OK\r\n", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reply \"" + c.reply + "\"");
        const TableRead read = ReadBindList(c.reply);
        EXPECT_EQ(read.rows, c.rows);
        EXPECT_EQ(read.imperfect, c.imperfect);
        // Replies this short never exceed the row limit.
        EXPECT_EQ(read.dropped, 0u);
    }
}

TEST(BindListTest, RowsBeyondTheMostAListHoldsAreCounted)
{
    std::string reply;
    // Builds kMostListRows + 3 rows of the form i|n<i>||1, so exactly three exceed the limit.
    for (std::size_t i = 0; i < kMostListRows + 3; ++i) reply += std::to_string(i) + "|n" + std::to_string(i) + "||1\r\n";
    const TableRead read = ReadBindList(reply + "+OK\r\n");
    EXPECT_EQ(read.rows.size(), kMostListRows);
    EXPECT_EQ(read.dropped, 3u);
    // Rows over the limit are counted as dropped, and the reply is not marked imperfect.
    EXPECT_FALSE(read.imperfect);
}

TEST(ServerModeValuesTest, CutsStayInsideShortReplies)
{
    const std::vector<std::pair<std::string, std::string>> ports = {
        {"+OK PORT 1000\r\n", "1000"}, {"+OK\r\n", "+OK"}, {"\r\n", ""}, {"+OK 12345\r\n", "2345"}, {"", ""}};
    for (const auto& [reply, value] : ports) {
        SCOPED_TRACE("Port reply \"" + reply + "\"");
        EXPECT_EQ(DefaultPortValue(reply), value);
    }
    const std::vector<std::pair<std::string, std::string>> katos = {
        {"+OK KATO 600 10 3\r\n", "600"},
        {"+OK KATO 600\r\n", "600"},  // stops at the line end, not only at a blank
        {"+OK KATO 75", "75"},
        {"+OK KATO \r\n", ""},
        {"+OK\r\n", ""},
        {"+OK KATO", ""},
    };
    for (const auto& [reply, value] : katos) {
        SCOPED_TRACE("kato reply \"" + reply + "\"");
        EXPECT_EQ(KeepAliveValue(reply), value);
    }
}

TEST(ClientModeValuesTest, CutsStayInsideShortReplies)
{
    using Cut = std::string (*)(std::string_view);
    struct Case {
        const char* what;
        Cut cut;
        std::string reply;
        std::string value;
    };
    const Case cases[] = {
        {"interval", IntervalValue, "+OK REPEAT every 3000 ms\r\n", "3000"},
        {"interval", IntervalValue, "+OK REPEAT every 03000 ms\r\n", "03000"},
        {"interval", IntervalValue, "+OK REPEAT every\r\n", ""},
        {"interval", IntervalValue, "+OK\r\n", ""},
        {"reconnect", ReconnectValue, "+OK PERSIST on\r\n", "on"},
        {"reconnect", ReconnectValue, "+OK PERSIST off\r\n", "off"},
        {"reconnect", ReconnectValue, "+OK PERSIST\r\n", ""},
        {"reconnect", ReconnectValue, "+OK\r\n", ""},
        {"vertex port", VertexPortValue, "+OK PORT 1001 MAX 1\r\n", "1001"},
        {"vertex port", VertexPortValue, "+OK PORT 10\r\n", "10"},
        {"vertex port", VertexPortValue, "+OK\r\n", ""},
        {"vertex maximum", VertexMaxValue, "+OK PORT 1001 MAX 1\r\n", "1"},
        {"vertex maximum", VertexMaxValue, "+OK PORT 1001 MAX 12\r\n", "1"},
        {"vertex maximum", VertexMaxValue, "+OK PORT 1001 MAX\r\n", ""},
        {"vertex maximum", VertexMaxValue, "+OK\r\n", ""},
        {"vertex maximum", VertexMaxValue, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " from \"" + c.reply + "\"");
        EXPECT_EQ(c.cut(c.reply), c.value);
    }
}

TEST(HostAddressTest, HostLineAndServerColumnReadTheirParts)
{
    struct Case {
        std::string text;
        bool hostLine;
        HostAddress host;
    };
    // Each octet is read from its leading digits and kept to the low 8 bits: 300 becomes 44 and
    // 257 becomes 1, "1x" becomes 1 and "y" becomes 0. The port is everything after the first
    // colon, such as "5:6".
    const Case cases[] = {
        {"+OK 192.168.0.100:5000", true, {{192, 168, 0, 100}, "5000"}},
        {"+OK 10.0.0.5:4001", true, {{10, 0, 0, 5}, "4001"}},
        {"+OK 10.0.0.5", true, {{10, 0, 0, 5}, ""}},       // no ":": empty port
        {"+OK 10.0:4001", true, {{10, 0, 0, 0}, "4001"}},  // missing octets are 0
        {"+OK", true, {{0, 0, 0, 0}, ""}},
        {"+OK 300.1x.y.257:1", true, {{44, 1, 0, 1}, "1"}},  // leading digits, low 8 bits
        {"192.168.0.2:4001", false, {{192, 168, 0, 2}, "4001"}},
        {"1.2.3.4:5:6", false, {{1, 2, 3, 4}, "5:6"}},
        {"", false, {{0, 0, 0, 0}, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(c.hostLine ? ParseHostLine(c.text) : ParseServerColumn(c.text), c.host);
    }
    EXPECT_EQ(FormatAddress({192, 168, 0, 2}), "192.168.0.2");
    EXPECT_EQ(ServerColumn({10, 0, 0, 1}, "40001"), "10.0.0.1:40001");
}

TEST(ServListTest, TheClientModeWalkEndsAtTheHostLine)
{
    struct Case {
        std::string reply;
        std::vector<TableRow> rows;
        std::optional<HostAddress> host;
        bool imperfect;
    };
    // The walk stops at the first +OK line, takes its host and ignores later lines. A broken line
    // before that line sets imperfect but still lets the host be read. A host line without a line
    // end yields no host.
    const Case cases[] = {
        {"+OK 10.0.0.5:4001\r\n", {}, HostAddress{{10, 0, 0, 5}, "4001"}, false},
        {"0||00:0B:24:12:34:56|192.168.0.2:4001\r\n1|Phone||192.168.0.3:4002\r\n+OK 10.0.0.5:4001\r\n",
         {{"0", "00:0B:24:12:34:56", "192.168.0.2:4001"}, {"1", "Phone", "192.168.0.3:4002"}},
         HostAddress{{10, 0, 0, 5}, "4001"},
         false},
        {"+OK 10.0.0.5:4001", {}, std::nullopt, true},  // no line end: nothing read
        {"1|Phone||1.2.3.4:1\r\n+OK 10.0.0.5", {{"1", "Phone", "1.2.3.4:1"}}, std::nullopt, true},
        {"broken\r\n+OK 1.2.3.4:5\r\n", {}, HostAddress{{1, 2, 3, 4}, "5"}, true},
        {"+OK 1.2.3.4:5\r\n1|Phone||1.2.3.4:1\r\n", {}, HostAddress{{1, 2, 3, 4}, "5"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reply \"" + c.reply + "\"");
        const ServRead read = ReadServList(c.reply);
        EXPECT_EQ(read.table.rows, c.rows);
        EXPECT_EQ(read.host, c.host);
        EXPECT_EQ(read.table.imperfect, c.imperfect);
    }
}

TEST(ServListTest, TheClientSettingWalkReadsEveryLine)
{
    const ServRead read = ReadServHost("+OK 1.1.1.1:1\r\nbroken\r\n0|a||2.2.2.2:2\r\n+OK 10.0.0.5:4001\r\n");
    EXPECT_TRUE(read.table.rows.empty());
    EXPECT_FALSE(read.table.imperfect) << "server lines are passed over";
    EXPECT_EQ(read.host, (HostAddress{{10, 0, 0, 5}, "4001"}));
    // With no line end, the host line is not read and the reply counts as imperfect.
    EXPECT_TRUE(ReadServHost("+OK 1.1.1.1:1").table.imperfect);
    EXPECT_FALSE(ReadServHost("+OK 1.1.1.1:1").host.has_value());
}

TEST(TableScanTest, DuplicatesAreWholeCaseSensitiveTexts)
{
    const std::vector<TableRow> rows = {{"0", "Phone", "1001"}, {"1", "00:0B:24:12:34:56", "1002"}};
    // Only a whole, case-sensitive match counts: "phone" and "Phon" do not match Phone.
    EXPECT_TRUE(AnyRowHolds(rows, TableColumn::Name, "Phone"));
    EXPECT_FALSE(AnyRowHolds(rows, TableColumn::Name, "phone"));
    EXPECT_FALSE(AnyRowHolds(rows, TableColumn::Name, "Phon"));
    EXPECT_TRUE(AnyRowHolds(rows, TableColumn::Value, "1002"));
    EXPECT_FALSE(AnyRowHolds(rows, TableColumn::Value, "100"));
    // The row being modified may keep its own text.
    EXPECT_FALSE(HeldByAnotherRow(rows, TableColumn::Name, "Phone", "Phone"));
    EXPECT_TRUE(HeldByAnotherRow(rows, TableColumn::Name, "Phone", "00:0B:24:12:34:56"));
    EXPECT_FALSE(HeldByAnotherRow(rows, TableColumn::Value, "1003", "1001"));
}

TEST(TableArgumentsTest, AddressesBlanksAndControlBytes)
{
    // Digits are joined in pairs with colons whatever their count, so "0011" gives 00:11.
    EXPECT_EQ(JoinedAddress("000B24123456"), "00:0B:24:12:34:56");
    EXPECT_EQ(JoinedAddress("0011"), "00:11");
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_TRUE(IsBlankText("   "));
    EXPECT_FALSE(IsBlankText(" a "));
    EXPECT_TRUE(HoldsControlByte("Pho\r\nne"));
    // Tab, CR, LF and 0x7F all count as control bytes.
    EXPECT_TRUE(HoldsControlByte("a\tb"));
    EXPECT_TRUE(HoldsControlByte(std::string("a\x7F")));
    EXPECT_FALSE(HoldsControlByte("Phone 1"));
    EXPECT_FALSE(HoldsControlByte("\xED\x95\x9C"));  // 8-bit text is no control byte
}

TEST(ModeCommandsTest, CommandsAreBuiltAsTyped)
{
    // Each command verb keeps its mixed case and ends with CR LF. The Answer builders give reply
    // text without a line end, in the form the value cuts read.
    EXPECT_EQ(PortCommand("1000"), "Port 1000\r\n");
    EXPECT_EQ(PrsvCommand(true), "prsv on\r\n");
    EXPECT_EQ(PrsvCommand(false), "prsv off\r\n");
    // KatoCommand always appends "10 3" after the typed keep-alive.
    EXPECT_EQ(KatoCommand("600"), "kato 600 10 3\r\n");
    EXPECT_EQ(BindCommand("00:0B:24:12:34:56", "1001"), "Bind 00:0B:24:12:34:56 1001\r\n");
    EXPECT_EQ(ReleCommand("1001"), "Rele 1001\r\n");
    EXPECT_EQ(ServHostCommand({10, 0, 0, 5}, "4001"), "Serv 10.0.0.5:4001\r\n");
    EXPECT_EQ(ServEntryCommand({192, 168, 0, 2}, "40001", "Phone"), "Serv 192.168.0.2:40001 Phone\r\n");
    // ServRowCommand takes the address from the row's third column and the name from its second.
    EXPECT_EQ(ServRowCommand({"0", "Phone", "1.2.3.4:5"}), "Serv 1.2.3.4:5 Phone\r\n");
    EXPECT_EQ(DelServCommand("Phone"), "DelServ Phone\r\n");
    EXPECT_EQ(ReptCommand("03000"), "Rept 03000\r\n");
    EXPECT_EQ(ReptAnswer("3000"), "+OK REPEAT every 3000 ms");
    EXPECT_EQ(PsistCommand(true), "Psist on\r\n");
    EXPECT_EQ(PsistAnswer(false), "+OK PERSIST off");
    EXPECT_EQ(VertexCommand("2000", "1"), "Vertex 2000 1\r\n");
    EXPECT_EQ(VertexAnswer("2000", "1"), "+OK PORT 2000 MAX 1");
}

}  // namespace
}  // namespace quarn
