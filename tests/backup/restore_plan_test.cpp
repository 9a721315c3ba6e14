// The restore's command lines, planned without a device.
#include "backup/restore_plan.h"

#include "backup/backup_fixture.h"
#include "backup/restore.h"
#include "support/scripted_connection.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// What ReplayProfile sends over a connection that answers every command "+OK".
std::vector<std::string> SentByTheReplay(const ProfileFile& file)
{
    Console console;
    // The channel takes ownership of the scripted connection, so `connection` is kept as a
    // reference to read what was sent afterwards.
    CommandChannel channel(console);
    auto scripted = std::make_unique<testing::ScriptedConnection>();
    testing::ScriptedConnection& connection = *scripted;
    // Reactions are consumed one per command. The 2,000 "+OK" replies cover every command these
    // files lead to.
    for (int i = 0; i < 2000; ++i) connection.reactions.push_back({testing::Bytes("+OK\r\n")});
    channel.SetConnection(std::move(scripted));
    EXPECT_EQ(ReplayProfile(channel, file).status, RestoreResult::Status::Done);
    return connection.sent;
}

TEST(RestorePlanTest, ThePlanIsWhatTheReplaySendsWithoutLineEnds)
{
    // The rich fixture and a file holding only a mode are both checked.
    for (const std::string& text : {testing::kRichFile, std::string("[MODE]\r\nMode=RS232 Mode\r\n")}) {
        SCOPED_TRACE(text.substr(0, 30));
        const ProfileFile file(text);
        const std::vector<std::string> sent = SentByTheReplay(file);
        const std::vector<std::string> planned = PlannedRestoreCommands(file);
        ASSERT_EQ(planned.size(), sent.size());
        // Each planned command is sent with a carriage return and line feed appended.
        for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(planned[i] + "\r\n", sent[i]) << i;
    }
}

TEST(RestorePlanTest, TheRichFilePlansItsClientModeListsAndRoutes)
{
    const std::vector<std::string> planned = PlannedRestoreCommands(ProfileFile(testing::kRichFile));
    // Guards the three indexed reads below.
    ASSERT_GE(planned.size(), 4u);
    EXPECT_EQ(planned[0], "serv 10.0.0.5:4001;");
    EXPECT_EQ(planned[1], "mode client;");
    EXPECT_EQ(planned[2], "mode Client Mode;");
    EXPECT_NE(std::find(planned.begin(), planned.end(), "bind printer 2000;"), planned.end());
    EXPECT_NE(std::find(planned.begin(), planned.end(), "Serv 192.168.0.3:4002 Phone;"), planned.end());
    EXPECT_NE(std::find(planned.begin(), planned.end(), "route add 00:11:22:33:44:55 66:77:88:99:AA:BB 00:0B:24:12:34:56;"),
              planned.end());
    // The final command is a bare "mode" with no semicolon.
    EXPECT_EQ(planned.back(), "mode");
}

TEST(RestorePlanTest, TheReplaysNotesAreHandedBack)
{
    std::vector<std::string> notes;
    const std::vector<std::string> planned =
        PlannedRestoreCommands(ProfileFile("[BIND]\r\n0Name=printer\r\n0Port=2000\r\nSUM=3\r\n"), &notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("BIND: SUM is 3, but the section holds 1"), std::string::npos) << notes[0];
    EXPECT_EQ(std::count(planned.begin(), planned.end(), "bind printer 2000;"), 1);
}

TEST(RestorePlanTest, TheRecorderAnswersEachCommandOnce)
{
    RecordingConnection recorder;
    // Before any command is sent, the recorder has nothing to read.
    EXPECT_EQ(recorder.WaitReadable(0), WaitResult::TimedOut);
    ASSERT_TRUE(recorder.SendAll("list\r\n"));
    ASSERT_EQ(recorder.WaitReadable(10), WaitResult::Readable);
    char buffer[3];
    // The 5-byte reply is read as 3 bytes and then 2, the last two being the line end.
    ASSERT_EQ(recorder.Receive(buffer, sizeof buffer), 3u);
    ASSERT_EQ(recorder.Receive(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "\r\n");
    // Once its reply has been read, nothing more is readable until the next command.
    EXPECT_EQ(recorder.WaitReadable(10), WaitResult::TimedOut);
    EXPECT_EQ(recorder.Commands(), std::vector<std::string>{"list\r\n"});
}

}  // namespace
}  // namespace quarn
