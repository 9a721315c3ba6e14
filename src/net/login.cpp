#include "net/login.h"

namespace quarn {

namespace {

// One read of the greeting, waiting without limit; neither echoed nor checked. What else
// came stays for the next command's drain.
void ReadGreeting(Connection& connection)
{
    char greeting[kLargestGreeting];
    if (connection.WaitReadable(-1) == WaitResult::Readable) connection.Receive(greeting, sizeof greeting);
}

}  // namespace

LoginOutcome DoLogin(CommandChannel& channel, const std::string& user, const std::string& password)
{
    Connection* connection = channel.GetConnection();
    if (!connection) return LoginOutcome::NoAnswerToUser;
    ReadGreeting(*connection);

    const std::string userReply = channel.SendCommand("User " + user + "\r\n", 0);
    if (userReply.empty()) return LoginOutcome::NoAnswerToUser;
    // The password goes out whatever the first answer said; both are judged together.
    const std::string passReply = channel.SendCommand("Pass " + password + "\r\n", 0);
    if (passReply.empty()) return LoginOutcome::NoAnswerToPass;

    const bool accepted =
        TrimmedReply(userReply) == "+OK Password required" && TrimmedReply(passReply) == "+OK User Authenticated";
    return accepted ? LoginOutcome::Accepted : LoginOutcome::Refused;
}

}  // namespace quarn
