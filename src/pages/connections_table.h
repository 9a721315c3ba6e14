#pragma once
// The device's Bluetooth serial connections as the Connections page shows them: the rows
// of a "List" reply and the signal image of each row.

#include "net/reply.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// Image indices of the Connections list (its image list holds four pictures).
enum SignalImage {
    kSignalGreen = 0,
    kSignalYellow = 1,
    kSignalRed = 2,
    kSignalBlank = 3,
    kNoSignalImage = 4  // past the four pictures: no image is drawn
};

// Firmware before 2.1 reports no link quality worth showing.
inline constexpr int kFirstFirmwareWithSignal = 21;

// The decimal value of a text as the C library's atoi reads it (leading blanks, a sign,
// digits; 0 when there are none), held within the range of int.
int DecimalValue(std::string_view text);

// The firmware number of a "Ver" reply: the first and third characters after its first
// eight, read as one decimal number ("+OK Ver 2.2.1" gives 22). 0 when the reply is too
// short to hold both characters before its line end.
int FirmwareNumberOfVer(std::string_view verReply);

// The image of a connection: red for a signal below -8 or a quality of at most 200,
// yellow for a quality below 215, else green; none at all for firmware before 2.1.
int SignalImageFor(int firmwareNumber, std::string_view quality, std::string_view signal);

// One row of the list: the texts of columns 1 to 7 (idx, dev, port, address, name, Tx,
// Rx) and the image of column 0.
struct ConnectionRow {
    std::array<std::string, 7> columns;
    int image = kNoSignalImage;

    const std::string& Index() const { return columns[0]; }
    const std::string& Address() const { return columns[3]; }
};

// The rows of a "List" reply: one line of nine "|"-separated fields per connection, a
// closing "+OK" line. A row whose line has no line end is not read (end says so); rows
// past kMostListRows are counted in dropped.
struct ConnectionsTable {
    std::vector<ConnectionRow> rows;
    LineWalkEnd end = LineWalkEnd::Complete;
    std::size_t dropped = 0;
};
ConnectionsTable ReadConnections(std::string_view listReply, int firmwareNumber);

// The row whose idx and address are both these, or -1.
int FindConnection(const std::vector<ConnectionRow>& rows, std::string_view index, std::string_view address);

}  // namespace quarn
