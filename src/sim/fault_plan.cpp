/*
 * Turns a command's Reply and an optional Fault into timed output pieces, and keeps the faults the
 * tests set. PlanReply is the entry point: FaultyPieces chooses the bytes (normal, replaced, or
 * cut short for a close), SplitPieces spreads them over time, and any stale piece is appended
 * last. FaultBook holds one rule per device and word and hands them out through Take, which counts
 * down limited rules.
 */
#include "sim/fault_plan.h"

#include <algorithm>
#include <array>

namespace quarn::sim {
namespace {

using Ms = std::chrono::milliseconds;

Ms GapBefore(const Fault& fault, std::size_t piece)
{
    if (fault.gaps.empty()) return Ms{0};
    // Indexes past the end reuse the last gap; gaps {5ms, 20ms} give pauses of 5, 20, 20 and so
    // on.
    return fault.gaps[std::min(piece, fault.gaps.size() - 1)];
}

std::vector<TimedPiece> SplitPieces(const std::string& text, const Fault& fault)
{
    std::vector<TimedPiece> pieces;
    // An empty text yields no pieces; for a closing reply, FaultyPieces adds the empty piece.
    if (text.empty()) return pieces;
    Ms at = fault.delay;
    std::size_t start = 0;
    for (std::size_t offset : fault.splitAt) {
        // Offsets that do not increase or that reach the end are skipped, so no piece is empty;
        // with 10 bytes and splitAt {4, 4, 12}, the pieces are 4 and 6 bytes.
        if (offset <= start || offset >= text.size()) continue;
        pieces.push_back({at, text.substr(start, offset - start)});
        at += GapBefore(fault, pieces.size() - 1);
        start = offset;
    }
    pieces.push_back({at, text.substr(start)});
    return pieces;
}

std::string ReplyText(const Reply& reply, const Fault& fault)
{
    switch (fault.kind) {
    case Fault::Kind::kGarbage: return GarbageBytes(fault.garbageSize);
    case Fault::Kind::kOversized: return OversizedText(fault.oversizedSize, fault.oversizedEnding);
    case Fault::Kind::kAnswer: return fault.answer;
    default: return reply.text;
    }
}

std::vector<TimedPiece> FaultyPieces(const Reply& reply, const Fault& fault)
{
    if (fault.kind == Fault::Kind::kNoReply) return {};
    if (fault.kind == Fault::Kind::kClose) {
        // A close sends at most closeAfterBytes of the real reply as one piece at fault.delay,
        // with no split or replacement; the piece carries the close and, for Reset, the reset.
        return {
            {fault.delay, reply.text.substr(0, std::min(fault.closeAfterBytes, reply.text.size())), true, false, fault.reset}};
    }
    std::vector<TimedPiece> pieces = SplitPieces(ReplyText(reply, fault), fault);
    // A reply that closes the connection keeps doing so under other faults, on its last piece so
    // the close follows all bytes.
    if (reply.closeAfter) {
        if (pieces.empty()) pieces.push_back({fault.delay, ""});
        pieces.back().close = true;
    }
    return pieces;
}

}  // namespace

std::vector<TimedPiece> PlanReply(const Reply& reply, const Fault* fault)
{
    if (fault == nullptr) {
        // Without a fault, an empty reply that does not close schedules nothing.
        if (reply.text.empty() && !reply.closeAfter) return {};
        return {{Ms{0}, reply.text, reply.closeAfter}};
    }
    std::vector<TimedPiece> pieces = FaultyPieces(reply, *fault);
    if (!fault->staleBytes.empty()) {
        // The stale piece is timed from when the last reply piece is due; with no pieces, it is
        // timed from the delay.
        Ms replyEnd = pieces.empty() ? fault->delay : pieces.back().at;
        pieces.push_back({replyEnd + fault->staleAfter, fault->staleBytes, false, true});
    }
    return pieces;
}

std::string GarbageBytes(std::size_t size)
{
    static constexpr std::array<unsigned char, 16> kNoise = {0x00, 0xFF, 0xFE, 0x80, 0x00, 0x01, 0x7F, 0xC0,
                                                             0x0D, 0xFF, 0x00, 0x1B, 0x9B, 0xEF, 0x0A, 0xBF};
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(kNoise[i % kNoise.size()]);
    return bytes;
}

std::string OversizedText(std::size_t size, std::string_view ending)
{
    static constexpr std::string_view kLine = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
    // With no room beyond the ending, only the ending is returned, so the result can exceed size:
    // size 3 with "+OK\r\n" gives 5 bytes.
    if (size <= ending.size()) return std::string(ending);
    std::string text;
    text.reserve(size);
    while (text.size() + ending.size() < size) {
        // The last copy of the 64-byte line is cut so text plus ending is exactly size; size 70
        // with a 5-byte ending takes 64 bytes, then 1, then the ending.
        text += kLine.substr(0, size - ending.size() - text.size());
    }
    text += ending;
    return text;
}

void FaultBook::Set(int device, std::string word, Fault fault)
{
    auto existing =
        std::find_if(rules_.begin(), rules_.end(), [&](const Rule& r) { return r.device == device && r.word == word; });
    // A new rule for the same device and word replaces the old one; a count of zero only removes
    // it.
    if (existing != rules_.end()) rules_.erase(existing);
    if (fault.count == 0) return;
    rules_.push_back({device, std::move(word), std::move(fault)});
}

std::vector<FaultBook::Rule>::iterator FaultBook::Find(int device, std::string_view word)
{
    auto match = [&](int d, std::string_view w) {
        return std::find_if(rules_.begin(), rules_.end(), [&](const Rule& r) { return r.device == d && r.word == w; });
    };
    std::vector<std::string_view> words = {word};
    // Lookup order is the exact word on this device, then on all devices, then the empty word (any
    // command) on each; the greeting never falls back to the empty word.
    if (word != kGreetingWord) words.push_back("");
    for (std::string_view w : words) {
        for (int d : {device, kAllDevices}) {
            if (auto it = match(d, w); it != rules_.end()) return it;
        }
    }
    return rules_.end();
}

std::optional<Fault> FaultBook::Take(int device, std::string_view word)
{
    auto rule = Find(device, word);
    if (rule == rules_.end()) return std::nullopt;
    Fault fault = rule->fault;
    // Negative counts never run out; a positive count removes the rule when it reaches zero, after
    // this use's copy is taken.
    if (rule->fault.count > 0 && --rule->fault.count == 0) rules_.erase(rule);
    return fault;
}

}  // namespace quarn::sim
