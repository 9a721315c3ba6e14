/*
 * Runs the login on a control connection. ReadGreeting discards the device's opening read, and
 * SendCredentials sends the user name, then the password, through the channel as single-read
 * commands. DoLogin chains the two without time limits.
 */
#include "net/login.h"

namespace quarn {

GreetingOutcome ReadGreeting(Connection& connection, int limitSeconds)
{
    char greeting[kLargestGreeting];
    if (connection.WaitReadable(limitSeconds < 0 ? -1 : limitSeconds) != WaitResult::Readable) return GreetingOutcome::NoGreeting;
    // A zero-byte receive after the wait said Readable means the peer closed or the read failed.
    return connection.Receive(greeting, sizeof greeting) > 0 ? GreetingOutcome::Received : GreetingOutcome::Closed;
}

LoginOutcome SendCredentials(CommandChannel& channel, const std::string& user, const std::string& password, int limitSeconds)
{
    const CommandChannel::SendOptions userOptions{{}, limitSeconds};
    const std::string userReply = channel.SendCommand("User " + user + "\r\n", 0, userOptions);
    // With no answer to the user line, the password is never sent.
    if (userReply.empty()) return LoginOutcome::NoAnswerToUser;
    // The password goes out whatever the first answer said; both are judged together.
    const CommandChannel::SendOptions passOptions{kMaskedPassLine, limitSeconds};
    const std::string passReply = channel.SendCommand("Pass " + password + "\r\n", 0, passOptions);
    if (passReply.empty()) return LoginOutcome::NoAnswerToPass;

    // Both trimmed replies must match exactly; any other text, an error line included, gives
    // Refused.
    const bool accepted =
        TrimmedReply(userReply) == "+OK Password required" && TrimmedReply(passReply) == "+OK User Authenticated";
    return accepted ? LoginOutcome::Accepted : LoginOutcome::Refused;
}

LoginOutcome DoLogin(CommandChannel& channel, const std::string& user, const std::string& password)
{
    Connection* connection = channel.GetConnection();
    if (!connection) return LoginOutcome::NoAnswerToUser;
    // Whatever the greeting outcome is, the credentials are sent next.
    ReadGreeting(*connection);
    return SendCredentials(channel, user, password);
}

}  // namespace quarn
