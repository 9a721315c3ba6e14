// The Information page against a scripted device: the version reading and the buttons
// it decides, the identity fields, the Reboot replies that end early, and the log.
#include "dialog_fixture.h"
#include "support/file_contents.h"

#include "session/messages.h"
#include "pages/info_page.h"
#include "pages/log_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quarn {
namespace {

using Page = CInfoPage;
using testing::DeviceDialogTest;

class InfoPageTest : public DeviceDialogTest {
protected:
    // Members are built in declaration order, page before view, so Realise receives a page that is
    // already bound to main's Info tab.
    InfoPageTest() : page(main.m_tabCtrl.Info()), view(Realise(page))
    {
        // The record is filled after the view exists, and LoadFromDevice copies these values into
        // the identity fields.
        CSearchDlg& record = main.m_searchDlg;
        record.m_strProductName = "Velmo-Quarn";
        record.m_strModelCode = "100";
        record.m_strSerialNumber = "VQ-0001";
        record.m_strIpAddress = "127.0.0.2";
        record.m_strControlPort = "8023";
        record.m_strMacAddress = "00:1A:2B:3C:4D:5E";
        record.m_strFriendlyName = "Quarn-Lab-1";
        record.m_strBdAddress = "00:11:22:33:44:55";
    }

    bool Enabled(int id) const { return view.IsEnabled(id); }

