/*
 * These tests drive CommandChannel::SendCommand against a scripted connection. First a zero-wait
 * drain echoes any stale bytes, then the command is sent and echoed. Pieces are then read, each
 * wait lasting the time-out, until the joined reply holds a "+OK …\r\n" or "-ERR" line, the line
 * goes quiet, a wait fails, or ten pieces have come. The result is returned, but it reaches the
 * console only when complete or cut off at ten pieces; a partial reply before silence is returned
 * without echo, and a failed wait returns nothing. ConnectionLost reports a peer close before a
 * complete reply, or a failed send. The tests also cover the help-derived command list,
 * SupportsCommand and the Console's clearing past 500 lines.
 */
#include "net/command_channel.h"
#include "support/scripted_connection.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quarn {
namespace {

using namespace quarn::testing;

// The channel owns the connection. The fixture keeps a raw pointer to it so tests can script and
// inspect it, and the pointer is only used while the channel still holds the connection.
class CommandChannelTest : public ::testing::Test {
protected:
    CommandChannelTest()
    {
        auto owned = std::make_unique<ScriptedConnection>();
        // The pointer is taken before the move, because owned is null afterwards.
        connection = owned.get();
        channel.SetConnection(std::move(owned));
    }

    // Scripts the steps that follow the next command.
    void Answer(std::deque<Step> steps) { connection->reactions.push_back(std::move(steps)); }

    // The console is declared before the channel, because the channel is constructed with a
    // reference to it and members are initialised in declaration order.
    Console console;
    CommandChannel channel{console};
    ScriptedConnection* connection = nullptr;
};

TEST_F(CommandChannelTest, WholeReplyIsReturnedAndEchoedAfterTheCommand)
{
    Answer({Bytes("+OK Server Mode\r\n")});
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 10), "+OK Server Mode\r\n");
    EXPECT_EQ(console.Text(), "Mode\r\n+OK Server Mode\r\n");
    EXPECT_EQ(connection->sent, std::vector<std::string>{"Mode\r\n"});
    // The drain polls without waiting; every later wait lasts the time-out.
    EXPECT_EQ(connection->waits, (std::vector<int>{0, 10}));
}

TEST_F(CommandChannelTest, MarkerSplitAcrossPiecesIsFoundInTheJoinedReply)
{
    // "+" alone holds no marker, but once joined with the next piece it does. Reading stops there
    // and the third step stays unread.
    Answer({Bytes("+"), Bytes("OK Server Mode\r\n"), Bytes("never read")});
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 3), "+OK Server Mode\r\n");
    EXPECT_EQ(connection->UnusedSteps(), 1u);
}

TEST_F(CommandChannelTest, ErrEndsTheWaitAtOnce)
{
    // A "-ERR" line ends the wait just as "+OK" does, leaving the later "+OK" step unread.
    Answer({Bytes("-ERR Unknown command\r\n"), Bytes("+OK")});
    EXPECT_EQ(channel.SendCommand("bogus\r\n", 10), "-ERR Unknown command\r\n");
    EXPECT_EQ(connection->UnusedSteps(), 1u);
}

TEST_F(CommandChannelTest, TellsWhenTheConnectionWasLostDuringTheTransaction)
{
    struct Case {
        const char* what;
        std::deque<Step> steps;
        int timeout;
        std::string reply;
        bool lost;
    };
    // Loss is reported only when the peer closes before a complete reply. A whole reply followed
    // by a close is not a loss, since reading stops at the marker, and quiet is never a loss.
    const Case cases[] = {
        {"closed mid-reply", {Bytes("+O"), PeerCloses()}, 10, "+O", true},
        {"closed before any reply", {PeerCloses()}, 10, "", true},
        {"closed during the single read", {PeerCloses()}, 0, "", true},
        {"whole reply, then closed", {Bytes("+OK\r\n"), PeerCloses()}, 10, "+OK\r\n", false},
        {"quiet", {Quiet()}, 10, "", false},
        {"partial, then quiet", {Bytes("+O"), Quiet()}, 10, "+O", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts open and without leftover steps, so a previous close or unread step
        // cannot leak into it.
        connection->closed = false;
        Answer(c.steps);
        EXPECT_EQ(channel.SendCommand("Mode\r\n", c.timeout), c.reply);
        EXPECT_EQ(channel.ConnectionLost(), c.lost);
        connection->reactions.clear();
    }
    connection->closed = false;
    connection->sendFails = true;
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 10), "");
    EXPECT_TRUE(channel.ConnectionLost());
}

