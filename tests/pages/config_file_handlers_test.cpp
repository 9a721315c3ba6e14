// Back up and Restore clicked on the Information page of a main window logged in to a
// simulated device on loopback: the file dialogs, the progress in the title, the
// messages, and what reaches the device.
#include "connect_script.h"
#include "support/file_contents.h"
#include "dialog_fixture.h"
#include "sim_devices.h"

#include "app/login_dlg.h"
#include "session/messages.h"
#include "app/search_dlg.h"
#include "backup/backup.h"
#include "backup/profile_file.h"
#include "backup/restore.h"
#include "net/tcp_connection.h"
#include "pages/config_file_handlers.h"
#include "pages/info_page.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace quarn {
namespace {

namespace fs = std::filesystem;
using testing::DialogPlatform;

// Records the main window's title each time a long sequence lets the windows repaint.
class TitlePlatform : public DialogPlatform {
public:
    // Pushes one entry per repaint, so the vector's length counts how many times a sequence
    // repainted; the entry is an empty string until the main window and its view exist.
    void KeepPainting() override { titles.push_back(mainWindow && mainWindow->HasView() ? mainWindow->GetView().Caption() : ""); }

    // Set by the fixture's SetUp so that KeepPainting can read the main window's caption.
    const CMainDlg* mainWindow = nullptr;
    std::vector<std::string> titles;
};

// Connects the main window to simulated device 0 and logs in, checks that the Information page
// enables both file buttons, and gives each test a fresh temporary directory for its .qcf files.
class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sends discovery to the loopback broadcast address on the simulator's discovery port, so
        // the search dialog finds only the simulated devices.
        main.m_searchDlg.SetBroadcastDestination("127.255.255.255", simulator.DiscoveryPort());
        platform.mainWindow = &main;

        // The operator connects to the first device and logs in; the Information page
        // reads version 2.2.1 and enables Back up and Restore.
        platform.ExpectModal(CSearchDlg::kTemplate,
                             testing::ConnectByAddress(platform, "127.0.0.70", simulator.ControlPort(0), "s3cret"));
        platform.Open(main);
        ASSERT_TRUE(main.HasConnection());
        page().GetView().ShowWindow(true);
        ASSERT_TRUE(page().GetView().IsEnabled(CInfoPage::kBackupButton));
        ASSERT_TRUE(page().GetView().IsEnabled(CInfoPage::kRestoreButton));
        // The caption with no progress; every progress title the tests expect is this text plus a
        // suffix, and it must come back after each sequence.
        title = main.WindowTitle();
        ASSERT_EQ(main.GetView().Caption(), title);

        // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array rather
        // than a string literal.
        char pattern[] = "/tmp/quarn-config-file-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory = pattern;
        // Only a name: nothing creates this file until a backup writes it or a test does.
        path = directory / "lab.qcf";
    }
    // Removes the directory with whatever files, folders or FIFOs a test left in it.
    void TearDown() override { fs::remove_all(directory); }

    CInfoPage& page() { return main.m_tabCtrl.Info(); }
    // Clicks through the platform's view of the page and returns whether the click was handled.
    bool Click(int button) { return platform.ViewOf(page()).Click(button); }

    // The commands device 0 received after the first `from`.
    std::vector<std::string> ReceivedSince(std::size_t from) const
    {
        const std::vector<std::string> received = simulator.ReceivedCommands(0);
        // The min keeps an index past the end from making an invalid iterator; for example, with
        // from 5 and 3 commands received, the result is empty.
        return std::vector<std::string>(received.begin() + static_cast<std::ptrdiff_t>(std::min(from, received.size())),
                                        received.end());
    }

    // Sends each command with a wait of 2 and requires a reply that starts with "+OK" (rfind from
    // position 0 is a prefix test); a failed ASSERT returns only from this helper, not from the
    // calling test.
    void Configure(const std::vector<std::string>& commands)
    {
        for (const std::string& command : commands) {
            const std::string reply = main.SendCommand(command + "\r\n", 2);
            ASSERT_EQ(reply.rfind("+OK", 0), 0u) << command << ": " << reply;
        }
    }

    // What the device answers to the backup's queries that hold single settings.
    std::vector<std::string> Settings()
    {
        std::vector<std::string> replies;
        for (const BackupSection& section : kBackupSections) {
            if (section.name == "SERV" || section.name == "ROUTE") continue;  // lists the device numbers itself
            // Each reply is prefixed with its section name, so an unequal comparison shows which
            // section differs.
            replies.push_back(std::string(section.name) + ": " + main.SendCommand(section.query, 2));
        }
        return replies;
    }

    TitlePlatform platform;
    testing::SimulatedDevices devices{2, 70, "Quarn-File-"};
    // Declared after devices, so it binds to a simulator that has already been constructed.
    sim::Simulator& simulator = devices.simulator;
    // Declared after platform, so the window is built on a platform that already exists.
    CMainDlg main{platform};
    std::string title;
    fs::path directory, path;
};

