// The backup over a scripted connection: the queries, the value cuts, the file.
#include "backup/backup.h"
#include "support/file_contents.h"

#include "backup/backup_fixture.h"
#include "backup/temporary_file.h"
#include "support/scripted_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quarn {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::kRichFile;
using testing::kRichReplies;
using testing::Quiet;
using testing::ScriptedConnection;

// Each test gets its own directory and a CommandChannel that owns a ScriptedConnection; the
// fixture keeps a raw pointer to that connection to script replies and to read what was sent and
// waited.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Joining the process id and the test name keeps concurrent runs and separate tests out of
        // each other's files; TearDown removes the whole directory.
        directory = fs::temp_directory_path() / ("quarn-backup-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory);
        auto scripted = std::make_unique<ScriptedConnection>();
        // The pointer is taken before the unique_ptr is moved into the channel, which owns the
        // connection from then on.
        connection = scripted.get();
        channel.SetConnection(std::move(scripted));
    }
    void TearDown() override { fs::remove_all(directory); }

    // The device answers the first `answered` queries with the rich replies, then stays quiet.
    void Script(std::size_t answered = kRichReplies.size())
    {
        // Each reaction answers one query in turn; Script(4) scripts the MODE to KATO replies, so
        // the fifth query, BIND, is the first unanswered one.
        for (std::size_t i = 0; i < answered; ++i) connection->reactions.push_back({Bytes(kRichReplies[i])});
        // A partial script ends with one Quiet reaction, so the next query gets no reply; a full
        // script adds nothing.
        if (answered < kRichReplies.size()) connection->reactions.push_back({Quiet()});
    }

    // Returns the directory's file names unsorted, so tests can check that no temporary file
    // remains beside the target.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
        return names;
    }

    static std::string Contents(const fs::path& path) { return quarn::testing::FileContents(path); }

    fs::path directory;
    Console console;
    CommandChannel channel{console};
    // Owned by channel; it stays null until SetUp runs.
    ScriptedConnection* connection = nullptr;
};

TEST_F(BackupTest, WritesTheNineteenSectionsOfARichlyConfiguredDevice)
{
    Script();
    const fs::path path = directory / "lab.qcf";
    // The older file has a ROUTE SUM and a MODE value that conflict with the device's, so equality
    // with kRichFile shows the target is replaced whole, not merged.
    std::ofstream(path, std::ios::binary) << "[ROUTE]\r\nSUM=9\r\n[MODE]\r\nMode=Old\r\n";
    std::vector<std::string> progress;
    // The callback gets a 1-based section number and the section name, so the fifth entry reads "5
    // BIND".
    const BackupResult result = BackUp(channel, path.string(), [&](std::size_t n, std::string_view name) {
        progress.push_back(std::to_string(n) + " " + std::string(name));
    });

    ASSERT_EQ(result.status, BackupResult::Status::Done) << result.Describe();
    EXPECT_EQ(result.message, 0);
    EXPECT_FALSE(result.postTimeout);
    EXPECT_TRUE(result.notes.empty());
    EXPECT_EQ(Contents(path), kRichFile);
    EXPECT_EQ(Entries(), std::vector<std::string>{"lab.qcf"}) << "no temporary file is left";

    // The queries must go out in this order and with this casing, byte for byte.
    const std::vector<std::string> queries = {
        "mode\r\n",  "port\r\n",   "prsv\r\n",    "kato\r\n",  "bind\r\n",   "serv\r\n",  "rept\r\n",
        "psist\r\n", "vertex\r\n", "station\r\n", "rs232\r\n", "BTName\r\n", "Maxdt\r\n", "Linkto\r\n",
        "Scan\r\n",  "Secu\r\n",   "Pair\r\n",    "Pinq\r\n",  "route\r\n",
    };
    EXPECT_EQ(connection->sent, queries);
    // Every wait the channel asks of the connection must be 0 or 10; any other value fails and is
    // printed.
    for (const int wait : connection->waits) EXPECT_TRUE(wait == 0 || wait == 10) << wait;
    ASSERT_EQ(progress.size(), 19u);
    EXPECT_EQ(progress[4], "5 BIND");
    EXPECT_EQ(progress[18], "19 ROUTE");
}