TEST_F(CommandChannelTest, TheConsoleCanShowAnotherTextThanTheCommandSent)
{
    Answer({Bytes("+OK User Authenticated\r\n")});
    // The real command goes on the wire and the masked text to the console. With time-out 0 the
    // single read waits at most the given limit of 4, where without options it waits unbounded
    // (-1).
    const CommandChannel::SendOptions options{"Pass ********\r\n", 4};
    EXPECT_EQ(channel.SendCommand("Pass s3cret\r\n", 0, options), "+OK User Authenticated\r\n");
    EXPECT_EQ(connection->sent, std::vector<std::string>{"Pass s3cret\r\n"});
    EXPECT_EQ(console.Text(), "Pass ********\r\n+OK User Authenticated\r\n");
    EXPECT_EQ(connection->waits, (std::vector<int>{0, 4}));  // the single read waits at most the limit
}

TEST_F(CommandChannelTest, SilenceEndsAfterOneQuietIntervalWithNothingEchoed)
{
    // One quiet interval ends the read, so the late "+OK late" is never read and the console shows
    // only the command.
    Answer({Quiet(), Bytes("+OK late")});
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 10), "");
    EXPECT_EQ(connection->waits, (std::vector<int>{0, 10}));
    EXPECT_EQ(console.Text(), "Mode\r\n");
}

TEST_F(CommandChannelTest, PartialReplyBeforeSilenceIsReturnedButNotEchoed)
{
    Answer({Bytes("+O"), Quiet()});
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 2), "+O");
    EXPECT_EQ(console.Text(), "Mode\r\n");
}

TEST_F(CommandChannelTest, AFailedWaitAfterPartOfTheReplyReturnsNothing)
{
    // The waits are the drain, two pieces, then the failed wait. The partial "+Ok Ser" is
    // discarded rather than returned.
    Answer({Bytes("+O"), Bytes("k Ser"), WaitFails(), Bytes("+OK\r\n")});
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 4), "");
    EXPECT_EQ(console.Text(), "Mode\r\n") << "nothing is echoed";
    EXPECT_EQ(connection->waits, (std::vector<int>{0, 4, 4, 4}));
}

TEST_F(CommandChannelTest, TenPiecesWithoutMarkerAreReturnedAfterTheTenthAndEchoed)
{
    std::deque<Step> pieces;
    // Eleven one-letter pieces, 'a' to 'k', are scripted. The channel stops after ten, leaving 'k'
    // unread.
    for (int i = 0; i < 11; ++i) pieces.push_back(Bytes(std::string(1, static_cast<char>('a' + i))));
    Answer(pieces);
    EXPECT_EQ(channel.SendCommand("log\r\n", 3), "abcdefghij");
    EXPECT_EQ(console.Text(), "log\r\nabcdefghij");
    EXPECT_EQ(connection->UnusedSteps(), 1u);
    // The drain polls without waiting; each of the ten waits lasts the command's time-out.
    EXPECT_EQ(connection->waits, (std::vector<int>{0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
}

TEST_F(CommandChannelTest, StaleBytesAreEchoedBeforeTheCommandAndKeptOutOfTheReply)
{
    // These bytes are waiting before the command is sent. The drain echoes them ahead of it, and
    // they stay out of the returned reply.
    connection->pending = "+OK stale\r\n";
    Answer({Bytes("+OK Client Mode\r\n")});
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 10), "+OK Client Mode\r\n");
    EXPECT_EQ(console.Text(), "+OK stale\r\nMode\r\n+OK Client Mode\r\n");
}

TEST_F(CommandChannelTest, TimeoutZeroReturnsTheFirstPieceWhateverItHolds)
{
    // With time-out 0 the first piece is returned even without a marker, after an unbounded wait
    // (-1).
    Answer({Bytes("Welcome"), Bytes("+OK Password required\r\n")});
    EXPECT_EQ(channel.SendCommand("User admin\r\n", 0), "Welcome");
    EXPECT_EQ(connection->waits, (std::vector<int>{0, -1}));
    EXPECT_EQ(console.Text(), "User admin\r\nWelcome");
}

TEST_F(CommandChannelTest, NoAnswerCases)
{
    Answer({WaitFails()});
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 10), "") << "a failed wait";

    // This close persists into the next call, where the closed peer keeps the line readable but
    // empty.
    Answer({PeerCloses()});
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 0), "") << "closed during the unbounded read";

    // A closed peer stays readable with nothing to read: ten empty reads, then "".
    connection->waits.clear();
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 10), "");
    EXPECT_EQ(connection->waits.size(), 11u);

    connection->closed = false;
    connection->sendFails = true;
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 10), "") << "the command could not be sent";

    // Once closed, GetConnection is null, and SendCommand returns "" without echoing anything.
    channel.CloseConnection();
    EXPECT_EQ(channel.GetConnection(), nullptr);
    const std::string before = console.Text();
    EXPECT_EQ(channel.SendCommand("Mode\r\n", 10), "") << "no connection";
    EXPECT_EQ(console.Text(), before) << "nothing is echoed without a connection";
}

