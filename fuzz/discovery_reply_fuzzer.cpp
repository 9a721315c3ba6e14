// Feeds arbitrary datagrams to the discovery reply parser. The result's texts are read
// whole and checked against the rules they must keep, so the optimiser cannot drop the
// parse and a wrong formatting shows as a crash.
#include "net/discovery.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckSixBytes(const std::string& text)
{
    if (!text.empty() && text.size() != 17) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto record = quarn::ParseDiscoveryReply(data, size);
    if (!record) return 0;
    const std::string* texts[] = {&record->friendlyName, &record->modelCode,  &record->serialNumber, &record->ipAddress,
                                  &record->controlPort,  &record->macAddress, &record->productName,  &record->bdAddress};
    std::size_t total = 0;
    for (const std::string* text : texts) {
        for (const char c : *text) total += static_cast<unsigned char>(c);
        if (text->find('\0') != std::string::npos) std::abort();  // texts end at the first zero byte
        if (text->size() > 255) std::abort();                     // no value is longer than its length byte
    }
    CheckSixBytes(record->macAddress);
    CheckSixBytes(record->bdAddress);
    if (record->ipAddress.size() > 15 || record->controlPort.size() > 5) std::abort();
    volatile std::size_t sink = total;
    (void)sink;
    return 0;
}
