// quarnctl backup and restore against simulated devices on loopback.
#include "cli/quarnctl.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quarn::cli {
namespace {

namespace fs = std::filesystem;

class BackupVerbsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            sim::DeviceConfig config;
            config.ipAddress = "127.0.0." + std::to_string(70 + i);
            config.friendlyName = "Quarn-Lab-" + std::to_string(1 + i);
            config.password = "s3cret";
            simulator.AddDevice(config);
        }
        simulator.Start();
        ::setenv("QUARN_PASSWORD", "s3cret", 1);
        path = fs::temp_directory_path() / ("quarnctl-backup-" + std::to_string(::getpid()) + ".qcf");
    }
    void TearDown() override
    {
        ::unsetenv("QUARN_PASSWORD");
        fs::remove(path);
    }

    int Run(std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        return RunQuarnctl(args, out, err);
    }
    std::string Address(int device)
    {
        return simulator.Device(device).ipAddress + ":" + std::to_string(simulator.ControlPort(device));
    }
    std::string Contents() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    sim::Simulator simulator{sim::SimulatorOptions{"127.255.255.255", 0}};
    std::ostringstream out, err;
    fs::path path;
};

TEST_F(BackupVerbsTest, BackupOfOneDeviceRestoredOntoAnother)
{
    ASSERT_EQ(Run({"exec", Address(0), "mode hub", "Port 1234", "Bind printer 2000"}), kDone) << err.str();

    ASSERT_EQ(Run({"backup", Address(0), path.string()}), kDone) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().find("section 1 of 19: MODE\nsection 2 of 19: PORT\n"), 0u) << err.str();
    EXPECT_NE(err.str().find("section 19 of 19: ROUTE\n"), std::string::npos);
    EXPECT_EQ(Contents().find("[MODE]\r\nMode=Serial Hub Mode\r\n\r\n[PORT]\r\nPort=1234\r\n"), 0u) << Contents();

    ASSERT_EQ(Run({"restore", "--log", Address(1), path.string()}), kDone) << err.str();
    // --log shows the console among the progress lines.
    EXPECT_NE(err.str().find("list\r\n+OK\r\nstep 1 of 20: MODE\nmode hub;\r\n+OK\r\nstep 2 of 20: PORT\n"
                             "Port 1234;\r\n+OK\r\n"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(simulator.Mode(1), "Serial Hub Mode");
    ASSERT_EQ(Run({"exec", Address(1), "port", "bind"}), kDone);
    EXPECT_EQ(out.str(), "+OK PORT 1234\r\n0|printer||2000\r\n+OK\r\n");
}

TEST_F(BackupVerbsTest, ABackupThatTimesOutExitsFiveAndLeavesTheOlderFile)
{
    const std::string older = "[MODE]\r\nMode=Server Mode\r\n\r\n";
    std::ofstream(path, std::ios::binary) << older;
    simulator.SetFault(0, "bind", sim::Fault::Close());  // no answer, at once
    EXPECT_EQ(Run({"backup", Address(0), path.string()}), kNoAnswer);
    EXPECT_NE(err.str().find("quarnctl: Backup is timeout. Check Velmo-Quarn and Try again. (time-out at section 5 (BIND)"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(Contents(), older);
}

TEST_F(BackupVerbsTest, RestoreFailuresHaveTheirOwnExitCodes)
{
    EXPECT_EQ(Run({"restore", Address(1), path.string()}), kFileFailed) << "no file";
    EXPECT_EQ(Run({"backup", Address(0), (path.parent_path() / "missing-dir" / "x.qcf").string()}), kFileFailed);
    EXPECT_EQ(Run({"backup", Address(0)}), kUsage);
    EXPECT_EQ(Run({"restore", Address(0), path.string(), "--password", "x"}), kUsage);

    std::ofstream(path, std::ios::binary) << "[MODE]\r\nMode=RS232 Mode\r\n";
    simulator.WithDeviceState(1, [](sim::DeviceState& state) { state.settings["bt.connections"] = "0|a|b\r\n"; });
    EXPECT_EQ(Run({"restore", Address(1), path.string()}), kDeviceRefused);
    EXPECT_EQ(err.str(), "quarnctl: You can't restore while bluetooth serial connected.\n");

    simulator.WithDeviceState(1, [](sim::DeviceState& state) { state.settings.erase("bt.connections"); });
    simulator.SetFault(1, "mode", sim::Fault::Close());
    EXPECT_EQ(Run({"restore", Address(1), path.string()}), kNoAnswer);
    EXPECT_NE(err.str().find("(time-out at \"mode RS232;\")"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace quarn::cli
