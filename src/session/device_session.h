#pragma once
// What the pages and dialogs may ask of the connected device and of the window that
// holds the connection. The main window implements it; tests put a scripted one in its
// place.

#include "net/discovery.h"

#include <chrono>
#include <string>
#include <string_view>

namespace quarn {

class CommandChannel;

namespace ui {
class Dialog;
}

class DeviceSession {
public:
    virtual ~DeviceSession() = default;

    // The one command/reply transaction (time-out in whole seconds; 0 waits without limit).
    virtual std::string SendCommand(std::string_view command, int timeout) = 0;
    // Whether the device's command list names an optional command.
    virtual bool SupportsCommand(std::string_view name) const = 0;
    // Appends a notice of the program's own to the console.
    virtual void AppendLog(std::string_view text) = 0;
    // The channel itself, for the sequences that run many transactions (backup, restore).
    virtual CommandChannel& Channel() = 0;

    // Major × 256 + minor of the device firmware; 0x100 until it has been read.
    virtual int FirmwareVersion() const = 0;
    virtual void SetFirmwareVersion(int version) = 0;

    // What the device reported of itself when it was found.
    virtual DeviceRecord Device() const = 0;

    // Counts the connections: it rises whenever a new connection replaces the old one, so
    // a dialog that read its table over one connection can tell that it changed.
    virtual unsigned ConnectionGeneration() const = 0;

    // Posts one of the private messages (WM_APP_...) to the main window.
    virtual void PostToMainWindow(int message) = 0;
    // The main window, as the owner of the windows a page opens.
    virtual ui::Dialog& MainWindow() = 0;
    // Runs the discovery dialog again, as the operator may from the first page.
    virtual void RunDiscoveryDialog() = 0;
    // Shows the progress of a long sequence in the window title; "" removes it.
    virtual void SetTitleProgress(std::string progress) = 0;

    // Closes and deletes the connection.
    virtual void CloseConnection() = 0;
    // Makes a new connection object in place of the old one; false when none can be made.
    virtual bool CreateConnection() = 0;
    // Connects the connection object to the device's address and control port, giving up
    // after limit; false on failure.
    virtual bool ConnectToDevice(std::chrono::milliseconds limit) = 0;
};

}  // namespace quarn
