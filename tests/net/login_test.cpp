/*
 * Drives DoLogin, ReadGreeting and SendCredentials against a ScriptedConnection owned by a
 * CommandChannel, and checks both what is sent and the outcome. The connection starts with
 * greeting bytes in pending and holds one list of reactions per command sent: the first for
 * "User", the second for "Pass". Each test keeps a reference to the connection after handing it to
 * the channel, so it can read sent, waits and the console echo. The cases establish that the first
 * answer must be exactly the expected line, that the password is sent whenever the first answer
 * came, and that the console shows the password masked.
 */
#include "net/login.h"
#include "support/scripted_connection.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using namespace quarn::testing;

// One row of the parameterised table below; its what text also becomes the generated test name.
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
    // The reference stays usable after the move because the channel now owns this same object for
    // the rest of the test.
    ScriptedConnection& connection = *owned;
    connection.pending = c.greeting;
    connection.reactions = {c.userSteps, c.passSteps};
    channel.SetConnection(std::move(owned));

    EXPECT_EQ(DoLogin(channel, "admin", "secret"), c.expected);
    // Index 0 must be the User line in every row; the Pass line is checked only when the device
    // answered User.
    ASSERT_GE(connection.sent.size(), 1u);
    EXPECT_EQ(connection.sent[0], "User admin\r\n");
    if (c.expected != LoginOutcome::NoAnswerToUser) {
        // The password goes out whatever the first answer said.
        ASSERT_EQ(connection.sent.size(), 2u);
        EXPECT_EQ(connection.sent[1], "Pass secret\r\n");
    }
}

const std::string kGreeting = "Welcome to Velmo-Dask\r\n";

// Only an exact "+OK Password required" followed by "+OK User Authenticated" counts as Accepted.
// Leftover greeting bytes in front of the first answer, a refused first answer, or a first answer
// without CR LF all end as Refused, even when the second answer is right.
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
        // Parameter names may hold only letters, digits and underscores, so every other character
        // becomes '_'; for example, "wrong password" becomes "wrong_password". The cast to
        // unsigned char keeps isalnum defined for bytes above 127.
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

    // With 100 'g' bytes taken as the greeting, the drain before "User" finds "TAIL\r\n" and
    // echoes it first; the greeting bytes themselves never reach the console.
    EXPECT_EQ(DoLogin(channel, "admin", ""), LoginOutcome::Accepted);
    EXPECT_EQ(console.Text(), "TAIL\r\nUser admin\r\n+OK Password required\r\nPass ********\r\n+OK User Authenticated\r\n");
}

TEST(Login, ThePasswordGoesToTheDeviceAndAsAsterisksToTheConsole)
{
    // An ordinary, an empty and a 40-character password all go to the device unchanged, while the
    // console shows "Pass ********" in each case, so the echo reveals nothing of the password's
    // length.
    for (const std::string& password : {std::string("s3cret"), std::string(), std::string(40, 'p')}) {
        Console console;
        CommandChannel channel(console);
        auto owned = std::make_unique<ScriptedConnection>();
        ScriptedConnection& connection = *owned;
        owned->pending = kGreeting;
        owned->reactions = {{Bytes("+OK Password required\r\n")}, {Bytes("+OK User Authenticated\r\n")}};
        channel.SetConnection(std::move(owned));

        EXPECT_EQ(DoLogin(channel, "admin", password), LoginOutcome::Accepted);
        EXPECT_EQ(connection.sent.at(1), "Pass " + password + "\r\n");
        EXPECT_EQ(console.Text(), "User admin\r\n+OK Password required\r\nPass ********\r\n+OK User Authenticated\r\n");
    }
}

TEST(Login, BoundedReadsWaitAtMostTheLimit)
{
    struct Case {
        const char* what;
        std::string greeting;
        std::deque<std::deque<Step>> reactions;
        GreetingOutcome greetingOutcome;
        LoginOutcome outcome;
    };
    // The first row leaves pending empty, so the greeting read runs out its limit and reports
    // NoGreeting; SendCredentials is then skipped.
    const Case cases[] = {
        {"a device that never speaks", "", {}, GreetingOutcome::NoGreeting, LoginOutcome::NoAnswerToUser},
        {"no answer to User", kGreeting, {{Quiet()}}, GreetingOutcome::Received, LoginOutcome::NoAnswerToUser},
        {"no answer to Pass",
         kGreeting,
         {{Bytes("+OK Password required\r\n")}, {Quiet()}},
         GreetingOutcome::Received,
         LoginOutcome::NoAnswerToPass},
        {"answered",
         kGreeting,
         {{Bytes("+OK Password required\r\n")}, {Bytes("+OK User Authenticated\r\n")}},
         GreetingOutcome::Received,
         LoginOutcome::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Console console;
        CommandChannel channel(console);
        auto owned = std::make_unique<ScriptedConnection>();
        ScriptedConnection& connection = *owned;
        owned->pending = c.greeting;
        owned->reactions = c.reactions;
        channel.SetConnection(std::move(owned));

        EXPECT_EQ(ReadGreeting(connection, 7), c.greetingOutcome);
        // The greeting read is the first wait recorded and must use the limit of 7 passed in.
        EXPECT_EQ(connection.waits.at(0), 7);
        if (c.greetingOutcome != GreetingOutcome::Received) continue;
        // After index 0, the waits alternate: 1 and 3 are the drains before User and Pass (0),
        // while 2 and 4 are the waits for their answers (7). When the device falls silent fewer
        // waits are recorded, and the loop checks only those.
        EXPECT_EQ(SendCredentials(channel, "admin", "secret", 7), c.outcome);
        // Each command's drain polls without waiting; each reply waits at most the limit.
        for (std::size_t i = 1; i < connection.waits.size(); ++i) EXPECT_EQ(connection.waits[i], i % 2 ? 0 : 7) << i;
    }

    // A connection already marked closed is told apart from one that stays silent: ReadGreeting
    // reports Closed, not NoGreeting.
    ScriptedConnection closed;
    closed.closed = true;
    EXPECT_EQ(ReadGreeting(closed, 7), GreetingOutcome::Closed);
}

}  // namespace
}  // namespace quarn