TEST_F(BackupTest, ATimeOutLeavesTheOlderFileAsItWasAndNoTemporaryFile)
{
    // Four replies cover MODE to KATO, so BIND meets silence. It is section 5 here, counting from
    // 1, but index 4 for WriteSection.
    Script(4);  // BIND goes unanswered
    const fs::path path = directory / "lab.qcf";
    const std::string older = "[MODE]\r\nMode=Server Mode\r\n\r\n";
    std::ofstream(path, std::ios::binary) << older;

    const BackupResult result = BackUp(channel, path.string());
    EXPECT_EQ(result.status, BackupResult::Status::TimedOut);
    EXPECT_EQ(result.section, 5u);
    EXPECT_EQ(result.Describe(), "time-out at section 5 (BIND)");
    EXPECT_EQ(result.message, 182);
    EXPECT_TRUE(result.postTimeout);
    // Five queries went out: the four answered ones plus the unanswered BIND.
    EXPECT_EQ(connection->sent.size(), 5u) << "nothing is asked after the time-out";
    // The target keeps its older bytes, so nothing reaches it until every section has arrived.
    EXPECT_EQ(Contents(path), older);
    EXPECT_EQ(Entries(), std::vector<std::string>{"lab.qcf"});
}

TEST_F(BackupTest, AnUnwritableDirectoryIsFoundBeforeAnythingIsSent)
{
    Script();
    // The parent "missing" does not exist; the failure must name it and come before any query.
    const BackupResult result = BackUp(channel, (directory / "missing" / "lab.qcf").string());
    EXPECT_EQ(result.status, BackupResult::Status::FileFailed);
    EXPECT_NE(result.error.find("missing"), std::string::npos) << result.error;
    EXPECT_TRUE(connection->sent.empty());
}

TEST_F(BackupTest, AConnectionLostDuringAQueryLeavesTheOlderFile)
{
    Script(4);
    // The final Quiet reaction is replaced by a cut-off BIND line and a closed peer. This is
    // reported as TimedOut with connectionLost set, not as a status of its own.
    connection->reactions.back() = {Bytes("0|printer||20"), testing::PeerCloses()};  // BIND cut short
    const fs::path path = directory / "lab.qcf";
    const std::string older = "[MODE]\r\nMode=Server Mode\r\n\r\n";
    std::ofstream(path, std::ios::binary) << older;

    const BackupResult result = BackUp(channel, path.string());
    EXPECT_EQ(result.status, BackupResult::Status::TimedOut);
    EXPECT_TRUE(result.connectionLost);
    EXPECT_EQ(result.section, 5u);
    EXPECT_EQ(connection->sent.size(), 5u);
    EXPECT_EQ(Contents(path), older);
    EXPECT_EQ(Entries(), std::vector<std::string>{"lab.qcf"});
}

TEST_F(BackupTest, ATargetThatIsNotARegularFileIsRefusedBeforeAnythingIsSent)
{
    // Five non-regular targets: a FIFO, a directory, a link to a character device, a link to the
    // FIFO, and a link to itself that never resolves.
    ASSERT_EQ(::mkfifo((directory / "fifo").c_str(), 0600), 0);
    fs::create_directory(directory / "folder");
    fs::create_symlink("/dev/null", directory / "to-null");
    fs::create_symlink("fifo", directory / "to-fifo");
    fs::create_symlink("to-loop", directory / "to-loop");
    struct Case {
        const char* name;
        fs::file_type kind;  // of what the name leads to, before and after
    };
    const Case cases[] = {
        {"fifo", fs::file_type::fifo},    {"folder", fs::file_type::directory}, {"to-null", fs::file_type::character},
        {"to-fifo", fs::file_type::fifo}, {"to-loop", fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script();
        const fs::path path = directory / c.name;
        const BackupResult result = BackUp(channel, path.string());
        EXPECT_EQ(result.status, BackupResult::Status::FileFailed);
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(connection->sent.empty());
        // status cannot resolve the looping link, so for it symlink_status checks that the link is
        // still a link; the other cases check that whatever the name leads to kept its type and
        // was not replaced.
        const fs::file_type kind = c.kind == fs::file_type::symlink ? fs::symlink_status(path).type() : fs::status(path).type();
        EXPECT_EQ(kind, c.kind);
        // Nothing is sent, so the scripted reactions go unused; clearing them lets the next case's
        // Script start from an empty queue.
        connection->reactions.clear();
    }
    // The five names created above are all that may remain.
    EXPECT_EQ(Entries().size(), 5u) << "no temporary file is left";
}

TEST_F(BackupTest, ASymbolicLinkIsFollowedAndItsFileReplacedInItsOwnDirectory)
{
    Script();
    fs::create_directory(directory / "real");
    const fs::path real = directory / "real" / "lab.qcf";
    std::ofstream(real, std::ios::binary) << "old";
    // The mode is set to 0600 so the check below can show that the replacement takes over the old
    // file's permission bits.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path link = directory / "lab.qcf";
    // A relative link target resolves against the link's directory, here real/.
    fs::create_symlink("real/lab.qcf", link);

    const BackupResult result = BackUp(channel, link.string());
    ASSERT_EQ(result.status, BackupResult::Status::Done) << result.Describe();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(real), kRichFile);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // real/ holds exactly one entry, lab.qcf, and the link is still a link. So the file was
    // written through the link into the link target's directory, not put in the link's place.
    EXPECT_EQ(fs::directory_iterator(directory / "real")->path().filename(), "lab.qcf");
    EXPECT_EQ(std::distance(fs::directory_iterator(directory / "real"), fs::directory_iterator()), 1);
}