TEST_F(CommandChannelTest, CommandListIsTheFirstLineOfTheHelpReply)
{
    // LoadCommandList sends "help" with time-out 2 and keeps only the reply's first line, without
    // its "\r\n".
    Answer({Bytes("+OK User Pass Mode PRSV REPEATER\r\nmore help\r\n")});
    channel.LoadCommandList();
    EXPECT_EQ(connection->sent.back(), "help\r\n");
    EXPECT_EQ(connection->waits.back(), 2);
    EXPECT_EQ(channel.CommandList(), "+OK User Pass Mode PRSV REPEATER");
}

TEST(SupportsCommand, UpperCasedNameIsSearchedInTheListAsItIs)
{
    // The name is upper-cased and searched as a substring of the list as it stands. So "repeater"
    // matches "REPEATERS", while a lower-case list matches nothing.
    struct Case {
        const char* list;
        const char* name;
        bool supported;
    } cases[] = {
        {"+OK PRSV Mode", "prsv", true},
        {"+OK PRSV Mode", "kato", false},
        {"+OK PRSV Mode", "PRSV", true},
        {"+OK prsv", "prsv", false},  // the list is not upper-cased
        {"", "prsv", false},
        {"", "", false},
        {"+OK REPEATERS", "repeater", true},
    };
    for (const Case& c : cases) {
        Console console;
        CommandChannel channel(console);
        // Each case has its own channel and connection, so LoadCommandList reads only that case's
        // list.
        auto connection = std::make_unique<ScriptedConnection>();
        connection->reactions.push_back({Bytes(std::string(c.list) + "\r\n")});
        channel.SetConnection(std::move(connection));
        channel.LoadCommandList();
        EXPECT_EQ(channel.SupportsCommand(c.name), c.supported) << c.list << " / " << c.name;
    }
}

TEST(Console, EmptiedWholeWhenItPassesFiveHundredLines)
{
    const std::string manyLines(600, '\n');
    // Lines count as line feeds plus one. 498 line feeds plus "x\r\n" make 500 lines and stay. 499
    // line feeds plus "x" still make 500 lines. 499 line feeds plus "x\r\n" make 501 lines and
    // empty the console.
    struct Case {
        int lineFeedsBefore;
        const char* appended;
        bool emptied;
    } cases[] = {
        {498, "x\r\n", false},  // 500 lines: at the limit
        {499, "x", false},      // still 500
        {499, "x\r\n", true},   // 501
        {0, manyLines.c_str(), true},
    };
    for (const Case& c : cases) {
        Console console;
        int clears = 0;
        std::string seen;
        // onClear is set before the filling append so any clear counts. onAppend is set after it,
        // so seen holds only the appended text.
        console.onClear = [&] { ++clears; };
        console.AppendLog(std::string(static_cast<std::size_t>(c.lineFeedsBefore), '\n'));
        console.onAppend = [&](std::string_view text) { seen.append(text); };
        console.AppendLog(c.appended);
        EXPECT_EQ(seen, c.appended) << "the watcher sees the text before the clearing";
        EXPECT_EQ(console.Text().empty(), c.emptied) << c.lineFeedsBefore;
        EXPECT_EQ(clears, c.emptied ? 1 : 0);
        if (!c.emptied) {
            // When the console is not emptied, its text ends with what was appended.
            EXPECT_EQ(console.Text().substr(console.Text().size() - std::strlen(c.appended)), c.appended);
        }
    }
}

}  // namespace
}  // namespace quarn
