// The Bluetooth and identity commands of the simulator: their reply forms as the pages
// and the backup cut them, the set forms of the pages and of the restore, and the reboot.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "backup/backup.h"
#include "sim/simulator.h"
#include "sim_test_support.h"

namespace quarn::sim {
namespace {

using namespace testing;

constexpr int kFirstOctet = 72;

// Removes exactly one trailing "\r\n" and nothing else; for example "+OK 11\r\n" becomes "+OK 11",
// while text ending in a lone "\n" is returned unchanged.
std::string WithoutLineEnd(const std::string& text)
{
    return text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0 ? text.substr(0, text.size() - 2) : text;
}

// Removes only spaces from both ends; tabs and line ends are kept.
std::string Trim(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

class SettingsCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        simulator_.AddDevice(TestDevice(0, kFirstOctet));
        simulator_.Start();
    }

    // Writes straight into device 0's settings map, bypassing the command protocol. The value
    // stays for the rest of the test.
    void SetSetting(const std::string& key, const std::string& value)
    {
        simulator_.WithDeviceState(0, [&](DeviceState& state) { state.settings[key] = value; });
    }

    Simulator simulator_{TestOptions()};
};

TEST_F(SettingsCommandsTest, RepliesMeetThePageCutsAndBackupRestoreReproducesThem)
{
    // backupCut chooses where quarn::AfterFirst splits the reply to produce the value the backup
    // saves. restoreStem is the lowercase restore command, and it is followed by that value and
    // ";".
    struct Case {
        std::string set;  // the page's form
        std::string query;
        std::string pageValue;  // what the page cuts out of the reply
        char backupCut;
        std::string restoreStem;
        std::string other;  // a different value, set before the restore
    };
    const Case cases[] = {
        {"BTName Lab Two", "BTName", "Lab Two", 'K', "btname ", "BTName Other"},
        {"Maxdt 11", "Maxdt", "11", 'x', "maxdt ", "Maxdt 2"},
        {"Linkto 17", "Linkto", "17", 'u', "linkto ", "Linkto 30"},
        {"Scan Inquiry page", "Scan", "inquiry page", 'K', "scan ", "Scan noscan"},
        {"Scan Inquiry", "Scan", "inquiry ", 'K', "scan ", "Scan noscan"},
        {"Scan Page", "Scan", " page", 'K', "scan ", "Scan noscan"},
        {"Scan noscan", "Scan", "noscan", 'K', "scan ", "Scan Page"},
        {"Secu high", "Secu", "high", 'K', "secu ", "Secu low"},
        {"Pair off", "Pair", "off", 'K', "pair ", "Pair on"},
    };
    TcpClient client = LoggedIn(simulator_, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_EQ(client.Ask(c.set), "+OK\r\n");
        const std::string reply = client.Ask(c.query);
        const std::string stripped = WithoutLineEnd(reply);
        ASSERT_EQ(stripped.substr(0, 3), "+OK");
        if (c.query == "Linkto") {
            // Takes the characters from offset 17 up to 4 before the end. For pageValue "17" the
            // stripped reply must be 23 characters long, with "17" at offsets 17 and 18.
            EXPECT_EQ(stripped.substr(17, stripped.size() - 4 - 17), c.pageValue);
        } else {
            // Maxdt's value starts at offset 8 and the others at 4, right after "+OK ". Blanks are
            // not trimmed, which is why "Scan Inquiry" expects "inquiry ".
            EXPECT_EQ(stripped.substr(c.query == "Maxdt" ? 8 : 4), c.pageValue);
        }
        // The profile reader drops the line end; it may or may not trim blanks.
        const std::string saved = WithoutLineEnd(std::string(quarn::AfterFirst(reply, c.backupCut)));
        for (const std::string& value : {saved, Trim(saved)}) {
            SCOPED_TRACE("restored value \"" + value + "\"");
            // Setting `other` first and asserting that the reply changed proves that the restore
            // which follows actually has an effect.
            ASSERT_EQ(client.Ask(c.other), "+OK\r\n");
            ASSERT_NE(client.Ask(c.query), reply);
            EXPECT_EQ(client.Ask(c.restoreStem + value + ";"), "+OK\r\n");
            // The restore must reproduce the queried reply byte for byte, for both the raw and the
            // trimmed value.
            EXPECT_EQ(client.Ask(c.query), reply);
        }
    }
    // Every BTName restore puts back "Lab Two", so that is the name left at the end of the loop.
    EXPECT_EQ(simulator_.Device(0).friendlyName, "Lab Two") << "discovery reports the new name";
}

TEST_F(SettingsCommandsTest, BadValuesAreRefusedAndChangeNothing)
{
    TcpClient client = LoggedIn(simulator_, 0);
    // A snapshot of all six query replies, taken before any bad command is sent.
    const std::string before[] = {client.Ask("BTName"), client.Ask("Maxdt"), client.Ask("Linkto"),
                                  client.Ask("Scan"),   client.Ask("Secu"),  client.Ask("Pair")};
    for (const char* line :
         {"Maxdt 15", "Maxdt x", "maxdt ;", "Linkto 0", "Linkto 31", "Linkto 5 min", "Scan sideways", "scan inquiry page page;",
          "Secu medium", "Pair maybe", "BTName ", "Pin", "Pin 1234567890123456789"}) {
        SCOPED_TRACE(line);
        // rfind with position 0 checks only whether the reply begins with "-ERR".
        EXPECT_EQ(client.Ask(line).rfind("-ERR", 0), 0u);
    }
    const std::string after[] = {client.Ask("BTName"), client.Ask("Maxdt"), client.Ask("Linkto"),
                                 client.Ask("Scan"),   client.Ask("Secu"),  client.Ask("Pair")};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(after[i], before[i]);
    // A four-digit Pin is accepted, so the two Pin refusals above come from their missing or
    // overlong values and not from the command itself.
    EXPECT_EQ(client.Ask("Pin 4321"), "+OK\r\n");
}

TEST_F(SettingsCommandsTest, ListsEndWithTheirOkLine)
{
    TcpClient client = LoggedIn(simulator_, 0);
    struct Case {
        std::string command, key, value, reply;
    };
    const Case cases[] = {
        {"Stat", "", "", "0|01:02:03:04:05:20|0|0|0|0\r\n+OK\r\n"},
        {"Stat", "bt.radios", "0|A|1|2|3|4\r\n1|B|5|6|7|8\r\n", "0|A|1|2|3|4\r\n1|B|5|6|7|8\r\n+OK\r\n"},
        {"list", "", "", "+OK\r\n"},
        {"list", "bt.connections", "0|1000|A|phone|1|2|3|4|5\r\n", "0|1000|A|phone|1|2|3|4|5\r\n+OK\r\n"},
        {"log", "info.log", "line one\r\nline two\r\n", "line one\r\nline two\r\n+OK\r\n"},
        {"Ver", "", "", "+OK Ver 2.2.1\r\n"},
        {"Ver", "info.version", "2.1.4", "+OK Ver 2.1.4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " " + c.key);
        // Settings persist across cases, so order matters: the default Stat and Ver cases have to
        // run before their keys are set.
        if (!c.key.empty()) SetSetting(c.key, c.value);
        client.Send(c.command + "\r\n");
        // Ver replies with a single line, so reading stops at its line end; the list commands read
        // up to their closing "+OK\r\n".
        EXPECT_EQ(client.ReadUntil(c.command == "Ver" ? "\r\n" : "+OK\r\n"), c.reply);
    }
}

TEST_F(SettingsCommandsTest, TheDefaultLogHasSeveralLines)
{
    TcpClient client = LoggedIn(simulator_, 0);
    client.Send("log\r\n");
    const std::string log = client.ReadUntil("+OK\r\n");
    // At least three newlines means at least two log lines before the closing line.
    EXPECT_GE(std::count(log.begin(), log.end(), '\n'), 3);
    // The first "+OK" sitting at size minus 5 means the closing "+OK\r\n" comes last and no log
    // line contains "+OK".
    EXPECT_EQ(log.find("+OK"), log.size() - 5) << "the log lines come before the closing line";
}

TEST_F(SettingsCommandsTest, RebootRefusesConnectionsForItsPauseAndKeepsTheState)
{
    // Sets the reboot pause to 300 ms before logging in, so the Reboot command uses it.
    SetSetting("info.reboot_pause_ms", "300");
    TcpClient client = LoggedIn(simulator_, 0);
    ASSERT_EQ(client.Ask("BTName Kept"), "+OK\r\n");
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(client.Ask("Reboot"), "+OK Rebooting\r\n");
    EXPECT_TRUE(client.WaitClosed(Ms(1000)));

    const DeviceConfig device = simulator_.Device(0);
    // A connection made right after the close has to be refused while the pause is running.
    EXPECT_THROW(TcpClient(device.ipAddress, device.controlPort), std::runtime_error);
    bool back = false;
    // Probes every 20 ms and gives up 2000 ms after the Reboot was sent.
    while (!back && Clock::now() - start < Ms(2000)) {
        try {
            TcpClient probe(device.ipAddress, device.controlPort);
            back = true;
        } catch (const std::runtime_error&) {
            std::this_thread::sleep_for(Ms(20));
        }
    }
    ASSERT_TRUE(back);
    // Connections must not be accepted until at least 250 ms after the Reboot was sent.
    EXPECT_GE(Clock::now() - start, Ms(250));

    TcpClient again = LoggedIn(simulator_, 0);
    // The name set before the reboot is still reported after it.
    EXPECT_EQ(again.Ask("BTName"), "+OK Kept\r\n");
}

}  // namespace
}  // namespace quarn::sim