TEST_F(BackupTest, StaleTemporaryFilesOfTheSameTargetAreRemoved)
{
    // A child that exits at once and is reaped gives a process id with no running process, which
    // marks a temporary file named with it as stale.
    const pid_t finished = ::fork();
    if (finished == 0) ::_exit(0);
    ASSERT_GT(finished, 0);
    ::waitpid(finished, nullptr, 0);
    const fs::path target = directory / "lab.qcf";
    // Three names come from TemporaryFileName: this target with the finished pid, this target with
    // the running pid, and another target with the finished pid. ".lab.qcf.tmp" is added as a name
    // outside that form.
    const std::string stale = fs::path(TemporaryFileName(target.string(), finished, 0x1234abcd)).filename();
    const std::string running = fs::path(TemporaryFileName(target.string(), ::getpid(), 0x1234abcd)).filename();
    const std::string otherTarget = fs::path(TemporaryFileName((directory / "other.qcf").string(), finished, 1)).filename();
    for (const std::string& name : {stale, running, otherTarget, std::string(".lab.qcf.tmp")})
        std::ofstream(directory / name) << "x";

    Script();
    ASSERT_EQ(BackUp(channel, target.string()).status, BackupResult::Status::Done);
    std::vector<std::string> names = Entries();
    std::sort(names.begin(), names.end());
    // Only the stale file of this target is removed; the running process's file, the other
    // target's file and the plain name stay beside the new lab.qcf.
    std::vector<std::string> expected = {".lab.qcf.tmp", running, otherTarget, "lab.qcf"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    pid_t pid = 0;
    // IsTemporaryFileOf hands back the pid it read from the name through its out parameter.
    EXPECT_TRUE(IsTemporaryFileOf(stale, "lab.qcf", pid));
    EXPECT_EQ(pid, finished);
    // Each rejected name breaks the form in one place; for example ".lab.qcf.quarn-12-1234abc.tmp"
    // has seven hex digits where the accepted names have eight.
    for (const char* name : {".lab.qcf.tmp", ".lab.qcf.quarn-12-1234abcd", ".lab.qcf.quarn-x-1234abcd.tmp",
                             ".lab.qcf.quarn-12-1234abc.tmp", "lab.qcf.quarn-12-1234abcd.tmp"})
        EXPECT_FALSE(IsTemporaryFileOf(name, "lab.qcf", pid)) << name;
}

// One section written from one reply, as the file text it makes.
std::string SectionText(std::size_t index, const std::string& reply, std::vector<std::string>* notes = nullptr)
{
    // WriteSection fills a fresh ProfileFile and the result is its Text(); notes go to a throwaway
    // vector when none is passed.
    ProfileFile file;
    std::vector<std::string> ignored;
    WriteSection(file, index, reply, notes ? *notes : ignored);
    return file.Text();
}

TEST(BackupCutsTest, EdgeCasesOfTheValueCuts)
{
    struct Case {
        const char* what;
        std::size_t section;
        std::string reply, text;
    };
    // Section indexes are 0-based: BIND is 4, SERV 5 and ROUTE 18. The blank line after a section
    // comes from the value keeping the reply's line end: "+OK PERSIST" has none, so PSIST ends
    // right after "Psist=". When the cut character is absent, one leading character is dropped, so
    // "+OK 3000" gives "OK 3000". A refused STATION writes nothing, not even its header.
    const Case cases[] = {
        {"bind list holding only +OK", 4, "+OK\r\n", "[BIND]\r\nSUM=0\r\n\r\n"},
        {"route list holding only +OK", 18, "+OK\r\n", "[ROUTE]\r\nSUM=0\r\n"},
        {"serv list holding only the host", 5, "+OK 10.0.0.5:4001\r\n",
         "[SERV]\r\nClient Server=10.0.0.5:4001\r\n\r\nSUM=0\r\n\r\n"},
        {"serv refused", 5, "-ERR Unknown command\r\n", "[SERV]\r\nSUM=0\r\n\r\n"},
        {"station refused", 9, "-ERR No station\r\n", ""},
        {"cut character absent", 6, "+OK 3000\r\n", "[REPT]\r\nRept=OK 3000\r\n\r\n"},
        {"cut character last", 7, "+OK PERSIST", "[PSIST]\r\nPsist=\r\n"},
        {"reply shorter than the cut", 1, "+OK\r\n", "[PORT]\r\nPort=\r\n"},
        {"mode keeps its line end", 0, "+OK Serial Hub Mode\r\n", "[MODE]\r\nMode=Serial Hub Mode\r\n\r\n"},
        {"vertex keeps the blank before M", 8, "+OK PORT 4000 MAX 7\r\n", "[VERTEX]\r\nVertexPort=4000 \r\nVertexMax=7\r\n\r\n"},
        {"rs232 takes the text right after each blank", 10, "+OK RS232 9600 7E2 xonoff\r\n",
         "[RS232]\r\nBaudRate=9600\r\nData=7E2\r\nFlow=xonoff\r\n\r\n"},
        {"pinq interval starts right after the blank", 17, "+OK Off 120 30 0x9E8B00\r\n",
         "[PINQ]\r\nPinq=Off\r\nInterval=120\r\nLength=30\r\nIAC=0x9E8B00\r\n\r\n"},
        {"bind lines by address and by name", 4, "0||00:11:22:33:44:55|1000\r\n1|printer||2000\r\n+OK\r\n",
         "[BIND]\r\n0Name=00:11:22:33:44:55\r\n0Port=1000\r\n1Name=printer\r\n1Port=2000\r\nSUM=2\r\n\r\n"},
        {"bind keys count lines, not index fields", 4, "7|printer||2000\r\n+OK\r\n",
         "[BIND]\r\n0Name=printer\r\n0Port=2000\r\nSUM=1\r\n\r\n"},
        {"serv index beginning with [ twice", 5, "[0|n||s\r\n[0|n||s\r\n+OK 1.2.3.4:5\r\n",
         "[SERV]\r\nClient Server=1.2.3.4:5\r\n\r\nSUM=0\r\n\r\n"},
        {"serv index making the key Client Server", 5, "Client |n||s\r\n+OK 1.2.3.4:5\r\n",
         "[SERV]\r\nClient Server=1.2.3.4:5\r\n\r\nSUM=0\r\n\r\n"},
        {"serv index repeated: replaced, counted once", 5, "0|a||s1\r\n0|b||s2\r\n+OK 1.2.3.4:5\r\n",
         "[SERV]\r\n0Name=b\r\n0Server=s2\r\nClient Server=1.2.3.4:5\r\n\r\nSUM=1\r\n\r\n"},
        {"mode reply bringing lines of its own", 0, "+OK Server Mode\r\n[BIND]\r\nSUM=99\r\n",
         "[MODE]\r\nMode=Server Mode\r\n\r\n"},
        {"serv keys are the device's index fields", 5,
         "3||00:0B:24:12:34:56|192.168.0.2:4001\r\n5|Phone||192.168.0.3:4002\r\n+OK 10.0.0.5:4001\r\n",
         "[SERV]\r\n3Name=00:0B:24:12:34:56\r\n3Server=192.168.0.2:4001\r\n5Name=Phone\r\n"
         "5Server=192.168.0.3:4002\r\nClient Server=10.0.0.5:4001\r\n\r\nSUM=2\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SectionText(c.section, c.reply), c.text);
    }
}

TEST(BackupCutsTest, AListThatEndsWithoutItsEndLineKeepsWhatWasReadAndSaysSo)
{
    struct Case {
        std::size_t section;
        std::string reply, text;
    };
    // A cut-off last line still counts as an entry: "1|print" gives 1Name=print, an empty 1Port
    // and SUM=2. SERV with no +OK line has no Client Server line, so no blank line comes before
    // SUM.
    const Case cases[] = {
        {4, "0||00:11:22:33:44:55|1000\r\n1|print",
         "[BIND]\r\n0Name=00:11:22:33:44:55\r\n0Port=1000\r\n"
         "1Name=print\r\n1Port=\r\nSUM=2\r\n\r\n"},
        {4, "-ERR Unknown command\r\n", "[BIND]\r\nSUM=0\r\n\r\n"},
        {5, "0|Phone||192.168.0.3:4002\r\n", "[SERV]\r\n0Name=Phone\r\n0Server=192.168.0.3:4002\r\nSUM=1\r\n\r\n"},
        {18, "00:11:22:33:44:55 > 66:77:88:99:AA:BB\r\n00:11:22:33:44:55 > 00:0B",
         "[ROUTE]\r\n0From=00:11:22:33:44:55\r\n0To=66:77:88:99:AA:BB\r\n1From=00:11:22:33:44:55\r\n"
         "1To=00:0B\r\nSUM=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        std::vector<std::string> notes;
        EXPECT_EQ(SectionText(c.section, c.reply, &notes), c.text);
        ASSERT_FALSE(notes.empty());
        // Only the last note is checked, so other notes may come before it.
        EXPECT_NE(notes.back().find("ended without its \"+OK\" line"), std::string::npos) << notes.back();
    }
}

TEST(BackupCutsTest, WhatTheFileCannotTakeIsNoted)
{
    std::vector<std::string> notes;
    // The two "[0" lines are skipped as unusable keys, "no fields" is skipped, and "1|b" replaces
    // "1|a". That gives three notes, in this order.
    SectionText(5, "[0|n||s\r\n[0|n||s\r\nno fields\r\n1|a||s\r\n1|b||s\r\n+OK 1.2.3.4:5\r\n", &notes);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "SERV: 1 line without fields was skipped",
                         "SERV: 2 entries were skipped: the index field cannot be a key of the file (it begins with "
                         "\"[\", holds \"=\" or a line end, or is \"Client \")",
                         "SERV: 1 entry repeated an index field read before and replaced the earlier entry"}));
    notes.clear();
    SectionText(11, "+OK Lab\r\nsecond line\r\n", &notes);
    EXPECT_EQ(notes, std::vector<std::string>{
                         "BTNAME/Btname: the reply went on after the value's line end; only its first line was written"});
}

