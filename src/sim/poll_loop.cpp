/*
 * Runs the simulator's engine: one thread polls a wake descriptor, the broadcast and per-device
 * UDP discovery sockets, each device's TCP control listener and every open control session, and
 * serves them under the engine mutex. Each round rebuilds the poll set, polls without the lock
 * using a timeout set by the earliest scheduled session output or listener reopening, then handles
 * events, reopens listeners, pumps sessions and drops finished ones. Received lines are logged and
 * kept with any password masked, dispatched to the command table, and their replies shaped by any
 * fault taken for the command word. A reply can make a device refuse connections, which closes its
 * listener until a deadline.
 */
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "sim/discovery_reply.h"
#include "sim/sim_engine.h"

namespace quarn::sim {
namespace {

// Scheduled on every accepted connection, shaped by any fault taken for the greeting word.
constexpr const char* kGreeting = "Welcome to Velmo-Dask\r\n";

// The line as the simulator keeps and logs it: a password never stays in its memory or
// reaches its log, whether it was right or not.
std::string WithoutPassword(const std::string& line)
{
    // Only a line whose first blank is at index 4 can be a password line: "Pass secret" and "PASS
    // a b" both keep their first five characters and become "Pass ********" and "PASS ********";
    // "passw x" is left as it is.
    const std::size_t blank = line.find(' ');
    if (blank != 4) return line;
    std::string word = line.substr(0, 4);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "pass" ? line.substr(0, 5) + "********" : line;
}

}  // namespace

void Simulator::Engine::Run()
{
    for (;;) {
        // Minus one makes poll wait with no limit when nothing is scheduled.
        int timeoutMs = -1;
        {
            std::lock_guard lock(mutex);
            // stopping_ is read under the mutex, before and after each poll, so a stop seen in
            // either place ends the thread.
            if (stopping_) return;
            CollectPollSet();
            timeoutMs = PollTimeoutMs(Clock::now());
        }
        // An interrupted poll just starts the next round; any other failure ends the loop after a
        // message.
        if (::poll(pollSet_.data(), pollSet_.size(), timeoutMs) < 0 && errno != EINTR) {
            std::cerr << "quarn-sim: poll failed: " << std::strerror(errno) << '\n';
            return;
        }
        std::lock_guard lock(mutex);
        if (stopping_) return;
        const Clock::time_point now = Clock::now();
        // Events first, so lines read now get their replies scheduled; Pump afterwards sends
        // whatever is due in the same round.
        HandleEvents(now);
        ReopenListeners(now);
        for (auto& session : sessions) session->Pump(now);
        // Removed only after Pump, so a session finished by what it just sent goes this round.
        std::erase_if(sessions, [](const auto& session) { return session->Finished(); });
    }
}

// pollSet_ and targets_ are rebuilt together so that entry i of one describes entry i of the
// other; HandleEvents relies on that pairing.
void Simulator::Engine::CollectPollSet()
{
    pollSet_.clear();
    targets_.clear();
    auto add = [this](int fd, short events, Target target) {
        pollSet_.push_back({fd, events, 0});
        targets_.push_back(target);
    };
    add(wakeRead_.get(), POLLIN, {Target::Kind::kWake});
    add(broadcast_.get(), POLLIN, {Target::Kind::kBroadcast});
    for (int i = 0; i < static_cast<int>(devices.size()); ++i) {
        add(At(i).udp.get(), POLLIN, {Target::Kind::kDeviceUdp, i});
        // A device refusing connections has no valid listener, so it has no entry until
        // ReopenListeners opens it again.
        if (At(i).listener.valid()) add(At(i).listener.get(), POLLIN, {Target::Kind::kListener, i});
    }
    for (auto& session : sessions) {
        // POLLOUT is asked for only while the session has output waiting, as a writable socket
        // would otherwise end every poll at once.
        const short events = session->WantsWrite() ? POLLIN | POLLOUT : POLLIN;
        add(session->fd(), events, {Target::Kind::kSession, session->device(), session.get()});
    }
}

// Earliest of the sessions' next due times and the listener reopening deadlines; e.g. a piece due
// in 2.3 ms gives a timeout of 3 ms.
int Simulator::Engine::PollTimeoutMs(Clock::time_point now) const
{
    std::optional<Clock::time_point> next;
    for (const auto& session : sessions) {
        const std::optional<Clock::time_point> due = session->NextDue();
        if (due && (!next || *due < *next)) next = due;
    }
    for (const auto& [device, due] : listenAgainAt) {
        if (!next || due < *next) next = due;
    }
    if (!next) return -1;
    // A deadline already passed means poll only checks and returns at once.
    if (*next <= now) return 0;
    // Rounded up, so that the loop does not wake up just before the piece is due.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*next - now).count());
}

void Simulator::Engine::HandleEvents(Clock::time_point now)
{
    for (std::size_t i = 0; i < pollSet_.size(); ++i) {
        if (pollSet_[i].revents == 0) continue;
        const Target& target = targets_[i];
        switch (target.kind) {
        case Target::Kind::kWake: DrainWake(); break;
        case Target::Kind::kBroadcast: ServeDiscovery(broadcast_.get(), kAllDevices); break;
        case Target::Kind::kDeviceUdp: ServeDiscovery(At(target.device).udp.get(), target.device); break;
        case Target::Kind::kListener: AcceptConnections(target.device, now); break;
        case Target::Kind::kSession:
            // Hang-ups and errors go to ServeLines as well as input; an entry with only POLLOUT is
            // left to Pump.
            if (pollSet_[i].revents & (POLLIN | POLLHUP | POLLERR)) ServeLines(*target.session, now);
            break;
        }
    }
}

// Reads every waiting datagram; a discovery request from loopback is answered by `device`,
// or by every device when it came in on the broadcast socket.
void Simulator::Engine::ServeDiscovery(int fd, int device)
{
    // A datagram longer than 2048 bytes is cut to the buffer size by recvfrom.
    uint8_t buffer[2048];
    for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        // Any error other than EINTR, such as no datagram left waiting, ends the read.
        if (got < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Datagrams from outside loopback or that are not discovery requests are dropped without
        // an answer.
        if (from.sin_family != AF_INET || !IsLoopback(from.sin_addr)) continue;
        if (!IsDiscoveryRequest(buffer, static_cast<std::size_t>(got))) continue;
        if (device != kAllDevices) {
            AnswerDiscovery(device, from);
            continue;
        }
        // On the broadcast socket every device answers, each from its own socket.
        for (int i = 0; i < static_cast<int>(devices.size()); ++i) AnswerDiscovery(i, from);
    }
}

// Sent from the device's own socket, so the requester sees the device's address.
void Simulator::Engine::AnswerDiscovery(int device, const sockaddr_in& requester)
{
    Device& target = At(device);
    Log(device, "discovery request from " + ToString(requester.sin_addr) + ":" + std::to_string(ntohs(requester.sin_port)));
    const std::vector<uint8_t> reply = BuildDiscoveryReply(target.state.config);
    ::sendto(target.udp.get(), reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&requester), sizeof requester);
}