TEST_F(ConfigFileTest, BackupWritesTheNineteenSectionsWhileTheTitleShowsEach)
{
    // Three settings whose values are later read back out of the saved file.
    Configure({"Port 1234", "BTName Lab-A", "Bind 00:0B:24:00:00:01 3000"});
    // Queues the path that the next file dialog answers with.
    platform.ExpectFile(path.string());
    ASSERT_TRUE(Click(CInfoPage::kBackupButton));

    ASSERT_EQ(platform.FileRequests().size(), 1u);
    const ui::FileDialogRequest& request = platform.FileRequests().front();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.filter, "qcf Files(*.qcf)|*.qcf|All Files(*.*)|*.*|");
    EXPECT_EQ(request.initialName, "*.qcf");
    EXPECT_EQ(request.defaultExtension, "qcf");

    const std::optional<ProfileFile> file = ProfileFile::Load(path.string());
    ASSERT_TRUE(file);
    const std::string text = file->Text();
    std::size_t at = 0;
    // Each search starts at the previous match, so a section found earlier in the text than the
    // one before it fails the order check.
    for (const BackupSection& section : kBackupSections) {
        if (section.name == "STATION" && !file->HasSection("STATION")) continue;  // the server mode has no station
        const std::size_t found = text.find("[" + std::string(section.name) + "]\r\n", at);
        ASSERT_NE(found, std::string::npos) << section.name << " missing or out of order";
        at = found;
    }
    EXPECT_EQ(file->Read("PORT", "Port"), "1234");
    EXPECT_EQ(file->Read("BTNAME", "Btname"), "Lab-A");
    // One Bind was configured, so the bind section counts one entry.
    EXPECT_EQ(file->Read("BIND", "SUM"), "1");

    // The section names in the order the title shows them, one for each of the 19 steps.
    const char* const progress[] = {
        "MODE",  "PORT",   "PRSV",  "KATO",   "BIND", "SERV", "REPT", "PSIST", "VERTEX", "STATION",
        "RS232", "BTNAME", "MAXDT", "LINKTO", "SCAN", "SECU", "PAIR", "PINQ",  "ROUTE",
    };
    std::vector<std::string> expected;
    for (int i = 0; i < 19; ++i) {
        // For example, i = 0 gives title + " - Back up: section 1 of 19 (MODE)".
        expected.push_back(title + " - Back up: section " + std::to_string(i + 1) + " of 19 (" + progress[i] + ")");
    }
    expected.push_back(title);  // the progress is gone at the end
    // Exact equality also proves there was one repaint per section and one more at the end, and
    // none during the file dialog.
    EXPECT_EQ(platform.titles, expected);
    EXPECT_EQ(main.GetView().Caption(), title);
    EXPECT_TRUE(platform.Messages().empty());
    EXPECT_TRUE(platform.PostedTo(main).empty());
}

