#pragma once
// The control connection as the command channel sees it: a byte stream that can be
// written, waited on with a time-out in whole seconds, read, and closed. The TCP
// implementation is used by the programs; tests may script byte arrival exactly.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarn {

enum class WaitResult { Readable, TimedOut, Failed };

class Connection {
public:
    virtual ~Connection() = default;

    // Sends every byte; false when the connection failed.
    virtual bool SendAll(std::string_view bytes) = 0;
    // Waits until bytes (or the peer's close) can be read. seconds < 0 waits without limit.
    virtual WaitResult WaitReadable(int seconds) = 0;
    // Reads at most capacity bytes of what is pending into buffer and returns their count;
    // 0 when the peer has closed or the read failed. Does not block after WaitReadable
    // said Readable.
    virtual std::size_t Receive(char* buffer, std::size_t capacity) = 0;
    // True once the peer has closed its side; pending bytes are not consumed.
    virtual bool PeerClosed() = 0;
    virtual void Close() = 0;
};

}  // namespace quarn
