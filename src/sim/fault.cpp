/*
 * Named constructors for Fault, each starting from a default Fault (kind kReply, no delay, no
 * count limit) and setting only the fields its kind uses.
 */
#include "sim/fault.h"

namespace quarn::sim {

Fault Fault::Delay(Ms delay)
{
    Fault f;
    f.delay = delay;
    return f;
}

Fault Fault::Split(std::vector<std::size_t> offsets, Ms gap)
{
    Fault f;
    f.splitAt = std::move(offsets);
    // One gap serves every cut because the last entry repeats; offsets {2, 5} with 10ms give
    // pieces at 0, 10 and 20 ms.
    f.gaps = {gap};
    return f;
}

Fault Fault::NoReply()
{
    Fault f;
    f.kind = Kind::kNoReply;
    return f;
}

Fault Fault::Close(std::size_t afterBytes)
{
    Fault f;
    f.kind = Kind::kClose;
    f.closeAfterBytes = afterBytes;
    return f;
}

Fault Fault::Reset(std::size_t afterBytes)
{
    // Reset is a close with the RST flag set, so closeAfterBytes works the same way.
    Fault f = Close(afterBytes);
    f.reset = true;
    return f;
}

Fault Fault::Stale(std::string bytes, Ms after)
{
    Fault f;
    f.staleBytes = std::move(bytes);
    f.staleAfter = after;
    return f;
}

Fault Fault::Garbage(std::size_t size)
{
    Fault f;
    f.kind = Kind::kGarbage;
    f.garbageSize = size;
    return f;
}

Fault Fault::Oversized(std::size_t size, std::string ending)
{
    Fault f;
    f.kind = Kind::kOversized;
    f.oversizedSize = size;
    f.oversizedEnding = std::move(ending);
    return f;
}

Fault Fault::Answer(std::string bytes)
{
    Fault f;
    f.kind = Kind::kAnswer;
    f.answer = std::move(bytes);
    return f;
}

}  // namespace quarn::sim