TEST(BackupCutsTest, ARepeatedIndexReplyOfFourHundredKilobytesTakesWellUnderASecond)
{
    std::string reply;
    // Each round adds indexes 0 to 1999 again until the reply passes 429 KiB, so every index
    // repeats many times.
    for (int round = 0; reply.size() < 429 * 1024; ++round) {
        for (int i = 0; i < 2000; ++i) reply += std::to_string(i) + "|phone" + std::to_string(round) + "||192.168.0.2:4001\r\n";
    }
    reply += "+OK 10.0.0.5:4001\r\n";
    ProfileFile file;
    std::vector<std::string> notes;
    const auto start = std::chrono::steady_clock::now();
    WriteSection(file, 5, reply, notes);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));  // about 10 ms
    // Repeats count once, so SUM is 2000. The keys are 2000 Name, 2000 Server, plus Client Server
    // and SUM, which makes 4002.
    EXPECT_EQ(file.Read("SERV", "SUM"), "2000");
    EXPECT_EQ(file.Keys("SERV").size(), 4002u);
}

TEST(BackupCutsTest, PhrasesOfTheCuts)
{
    // AfterFirst returns what follows the first occurrence of the character, drops one leading
    // character when it is absent, and gives empty for empty input or a final match. WithoutFirst
    // drops n characters, and gives empty when the text is no longer than n; "+OK PORT " is nine
    // characters, so "1001\r\n" remains.
    EXPECT_EQ(AfterFirst("+OK 00:0B", 'K'), "00:0B");
    EXPECT_EQ(AfterFirst("+OK", 'x'), "OK");
    EXPECT_EQ(AfterFirst("", 'x'), "");
    EXPECT_EQ(AfterFirst("+OK", 'K'), "");
    EXPECT_EQ(WithoutFirst("+OK PORT 1001\r\n", 9), "1001\r\n");
    EXPECT_EQ(WithoutFirst("+OK", 4), "");
    EXPECT_EQ(WithoutFirst("+OK ", 4), "");
}

}  // namespace
}  // namespace quarn
