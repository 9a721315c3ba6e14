// A backup of one simulated device restored onto another leaves the second configured as
// the first: every query of the backup answers the same on both.
#include "backup/backup.h"
#include "backup/restore.h"
#include "net/login.h"
#include "net/tcp_connection.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quarn {
namespace {

namespace fs = std::filesystem;

class RoundTripTest : public ::testing::Test {
protected:
    // Adds two simulated devices, starts the simulator, then connects and logs in on each. A fatal
    // ASSERT here ends SetUp, and gtest then skips the test body.
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            sim::DeviceConfig config;
            config.ipAddress = "127.0.0." + std::to_string(60 + i);
            config.friendlyName = "Quarn-Lab-" + std::to_string(1 + i);
            config.bdAddress = {0x00, 0x11, 0x22, 0x33, 0x44, static_cast<std::uint8_t>(0x60 + i)};
            simulator.AddDevice(config);
        }
        // Start comes after both AddDevice calls, and the connections are made only after it.
        simulator.Start();
        for (int i = 0; i < 2; ++i) {
            std::string error;
            auto connection = TcpConnection::Connect(simulator.Device(i).ipAddress, simulator.ControlPort(i), &error);
            ASSERT_TRUE(connection) << error;
            // channels holds pointers to channelA and channelB, so index i of channels talks to
            // simulator device i.
            channels[i]->SetConnection(std::move(connection));
            ASSERT_EQ(DoLogin(*channels[i], "admin", "admin"), LoginOutcome::Accepted);
        }
        // The pid in the name gives each test process its own file in the shared temporary folder.
        path = fs::temp_directory_path() / ("quarn-round-trip-" + std::to_string(::getpid()) + ".qcf");
    }
    // fs::remove returns false without throwing when the file was never written.
    void TearDown() override { fs::remove(path); }

    // What the device answers to the 19 queries, with the server entries' own indices
    // left out and the list lines in sorted order (the restore may number and order them
    // differently).
    std::vector<std::string> Reported(CommandChannel& channel)
    {
        std::vector<std::string> replies;
        // Each section's query is sent in kBackupSections order, so replies[i] belongs to
        // kBackupSections[i]; the failure message in the test relies on this.
        for (const BackupSection& section : kBackupSections) {
            std::string reply = channel.SendCommand(section.query, kBackupQueryTimeout);
            if (section.name == "SERV" || section.name == "ROUTE" || section.name == "BIND") {
                std::vector<std::string> lines;
                std::istringstream in(reply);
                for (std::string line; std::getline(in, line);) {
                    // For SERV and BIND, a line containing '|' keeps only the part from its first
                    // '|', so "0|printer||2000" becomes "|printer||2000". ROUTE lines are kept
                    // whole and only sorted.
                    if (section.name != "ROUTE" && line.find('|') != std::string::npos) line = line.substr(line.find('|'));
                    lines.push_back(line);
                }
                // The last line stays out of the sort and keeps its place at the end. Lines keep
                // any '\r', since getline splits only at '\n', and are joined again with "\n".
                std::sort(lines.begin(), lines.end() - 1);
                reply.clear();
                for (const std::string& line : lines) reply += line + "\n";
            }
            replies.push_back(reply);
        }
        return replies;
    }

    sim::Simulator simulator{sim::SimulatorOptions{"127.255.255.255", 0}};
    // Members are built in declaration order. The consoles exist before the channels that take
    // them by reference, and channels, declared after both, points at them.
    Console consoleA, consoleB;
    CommandChannel channelA{consoleA}, channelB{consoleB};
    CommandChannel* channels[2] = {&channelA, &channelB};
    fs::path path;
};

TEST_F(RoundTripTest, EverySettingAndTableOfOneDeviceArrivesOnTheOther)
{
    // Device B's answers before any change: the baseline that each configured section must differ
    // from.
    const std::vector<std::string> fresh = Reported(channelB);

    const std::string a = "00:11:22:33:44:55", b = "66:77:88:99:AA:BB", c = "00:0B:24:12:34:56", d = "00:0B:24:DD:EE:FF";
    // The commands touch every section, so that each of the 19 replies differs from a fresh
    // device's.
    const std::vector<std::string> commands = {"mode client",
                                               "Port 1234",
                                               "prsv on",
                                               "kato 300 20 5",
                                               "Bind 00:11:22:33:44:55 1000",
                                               "Bind printer 2000",
                                               "Bind 00:0B:24:00:00:01 3000",
                                               "Serv 10.0.0.5:4001",
                                               "Serv 192.168.0.2:4001 00:0B:24:12:34:56",
                                               "Serv 192.168.0.3:4002 Phone",
                                               "Serv 192.168.0.4:4003 Tablet",
                                               "DelServ 00:0B:24:12:34:56",  // the device's indices are now 1 and 2
                                               "Rept 2500",
                                               "Psist off",
                                               "Vertex 4100 5",
                                               "station 00:0B:24:AA:BB:CC",
                                               "rs232 9600 7E2 xonoff",
                                               "BTName Lab-A",
                                               "Maxdt 5",
                                               "Linkto 25",
                                               "Scan page",
                                               "Secu high",
                                               "Pair off",
                                               "pinq on 20 8 0x9E8B00",
                                               "route ptp",
                                               "route manual",
                                               "route add " + a + " " + b + " " + c,
                                               "route add " + d + " " + a,
                                               "route add " + a + " " + d};
    for (const std::string& command : commands) {
        // Every command must be accepted, which means its reply has to begin with "+OK".
        const std::string reply = channelA.SendCommand(command + "\r\n", 2);
        ASSERT_EQ(reply.find("+OK"), 0u) << command << ": " << reply;
    }
    const std::vector<std::string> configured = Reported(channelA);
    for (std::size_t i = 0; i < configured.size(); ++i) {
        // If a section still matched a fresh device, the final comparison could pass without the
        // restore having carried that section.
        EXPECT_NE(configured[i], fresh[i]) << kBackupSections[i].name << " still has the value of a fresh device";
    }

    const BackupResult backup = BackUp(channelA, path.string());
    ASSERT_EQ(backup.status, BackupResult::Status::Done) << backup.Describe();
    EXPECT_TRUE(backup.notes.empty());
    const auto file = ProfileFile::Load(path.string());
    ASSERT_TRUE(file);
    // The file holds just two numbered server entries, one for each server left after DelServ.
    EXPECT_EQ(file->Keys("SERV"), (std::vector<std::string>{"1Name", "1Server", "2Name", "2Server", "Client Server", "SUM"}));

    const RestoreResult restore = Restore(channelB, path.string());
    ASSERT_EQ(restore.status, RestoreResult::Status::Done) << restore.Describe();
    // B now answers every query as A did, apart from the index and order differences that Reported
    // removes.
    EXPECT_EQ(Reported(channelB), configured);
    // The "mode client" command given to A shows up as Client Mode on device 1, which is B.
    EXPECT_EQ(simulator.Mode(1), "Client Mode");
}

}  // namespace
}  // namespace quarn