// A connection that closes during the backup must leave an existing file as it was, show the
// timeout message and post WM_APP_TIMEOUT to the main window.
TEST_F(ConfigFileTest, ATimeoutKeepsTheOlderFileAndOffersDiscovery)
{
    // Old contents that must survive the failed backup byte for byte.
    std::ofstream(path, std::ios::binary) << "[MODE]\r\nMode=Client Mode\r\n";
    // The simulator closes the connection once when it receives "vertex", the ninth query.
    simulator.SetFault(0, "vertex", sim::Fault::Close().Times(1));
    platform.ExpectFile(path.string());
    platform.ExpectMessage(kBackupTimeoutMessage);
    Click(CInfoPage::kBackupButton);

    EXPECT_EQ(quarn::testing::FileContents(path), "[MODE]\r\nMode=Client Mode\r\n");
    // A count of 1 means only lab.qcf is in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1) << "no temporary file is left";
    EXPECT_EQ(platform.PostedTo(main), std::vector<int>{WM_APP_TIMEOUT});
    // Nine progress titles, up to and including VERTEX, and then the plain title.
    ASSERT_EQ(platform.titles.size(), 10u) << "the ninth section went unanswered";
    EXPECT_EQ(platform.titles[8], title + " - Back up: section 9 of 19 (VERTEX)");
    EXPECT_EQ(main.GetView().Caption(), title);
}

// The chosen file's directory does not exist, so the file cannot be created; the test shows this
// is found before any query is sent to the device.
TEST_F(ConfigFileTest, ABackupThatCannotBeWrittenSendsNothingAndSaysSo)
{
    const std::size_t before = simulator.ReceivedCommands(0).size();
    platform.ExpectFile((directory / "absent" / "lab.qcf").string());
    platform.ExpectMessage(kFailedMessage);
    Click(CInfoPage::kBackupButton);
    EXPECT_TRUE(ReceivedSince(before).empty());
    EXPECT_TRUE(platform.PostedTo(main).empty());
    EXPECT_EQ(main.GetView().Caption(), title);
}

TEST_F(ConfigFileTest, RestoreRefusedWhileASerialConnectionIsActive)
{
    // An entry in the device's connection list marks a serial connection as active.
    simulator.WithDeviceState(0, [](sim::DeviceState& state) { state.settings["bt.connections"] = "0|00:0B:24:00:00:01\r\n"; });
    const std::size_t before = simulator.ReceivedCommands(0).size();
    platform.ExpectMessage(kRestoreConnectedMessage);
    Click(CInfoPage::kRestoreButton);
    // Restore sends only "list" to check for connections, and refuses before it opens a file
    // dialog.
    EXPECT_EQ(ReceivedSince(before), std::vector<std::string>{"list"});
    EXPECT_TRUE(platform.FileRequests().empty()) << "no file is asked for";
    // After a refusal the Restore button is disabled, unlike after a timeout.
    EXPECT_FALSE(page().GetView().IsEnabled(CInfoPage::kRestoreButton));
    EXPECT_TRUE(platform.PostedTo(main).empty());
}

TEST_F(ConfigFileTest, ARestoreTimeoutIsReportedAndOffersDiscovery)
{
    // A backup first produces a valid file for the restore to read.
    platform.ExpectFile(path.string());
    Click(CInfoPage::kBackupButton);
    ASSERT_TRUE(fs::exists(path));
    // Clears the backup's titles so that only the restore's titles remain.
    platform.titles.clear();

    // "Port" is the second step, so the restore stops after showing steps 1 and 2.
    simulator.SetFault(0, "Port", sim::Fault::Close().Times(1));
    platform.ExpectFile(path.string());
    platform.ExpectMessage(kRestoreTimeoutMessage);
    Click(CInfoPage::kRestoreButton);

    EXPECT_EQ(platform.PostedTo(main), std::vector<int>{WM_APP_TIMEOUT});
    EXPECT_EQ(platform.titles, (std::vector<std::string>{title + " - Restore: step 1 of 20 (MODE)",
                                                         title + " - Restore: step 2 of 20 (PORT)", title}));
    EXPECT_EQ(main.GetView().Caption(), title);
    // After a timeout, Restore stays enabled for another attempt.
    EXPECT_TRUE(platform.ViewOf(page()).IsEnabled(CInfoPage::kRestoreButton));
}

