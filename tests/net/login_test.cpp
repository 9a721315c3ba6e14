#include "net/login.h"
#include "support/scripted_connection.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using namespace quarn::testing;

struct LoginCase {
    const char* what;
    std::string greeting;        // bytes waiting when the login starts
    std::deque<Step> userSteps;  // what follows "User "
    std::deque<Step> passSteps;  // what follows "Pass "
    LoginOutcome expected;
};

class LoginTable : public ::testing::TestWithParam<LoginCase> {};

TEST_P(LoginTable, Outcome)
{
    const LoginCase& c = GetParam();
    Console console;
    CommandChannel channel(console);
    auto owned = std::make_unique<ScriptedConnection>();
    ScriptedConnection& connection = *owned;
    connection.pending = c.greeting;
    connection.reactions = {c.userSteps, c.passSteps};
    channel.SetConnection(std::move(owned));

    EXPECT_EQ(DoLogin(channel, "admin", "secret"), c.expected);
    ASSERT_GE(connection.sent.size(), 1u);
    EXPECT_EQ(connection.sent[0], "User admin\r\n");
    if (c.expected != LoginOutcome::NoAnswerToUser) {
        // The password goes out whatever the first answer said.
        ASSERT_EQ(connection.sent.size(), 2u);
        EXPECT_EQ(connection.sent[1], "Pass secret\r\n");
    }
}

const std::string kGreeting = "Welcome to Velmo-Dask\r\n";

INSTANTIATE_TEST_SUITE_P(
    Replies, LoginTable,
    ::testing::Values(
        LoginCase{"right",
                  kGreeting,
                  {Bytes("+OK Password required\r\n")},
                  {Bytes("+OK User Authenticated\r\n")},
                  LoginOutcome::Accepted},
        LoginCase{"wrong password",
                  kGreeting,
                  {Bytes("+OK Password required\r\n")},
                  {Bytes("-ERR Authentication failed\r\n")},
                  LoginOutcome::Refused},
        LoginCase{"first reply with a greeting tail before it",
                  kGreeting,
                  {Bytes("Dask\r\n+OK Password required\r\n")},
                  {Bytes("+OK User Authenticated\r\n")},
                  LoginOutcome::Refused},
        LoginCase{"first reply refused, second accepted",
                  kGreeting,
                  {Bytes("-ERR\r\n")},
                  {Bytes("+OK User Authenticated\r\n")},
                  LoginOutcome::Refused},
        LoginCase{"reply without line end loses two characters",
                  kGreeting,
                  {Bytes("+OK Password required")},
                  {Bytes("+OK User Authenticated\r\n")},
                  LoginOutcome::Refused},
        LoginCase{"no answer to User", kGreeting, {PeerCloses()}, {}, LoginOutcome::NoAnswerToUser},
        LoginCase{
            "no answer to Pass", kGreeting, {Bytes("+OK Password required\r\n")}, {PeerCloses()}, LoginOutcome::NoAnswerToPass}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Login, GreetingTailIsDrainedAndEchoedButTheGreetingIsNot)
{
    Console console;
    CommandChannel channel(console);
    auto owned = std::make_unique<ScriptedConnection>();
    // The greeting read takes at most 100 bytes; the rest is echoed by the next drain.
    owned->pending = std::string(100, 'g') + "TAIL\r\n";
    owned->reactions = {{Bytes("+OK Password required\r\n")}, {Bytes("+OK User Authenticated\r\n")}};
    channel.SetConnection(std::move(owned));

    EXPECT_EQ(DoLogin(channel, "admin", ""), LoginOutcome::Accepted);
    EXPECT_EQ(console.Text(), "TAIL\r\nUser admin\r\n+OK Password required\r\nPass \r\n+OK User Authenticated\r\n");
}

}  // namespace
}  // namespace quarn
