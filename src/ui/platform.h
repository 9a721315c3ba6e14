#pragma once
// Everything a dialog's behaviour needs from the desktop that blocks on a person or on
// time: message boxes, modal runs, file dialogs, the desktop viewer, beeps, posted
// messages, timers, the clock, the frozen sleep, and watching the control connection.
// QtPlatform realises it on Qt; ScriptedPlatform answers from a test's script.

#include "res/string_table.h"
#include "ui/view.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {
class Connection;
}

namespace quarn::ui {

class Dialog;

// Results of dialogs and message boxes.
enum DialogResult { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

enum class MessageButtons { Ok, YesNo, OkCancel };
// The sign a message box shows: Default is a warning, or a question mark for Yes/No.
enum class MessageIcon { Default, Exclamation, Question, Information };

// How a message box with a built text looks: its buttons, its caption ("" for the
// program's) and its sign.
struct MessageBoxLook {
    MessageButtons buttons = MessageButtons::Ok;
    std::string caption;
    MessageIcon icon = MessageIcon::Default;
};

// Window messages that are posted to dialogs.
enum WindowMessage {
    kWmClose = 0x0010,
    kWmNotify = 0x004E,  // carries a NotifyInfo
    kWmUser = 0x0400,
};

struct FileDialogRequest {
    bool save = false;
    std::string filter;            // e.g. "Velmo-Quarn Configuration (*.qcf)|*.qcf||"
    std::string defaultExtension;  // e.g. "qcf"
    std::string initialName;
};

struct MenuItem {
    int commandId = 0;
    std::string text;
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual Language GetLanguage() const = 0;
    std::string String(int id) const { return LoadString(id, GetLanguage()); }

    // Message boxes: by string id, or a text built by the caller. Return a DialogResult.
    virtual int MessageBox(Dialog* owner, int stringId, MessageButtons buttons = MessageButtons::Ok) = 0;
    int MessageBoxText(Dialog* owner, std::string_view text, MessageButtons buttons = MessageButtons::Ok)
    {
        return MessageBoxText(owner, text, MessageBoxLook{buttons, {}, MessageIcon::Default});
    }
    virtual int MessageBoxText(Dialog* owner, std::string_view text, const MessageBoxLook& look) = 0;

    // Creates the dialog's view from its template, initialises it and runs it until
    // EndDialog; returns the result given to EndDialog.
    virtual int RunModal(Dialog& dialog, Dialog* owner) = 0;
    // Creates a modeless dialog: a page inside control hostId of parent (hostId 0: a
    // separate window owned by parent). DestroyModeless removes it again.
    virtual void CreateModeless(Dialog& dialog, Dialog& parent, int hostId) = 0;
    virtual void DestroyModeless(Dialog& dialog) = 0;

    // The chosen path, or nothing when the person cancelled.
    virtual std::optional<std::string> ChooseFile(Dialog* owner, const FileDialogRequest& request) = 0;
    virtual bool OpenWithViewer(const std::string& path) = 0;
    virtual void Beep() = 0;
    // Shows a popup menu at screen position (x, y); the chosen command id, or 0.
    virtual int TrackPopupMenu(Dialog& owner, const std::vector<MenuItem>& items, int x, int y) = 0;

    // Posted messages are handled after the current handler returns, in posting order.
    virtual void PostMessage(Dialog& target, int message, const NotifyInfo& info = {}) = 0;
    virtual void SetTimer(Dialog& target, int timerId, int milliseconds) = 0;
    virtual void KillTimer(Dialog& target, int timerId) = 0;

    // Milliseconds since the program started (the run-time library's clock).
    virtual std::chrono::milliseconds Now() const = 0;
    // Blocks the behaviour for the given time; the window keeps painting (and its
    // animations moving) but takes no input.
    virtual void FrozenSleep(std::chrono::milliseconds duration) = 0;

    // Lets the windows repaint during a long frozen sequence (a backup, a restore) without
    // handling input, posted messages or timers.
    virtual void KeepPainting() {}

    // Calls onPeerClosed once when the device closes the connection; bytes that are
    // still unread stay for the next command. A null connection stops the watch.
    virtual void WatchConnection(Connection* connection, std::function<void()> onPeerClosed) = 0;
};

}  // namespace quarn::ui