TEST_F(ConfigFileTest, TheConsoleShowsThePasswordAsAsterisks)
{
    const std::string console = main.GetConsole().Text();
    // The password "s3cret" has six characters, but the console shows eight asterisks, so the echo
    // does not reveal its length.
    EXPECT_NE(console.find("User admin\r\n+OK Password required\r\nPass ********\r\n+OK User Authenticated\r\n"),
              std::string::npos)
        << console;
    EXPECT_EQ(console.find("s3cret"), std::string::npos);
}

TEST_F(ConfigFileTest, NoAnswerAtTheRestoresLastStepsIsATimeout)
{
    platform.ExpectFile(path.string());
    Click(CInfoPage::kBackupButton);
    ASSERT_TRUE(fs::exists(path));
    platform.titles.clear();

    // The fault hits step 19, next to last of the 20 restore steps.
    simulator.SetFault(0, "route", sim::Fault::Close().Times(1));  // "route multi;"
    platform.ExpectFile(path.string());
    platform.ExpectMessage(kRestoreTimeoutMessage);
    Click(CInfoPage::kRestoreButton);

    EXPECT_EQ(platform.PostedTo(main), std::vector<int>{WM_APP_TIMEOUT});
    ASSERT_GE(platform.titles.size(), 2u);
    // The last title is the plain one that returns at the end, so step 19 is the one before it.
    EXPECT_EQ(platform.titles[platform.titles.size() - 2], title + " - Restore: step 19 of 20 (ROUTE)");
}

