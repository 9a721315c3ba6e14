// The configuration commands of the simulated device: each query's reply form, and set
// commands in both spellings (the dialogs' and the restore's, with ";" and with the
// units and blanks that the backup's cuts leave in the values).
#include <gtest/gtest.h>

#include "sim/simulator.h"
#include "sim_test_support.h"

namespace quarn::sim {
namespace {

using namespace testing;

constexpr int kFirstOctet = 40;

struct Exchange {
    std::string line;   // sent with "\r\n"
    std::string reply;  // the whole reply expected; "-ERR" stands for any refusal
};

// A reply ends with a line that begins with "+OK" or "-ERR".
bool Complete(const std::string& reply)
{
    if (reply.size() < 2 || reply.compare(reply.size() - 2, 2, "\r\n") != 0) return false;
    const std::size_t previous = reply.size() > 2 ? reply.rfind("\r\n", reply.size() - 3) : std::string::npos;
    const std::string last = previous == std::string::npos ? reply : reply.substr(previous + 2);
    return last.rfind("+OK", 0) == 0 || last.rfind("-ERR", 0) == 0;
}

class ConfigCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        simulator_.AddDevice(TestDevice(0, kFirstOctet));
        simulator_.Start();
    }

    // Runs the exchanges in order on one logged-in connection.
    void Run(const std::vector<Exchange>& exchanges)
    {
        TcpClient client = LoggedIn(simulator_, 0);
        for (const Exchange& exchange : exchanges) {
            SCOPED_TRACE(exchange.line);
            client.Send(exchange.line + "\r\n");
            std::string reply;
            for (int piece = 0; piece < 20 && !Complete(reply); ++piece) reply += client.ReadUntil("\r\n", Ms(1000));
            if (exchange.reply == "-ERR") {
                EXPECT_EQ(reply.rfind("-ERR", 0), 0u) << reply;
            } else {
                EXPECT_EQ(reply, exchange.reply);
            }
        }
    }

    Simulator simulator_{TestOptions()};
};

TEST_F(ConfigCommandsTest, SingleValuesAreReportedInTheDeviceFormsAndTakeTheirOwnValuesBack)
{
    Run({
        {"port", "+OK PORT 1000\r\n"},
        {"Port 1234", "+OK\r\n"},
        {"port", "+OK PORT 1234\r\n"},
        {"Port 4321;", "+OK\r\n"},
        {"Port", "+OK PORT 4321\r\n"},
        {"Port 12", "-ERR"},
        {"prsv", "+OK PRSV off\r\n"},
        {"prsv on;", "+OK\r\n"},
        {"prsv", "+OK PRSV on\r\n"},
        {"prsv maybe", "-ERR"},
        {"kato", "+OK KATO 600 10 3\r\n"},
        {"kato 300 20 5;", "+OK\r\n"},
        {"kato", "+OK KATO 300 20 5\r\n"},
        {"kato 120", "+OK\r\n"},
        {"kato", "+OK KATO 120 20 5\r\n"},
        {"rept", "+OK REPEAT every 5000 ms\r\n"},
        {"Rept 2500", "+OK REPEAT every 2500 ms\r\n"},
        {"Rept 3000 ms;", "+OK REPEAT every 3000 ms\r\n"},
        {"rept", "+OK REPEAT every 3000 ms\r\n"},
        // The interval is a number: typed with a leading zero it is answered without it.
        {"Rept 03000", "+OK REPEAT every 3000 ms\r\n"},
        {"Rept", "+OK REPEAT every 3000 ms\r\n"},
        {"psist", "+OK PERSIST on\r\n"},
        {"Psist off", "+OK PERSIST off\r\n"},
        {"psist on;", "+OK PERSIST on\r\n"},
        {"vertex", "+OK PORT 4000 MAX 7\r\n"},
        {"Vertex 4100 5", "+OK PORT 4100 MAX 5\r\n"},
        {"vertex 4200  3;", "+OK PORT 4200 MAX 3\r\n"},  // VertexPort as stored keeps its blank
        {"Vertex", "+OK PORT 4200 MAX 3\r\n"},
        {"station", "-ERR"},
        {"station 00:0B:24:AA:BB:CC;", "+OK\r\n"},
        {"station", "+OK 00:0B:24:AA:BB:CC\r\n"},
        {"station ;", "+OK\r\n"},
        {"station", "-ERR"},
        {"station nonsense", "-ERR"},
        {"rs232", "+OK RS232 115200 8N1 hardware\r\n"},
        {"rs232 9600 7E2 xonoff;", "+OK\r\n"},
        {"rs232", "+OK RS232 9600 7E2 xonoff\r\n"},
        {"rs232 9600 7E2 sometimes", "-ERR"},
        {"pinq", "+OK Off 10 5 0x9E8B33\r\n"},
        {"pinq on 20 8 0x9E8B00", "+OK\r\n"},
        {"Pinq", "+OK On 20 8 0x9E8B00\r\n"},
        {"pinq off", "+OK\r\n"},
        {"pinq", "+OK Off 20 8 0x9E8B00\r\n"},
        {"pinq On 30 6 0x9E8B33;", "+OK\r\n"},
        {"Pinq", "+OK On 30 6 0x9E8B33\r\n"},
        {"pinq on", "-ERR"},
    });
}