void Simulator::Engine::AcceptConnections(int device, Clock::time_point now)
{
    for (;;) {
        // Accepts until accept4 fails; each new socket is non-blocking and closed on exec.
        UniqueFd fd(::accept4(At(device).listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        auto session = std::make_unique<ControlSession>(std::move(fd), device, nextSessionId_++);
        const std::optional<Fault> fault = faults.Take(device, kGreetingWord);
        // The greeting is due at once, so Pump sends it in the same round.
        session->Schedule(PlanReply(kGreeting, fault ? &*fault : nullptr), now);
        sessions.push_back(std::move(session));
    }
}

void Simulator::Engine::ServeLines(ControlSession& session, Clock::time_point now)
{
    for (const std::string& line : session.ReadLines()) {
        // Once a session is closing, e.g. after a close fault on an earlier line, its remaining
        // lines are neither logged nor answered.
        if (session.Closing()) break;
        const std::string kept = WithoutPassword(line);
        Log(session.device(), "< " + kept);
        Keep(At(session.device()), kept);
        // The raw line is dispatched; only the masked copy is logged and kept.
        Respond(session, line, now);
    }
}

void Simulator::Engine::Respond(ControlSession& session, const std::string& line, Clock::time_point now)
{
    if (line.empty()) return;  // nothing to do, nothing to say
    DeviceState& device = At(session.device()).state;
    const Reply reply = commands.Dispatch(device, session.state(), line);
    // The fault is looked up by the command word of the line, after the reply is built, so a fault
    // changes only how the reply is sent.
    const std::optional<Fault> fault = faults.Take(session.device(), CommandWord(line));
    session.Schedule(PlanReply(reply, fault ? &*fault : nullptr), now);
    // The refusal starts after this session's reply is scheduled, so the session already open
    // still gets its answer.
    if (reply.refuseConnectionsFor.count() > 0) {
        RefuseConnections(session.device(), reply.refuseConnectionsFor, now);
    }
}

// A restarting device: connection attempts are refused (the listener is closed) until
// the pause is over; its state stays as it was.
void Simulator::Engine::RefuseConnections(int device, std::chrono::milliseconds pause, Clock::time_point now)
{
    At(device).listener.Reset();
    // A second refusal replaces the earlier deadline rather than adding to it.
    listenAgainAt[device] = now + pause;
}

void Simulator::Engine::ReopenListeners(Clock::time_point now)
{
    for (auto due = listenAgainAt.begin(); due != listenAgainAt.end();) {
        if (due->second > now) {
            ++due;
            continue;
        }
        Device& device = At(due->first);
        try {
            // Opens on the device's own address and port again; only a successful open removes the
            // deadline.
            device.listener = ListenTcp(*ParseIpv4(device.state.config.ipAddress), device.state.config.controlPort);
            due = listenAgainAt.erase(due);
        } catch (const std::runtime_error&) {
            due->second = now + std::chrono::milliseconds(100);  // the port is busy: try again
            ++due;
        }
    }
}

void Simulator::Engine::Log(int device, const std::string& text)
{
    if (!options.logCommands) return;
    // std::endl flushes every line, so the log keeps up with a process that stops.
    std::ostream& out = options.logStream != nullptr ? *options.logStream : std::cerr;
    out << "[device " << device << " " << At(device).state.config.ipAddress << "] " << text << std::endl;
}

void Simulator::Engine::Keep(Device& device, std::string line)
{
    device.receivedBytes += line.size();
    device.received.push_back(std::move(line));
    // Drops the oldest lines until both the line count and the byte total are within their limits;
    // a single line longer than keptBytes is itself dropped, leaving the list empty with a total
    // of 0.
    while (!device.received.empty() && (device.received.size() > options.keptLines || device.receivedBytes > options.keptBytes)) {
        device.receivedBytes -= device.received.front().size();
        device.received.pop_front();
    }
}

void Simulator::Engine::DrainWake()
{
    char buffer[64];
    // Reads until read returns 0 or fails, so one wake-up leaves nothing readable behind.
    while (::read(wakeRead_.get(), buffer, sizeof buffer) > 0) {}
}

}  // namespace quarn::sim