TEST_F(ConfigFileTest, CancelOrAFileThatCannotBeReadSendsNothing)
{
    // A directory with a .qcf name, which the restore chooses as if it were a file.
    fs::create_directory(directory / "folder.qcf");
    // Readable, but without the sections of a configuration.
    std::ofstream(directory / "other.qcf", std::ios::binary) << "[General]\r\nMode=Server Mode\r\n";
    // A lone carriage return inside a value, followed by text like another command; the restore
    // must refuse it.
    std::ofstream(directory / "split.qcf", std::ios::binary) << "[BTNAME]\r\nBtname=Lab\rmode hub;\r\n";
    // A FIFO with owner-only permissions; a backup that chooses it must fail, and the FIFO must
    // not be replaced.
    ASSERT_EQ(::mkfifo((directory / "fifo.qcf").c_str(), 0600), 0);
    struct Case {
        const char* what;
        int button;
        std::optional<std::string> chosen;
        int message;  // 0: none
        std::vector<std::string> sent;
    };
    // A chosen value of nullopt means the dialog was cancelled; every restore case sends "list"
    // because the connection check comes before the dialog.
    const Case cases[] = {
        {"backup cancelled", CInfoPage::kBackupButton, std::nullopt, 0, {}},
        {"restore cancelled", CInfoPage::kRestoreButton, std::nullopt, 0, {"list"}},
        {"restore of a missing file", CInfoPage::kRestoreButton, (directory / "absent.qcf").string(), kFailedMessage, {"list"}},
        {"restore of a directory", CInfoPage::kRestoreButton, (directory / "folder.qcf").string(), kFailedMessage, {"list"}},
        {"restore of a file without the sections of a configuration",
         CInfoPage::kRestoreButton,
         (directory / "other.qcf").string(),
         kFailedMessage,
         {"list"}},
        {"restore of a value holding a carriage return",
         CInfoPage::kRestoreButton,
         (directory / "split.qcf").string(),
         kFailedMessage,
         {"list"}},
        {"backup to a FIFO", CInfoPage::kBackupButton, (directory / "fifo.qcf").string(), kFailedMessage, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = simulator.ReceivedCommands(0).size();
        platform.ExpectFile(c.chosen);
        if (c.message != 0) platform.ExpectMessage(c.message);
        Click(c.button);
        // Checks, case by case, that the queued file answer and any expected message were used.
        platform.VerifyAllMet();
        EXPECT_EQ(ReceivedSince(before), c.sent);
        ASSERT_FALSE(platform.FileRequests().empty());
        const ui::FileDialogRequest& request = platform.FileRequests().back();
        EXPECT_EQ(request.save, c.button == CInfoPage::kBackupButton);
        EXPECT_EQ(request.filter, kConfigFileFilter);
        // The open dialog has no initial name or default extension; the save dialog's fields are
        // checked in the backup test.
        if (!request.save) {
            EXPECT_EQ(request.initialName, "");
            EXPECT_EQ(request.defaultExtension, "");
        }
        // Titles are never cleared in this loop, so an empty list means no case started a
        // sequence.
        EXPECT_TRUE(platform.titles.empty()) << "no sequence ran";
        EXPECT_TRUE(page().GetView().IsEnabled(CInfoPage::kRestoreButton));
        EXPECT_TRUE(platform.PostedTo(main).empty());
    }
    // A failed restore did not create the file it was given.
    EXPECT_FALSE(fs::exists(directory / "absent.qcf"));
    EXPECT_TRUE(fs::is_fifo(directory / "fifo.qcf"));
}

TEST_F(ConfigFileTest, ABackupRestoredOntoASecondDeviceConfiguresItTheSame)
{
    // Seventeen commands that set each section holding a single setting, so the file carries
    // values that differ from the second device's own.
    Configure({"mode client", "Serv 10.0.0.5:4001", "Port 1234", "prsv on", "kato 300 20 5", "Bind 00:11:22:33:44:55 1000",
               "Rept 2500", "Psist off", "Vertex 4100 5", "rs232 9600 7E2 xonoff", "BTName Lab-A", "Maxdt 5", "Linkto 25",
               "Scan page", "Secu high", "Pair off", "pinq on 20 8 0x9E8B00"});
    // The snapshot that the second device must match after the restore.
    const std::vector<std::string> configured = Settings();
    platform.ExpectFile(path.string());
    Click(CInfoPage::kBackupButton);
    ASSERT_TRUE(fs::exists(path));

    // The window now talks to the second device.
    std::string error;
    // Connects to the second device's control port and replaces the window's connection; DoLogin
    // then logs in again on it.
    auto connection = TcpConnection::Connect("127.0.0.71", simulator.ControlPort(1), &error);
    ASSERT_TRUE(connection) << error;
    main.SetConnection(std::move(connection));
    ASSERT_TRUE(main.DoLogin());
    // Without this difference, the equality after the restore would prove nothing.
    ASSERT_NE(Settings(), configured) << "the second device starts out otherwise";

    platform.titles.clear();
    platform.ExpectFile(path.string());
    Click(CInfoPage::kRestoreButton);

    EXPECT_EQ(Settings(), configured);
    // Reads the mode directly from the simulator's state, in addition to the query replies.
    EXPECT_EQ(simulator.Mode(1), "Client Mode");
    EXPECT_TRUE(platform.Messages().empty());
    EXPECT_TRUE(platform.PostedTo(main).empty());
    // One title for each restore step plus the plain title at the end; index 2 is step 3.
    ASSERT_EQ(platform.titles.size(), kRestoreSteps + 1);
    EXPECT_EQ(platform.titles[2], title + " - Restore: step 3 of 20 (PRSV)");
    EXPECT_EQ(platform.titles.back(), title);
    EXPECT_EQ(main.GetView().Caption(), title);
}

}  // namespace
}  // namespace quarn