TEST_F(ConfigCommandsTest, BindingsAreListedByAddressAndByNameAndReplacedBySameNameOrPort)
{
    Run({
        {"bind", "+OK\r\n"},
        {"Bind 00:11:22:33:44:55 1000", "+OK\r\n"},
        {"bind printer 2000;", "+OK\r\n"},
        {"Bind scanner 3000", "+OK\r\n"},
        {"bind", "0||00:11:22:33:44:55|1000\r\n1|printer||2000\r\n2|scanner||3000\r\n+OK\r\n"},
        {"Bind printer 2100", "+OK\r\n"},  // same name: moved to the new port
        {"Bind label 3000", "+OK\r\n"},    // same port: the old binding goes
        {"Rele 1000", "+OK\r\n"},
        {"Rele 1000", "-ERR"},
        {"Bind", "0|printer||2100\r\n1|label||3000\r\n+OK\r\n"},
        {"bind a|b 4000", "-ERR"},
        {"bind lonely", "-ERR"},
    });
}

TEST_F(ConfigCommandsTest, ServerTableKeepsEachEntrysIndexAndTheHostLineEndsIt)
{
    Run({
        {"serv", "+OK 192.168.0.100:5000\r\n"},
        {"serv 10.0.0.5:4001;", "+OK\r\n"},
        {"Serv 192.168.0.2:4001 00:0B:24:12:34:56", "+OK\r\n"},
        {"Serv 192.168.0.3:4002 Phone;", "+OK\r\n"},
        {"Serv 192.168.0.4:4003 Tablet", "+OK\r\n"},
        {"DelServ 00:0B:24:12:34:56", "+OK\r\n"},
        {"Serv", "1|Phone||192.168.0.3:4002\r\n2|Tablet||192.168.0.4:4003\r\n+OK 10.0.0.5:4001\r\n"},
        {"Serv 192.168.0.9:4009 Laptop", "+OK\r\n"},  // takes the free index 0
        {"Serv 192.168.0.8:4008 Phone", "+OK\r\n"},   // same name: replaced under its index
        {"serv",
         "0|Laptop||192.168.0.9:4009\r\n1|Phone||192.168.0.8:4008\r\n2|Tablet||192.168.0.4:4003\r\n"
         "+OK 10.0.0.5:4001\r\n"},
        {"serv nonsense", "-ERR"},
        {"DelServ Nobody", "-ERR"},
    });
}

TEST_F(ConfigCommandsTest, RoutesAreAddedOnceAndAKindChangeEmptiesTheTable)
{
    const std::string a = "00:11:22:33:44:55", b = "66:77:88:99:AA:BB", c = "00:0B:24:12:34:56";
    Run({
        {"route", "+OK\r\n"},
        {"route multi;", "+OK\r\n"},
        {"route manual;", "+OK\r\n"},
        {"route add " + a + " " + b + " " + c + ";", "+OK\r\n"},
        {"route add " + a + " " + b + " " + c + ";", "+OK\r\n"},
        {"route add " + c + " " + a, "+OK\r\n"},
        {"route", a + " > " + b + "\r\n" + a + " > " + c + "\r\n" + c + " > " + a + "\r\n+OK\r\n"},
        {"route add " + a, "-ERR"},
        {"route add " + a + " nowhere", "-ERR"},
        {"route ptp", "+OK\r\n"},
        {"route", "+OK\r\n"},
    });
}

}  // namespace
}  // namespace quarn::sim