    Page& page;
    ui::MemoryView& view;
};

TEST_F(InfoPageTest, FileButtonsStartDisabled)
{
    // Before any load, only Reboot is enabled, and the firmware reads as version 1.0.
    EXPECT_FALSE(Enabled(Page::kBackupButton));
    EXPECT_FALSE(Enabled(Page::kRestoreButton));
    EXPECT_FALSE(Enabled(Page::kLogButton));
    EXPECT_TRUE(Enabled(Page::kRebootButton));
    // Versions are packed with the major digit in the high byte and the minor digit in the low
    // byte: 1.0 is 0x100 and 2.1 is 0x201.
    EXPECT_EQ(main.FirmwareVersion(), 0x100);
}

TEST_F(InfoPageTest, VersionReplyDecidesTheVersionAndTheButtons)
{
    struct Case {
        std::string ver;
        std::optional<std::string> list;  // sent only from version 2.2 on
        std::string versionText;
        int firmware;
        bool fileButtons, restore;
    };
    // "+OK Ver 2.2.1" shows "2.2.1" but packs to 0x202, because only two digits count. From 2.2
    // on, "list" is also sent, and Backup and Log are enabled. Restore is enabled only when the
    // list reply is a bare "+OK". A refusal, silence or any row leaves it off.
    const Case cases[] = {
        {"+OK Ver 2.1.0\r\n", std::nullopt, "2.1.0", 0x201, false, false},
        {"+OK Ver 2.2.1\r\n", "+OK\r\n", "2.2.1", 0x202, true, true},
        {"+OK Ver 3.0\r\n", "+OK\r\n", "3.0", 0x300, true, true},
        {"+OK Ver 2.2\r\n", "-ERR connected\r\n", "2.2", 0x202, true, false},
        {"+OK Ver 2.2\r\n", "", "2.2", 0x202, true, false},
        {"+OK Ver 2.2\r\n", "0|x\r\n+OK\r\n", "2.2", 0x202, true, false},
        // The version shown stops at the line end.
        // Without "+OK" the firmware counts as 1.0, but its digits still decide the buttons.
        {"Version:2.3.0\r\n", "+OK\r\n", "1.0", 0x100, true, true},
        {"Version:1.9.0\r\n", std::nullopt, "1.0", 0x100, false, false},
        // Too short for both digits: read as version 1.0.
        {"+OK Ver 2\r", std::nullopt, "1.0", 0x100, false, false},
        {"+OK\r\n", std::nullopt, "1.0", 0x100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ver);
        // The file buttons are switched off before each case, because a load never switches them
        // off (see the next test). Otherwise an earlier case would carry over.
        for (int id : {Page::kBackupButton, Page::kRestoreButton, Page::kLogButton}) view.Enable(id, false);
        // Clearing what was sent and waited keeps the checks to this one load.
        device->sent.clear();
        device->waits.clear();
        Answer(c.ver);
        if (c.list) Answer(*c.list);
        page.LoadFromDevice();
        std::vector<std::string> expected{"Ver\r\n"};
        if (c.list) expected.push_back("list\r\n");
        EXPECT_EQ(device->sent, expected);
        // Ver waits 1 and the list waits 10.
        EXPECT_EQ(CommandWaits().front(), 1);
        if (c.list) {
            EXPECT_EQ(CommandWaits().back(), 10);
        }
        EXPECT_EQ(view.GetText(Page::kVersion), c.versionText);
        EXPECT_EQ(main.FirmwareVersion(), c.firmware);
        EXPECT_EQ(Enabled(Page::kBackupButton), c.fileButtons);
        EXPECT_EQ(Enabled(Page::kLogButton), c.fileButtons);
        EXPECT_EQ(Enabled(Page::kRestoreButton), c.restore);
        // Even a silent list reply posts no timeout, unlike a silent Ver.
        EXPECT_TRUE(platform.posted.empty());
    }
}

TEST_F(InfoPageTest, AnEarlierVersionLeavesTheButtonsAsTheyWere)
{
    // These two answers are for Ver and list, which enables all three file buttons.
    Answer({"+OK Ver 2.2.0\r\n", "+OK\r\n"});
    page.LoadFromDevice();
    ASSERT_TRUE(Enabled(Page::kRestoreButton));
    Answer("+OK Ver 2.1.0\r\n");
    page.LoadFromDevice();
    // The older version still replaces the firmware number, but the buttons stay as the 2.2.0 load
    // left them.
    EXPECT_EQ(main.FirmwareVersion(), 0x201);
    EXPECT_TRUE(Enabled(Page::kBackupButton));
    EXPECT_TRUE(Enabled(Page::kLogButton));
    EXPECT_TRUE(Enabled(Page::kRestoreButton));
}

TEST_F(InfoPageTest, IdentityComesFromTheDeviceRecordAndTheAppliedName)
{
    Answer("+OK Ver 2.1.0\r\n");
    page.LoadFromDevice();
    const std::vector<std::pair<int, std::string>> fields = {
        {Page::kProductName, "Velmo-Quarn"},  {Page::kModelCode, "100"},
        {Page::kSerialNumber, "VQ-0001"},     {Page::kIpAddress, "127.0.0.2"},
        {Page::kControlPort, "8023"},         {Page::kMacAddress, "00:1A:2B:3C:4D:5E"},
        {Page::kFriendlyName, "Quarn-Lab-1"}, {Page::kBdAddress, "00:11:22:33:44:55"},
    };
    // Each field shows its record value exactly.
    for (const auto& [id, text] : fields) EXPECT_EQ(view.GetText(id), text) << id;

    CBluetoothPage& bluetooth = main.m_tabCtrl.Bluetooth();
    // The Bluetooth page's name is used for the friendly name only while NameApplied is true.
    // Until then, the record's name stays.
    bluetooth.m_strName = "Renamed";
    Answer("+OK Ver 2.1.0\r\n");
    page.LoadFromDevice();
    EXPECT_EQ(view.GetText(Page::kFriendlyName), "Quarn-Lab-1") << "until an Apply succeeded";
    bluetooth.NameApplied = true;
    Answer("+OK Ver 2.1.0\r\n");
    page.LoadFromDevice();
    EXPECT_EQ(view.GetText(Page::kFriendlyName), "Renamed");
}

TEST_F(InfoPageTest, SilentVersionKeepsTheFieldsAndReportsTheTimeout)
{
    Answer("+OK Ver 2.1.0\r\n");
    page.LoadFromDevice();
    main.m_searchDlg.m_strSerialNumber = "changed";
    // A silent Ver raises message 179 and leaves the page as it was. It does not copy the changed
    // serial number, keep the version text or update the firmware.
    Answer("");
    platform.ExpectMessage(179);
    page.LoadFromDevice();
    EXPECT_EQ(view.GetText(Page::kVersion), "2.1.0");
    EXPECT_EQ(view.GetText(Page::kSerialNumber), "VQ-0001");
    EXPECT_EQ(main.FirmwareVersion(), 0x201);
    // The silent Ver also posts one timeout to main.
    EXPECT_EQ(platform.PostedTo(main), std::vector<int>{WM_APP_TIMEOUT});
}

TEST_F(InfoPageTest, RebootRepliesThatEndTheReboot)
{
    struct Case {
        std::string reply;
        int message;
        bool timeout;
    };
    // Only silence (180) posts a timeout. "-ERR", a truncated "+O" and an "+OK" without a line end
    // all raise 181 without posting.
    const Case cases[] = {{"", 180, true}, {"-ERR\r\n", 181, false}, {"+O\r\n", 181, false}, {"+OK", 181, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        platform.posted.clear();
        device->waits.clear();
        Answer(c.reply);
        platform.ExpectMessage(c.message);
        view.Click(Page::kRebootButton);
        // VerifyAllMet checks that the expected message was raised during the click.
        platform.VerifyAllMet();
        EXPECT_EQ(device->sent.back(), "Reboot\r\n");
        // Each case keeps the connection and sleeps nothing after the reply ends the reboot.
        EXPECT_EQ(CommandWaits(), std::vector<int>{-1}) << "the reboot waits without a time limit";
        EXPECT_TRUE(main.HasConnection());
        EXPECT_TRUE(platform.Sleeps().empty());
        EXPECT_EQ(platform.PostedTo(main), c.timeout ? std::vector<int>{WM_APP_TIMEOUT} : std::vector<int>{});
    }
}

// The log goes to a private directory of the test ($XDG_RUNTIME_DIR).
class LogTest : public InfoPageTest {
protected:
    // SetUp makes a fresh root with mkdtemp and a 0700 "runtime" directory inside it, and points
    // XDG_RUNTIME_DIR there. It also enables Log directly, because no version load runs first.
    void SetUp() override
    {
        char pattern[] = "/tmp/quarn-log-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        directory = root + "/runtime";
        // The mode matters: the last test shows that a runtime directory open to others (0755) is
        // not used.
        ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
        ::setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
        view.Enable(Page::kLogButton, true);
    }
    // TearDown removes the whole root, which includes any directory PrivateLogDirectory made under
    // TMPDIR.
    void TearDown() override
    {
        ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(root);
    }

    // The reply ends in "+OK\r\n", and the file is expected to hold it whole, marker included.
    static constexpr const char* kLog = "[0000.000] boot\r\n[0000.412] link up\r\n+OK\r\n";
    std::string root, directory;
};

TEST_F(LogTest, TheReplyIsWrittenWholeForOnlyTheOperatorAndOpened)
{
    Answer(kLog);
    view.Click(Page::kLogButton);
    const std::string path = directory + "/QUARNLOG.TXT";
    EXPECT_EQ(device->sent.back(), "log\r\n");
    // The log command waits 10, like the step with the same message 186 in the device dialog
    // tests.
    EXPECT_EQ(CommandWaits().back(), 10);
    EXPECT_EQ(platform.ViewedFiles(), std::vector<std::string>{path});
    EXPECT_EQ(quarn::testing::FileContents(path), kLog);
    struct stat info {};
    // lstat, not stat, so a link at the path is reported as a link rather than as its target.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // Only the owner may read or write the file: mode 0600 with no other bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // The next fetch replaces the file; a reply without "+OK" is written as it came.
    Answer("only data, no marker");
    view.Click(Page::kLogButton);
    EXPECT_EQ(quarn::testing::FileContents(path), "only data, no marker");
    // The second fetch opens the same path again, so two files have been viewed in all.
    EXPECT_EQ(platform.ViewedFiles().size(), 2u);
}

TEST_F(LogTest, APlantedLinkIsReplacedNotFollowed)
{
    const std::string victim = root + "/victim";
    std::ofstream(victim) << "keep";
    // A symbolic link to another file is placed at the log path before the fetch.
    ASSERT_EQ(::symlink(victim.c_str(), (directory + "/QUARNLOG.TXT").c_str()), 0);
    Answer(kLog);
    view.Click(Page::kLogButton);
    // The link's target keeps its content, and the path itself becomes a regular file holding the
    // log.
    EXPECT_EQ(quarn::testing::FileContents(victim), "keep");
    struct stat info {};
    ASSERT_EQ(::lstat((directory + "/QUARNLOG.TXT").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(quarn::testing::FileContents(directory + "/QUARNLOG.TXT"), kLog);
}

TEST_F(LogTest, AFileThatCannotBeWrittenIsReportedAndNotOpened)
{
    // A directory in the file's place cannot be unlinked as a file.
    ASSERT_EQ(::mkdir((directory + "/QUARNLOG.TXT").c_str(), 0700), 0);
    // The file inside keeps the directory non-empty, so removing it as an empty directory fails
    // too.
    std::ofstream(directory + "/QUARNLOG.TXT/inside") << "x";
    Answer(kLog);
    // The write fails, which raises message 122, and nothing is opened.
    platform.ExpectMessage(122);
    view.Click(Page::kLogButton);
    EXPECT_TRUE(platform.ViewedFiles().empty());
}

TEST_F(LogTest, SilenceIsATimeout)
{
    Answer("");
    // A silent log reply raises 186, posts a timeout and writes or opens nothing.
    platform.ExpectMessage(186);
    view.Click(Page::kLogButton);
    EXPECT_TRUE(platform.ViewedFiles().empty());
    EXPECT_EQ(platform.PostedTo(main), std::vector<int>{WM_APP_TIMEOUT});
}

TEST_F(LogTest, WithoutARuntimeDirectoryAPrivateOneIsMadeUnderTmpdir)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", root.c_str(), 1);
    // TMPDIR is unset right after this one call, so it affects only the first PrivateLogDirectory.
    const std::optional<std::string> made = PrivateLogDirectory();
    ::unsetenv("TMPDIR");
    ASSERT_TRUE(made);
    // The directory is made directly inside TMPDIR, with mode 0700.
    EXPECT_EQ(std::filesystem::path(*made).parent_path(), std::filesystem::path(root));
    struct stat info {};
    ASSERT_EQ(::lstat(made->c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(PrivateLogDirectory(), made) << "the same directory serves the whole run";

    // A runtime directory that others may enter is not used.
    ASSERT_EQ(::chmod(directory.c_str(), 0755), 0);
    ::setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
    // Even with XDG_RUNTIME_DIR set again, the call returns the same directory as before.
    EXPECT_EQ(PrivateLogDirectory(), made);
}

}  // namespace
}  // namespace quarn
