#pragma once
// QtPlatform: the desktop services of the dialogs on Qt. It needs a QApplication.
//
// - Modal runs: the dialog's QtView is made from its template, attached, initialised
//   (OnInitDialog) and shown application-modal; a local event loop runs until the dialog
//   has ended. The platform looks at Dialog::Ended after every call into a dialog (a
//   notification, a key, a posted message, a timer, the connection watch) and leaves the
//   loops of the dialogs that ended. Then OnDestroy, the modeless dialogs made inside
//   it are destroyed, and the view goes.
// - Modeless dialogs: pages inside a control of their parent (a tab control's page area
//   is placed as the tab control places its pages) or windows of their own, shown when
//   made. A modeless dialog goes with DestroyModeless, or with the end of the modal run
//   of its parent.
// - Posted messages are delivered in posting order after the running handler returns,
//   and only to the window they were posted to: a dialog whose view went since (or that
//   had none) does not get them. Timers belong to the dialog's window in the same way and
//   stop when it goes.
// - The frozen sleep runs a local event loop that takes no user input: windows repaint
//   and the wait animation turns, but no dialog hears of anything (posted messages,
//   timers and the connection watch wait until it is over). KeepPainting does the same
//   for what is pending at the moment, for a long sequence that calls it now and then.

#include "qt/qt_view.h"
#include "ui/dialog.h"
#include "ui/platform.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QEventLoop;

namespace quarn::qt {

// Finds the template of a dialog by its id; null when there is none.
using TemplateLookup = std::function<const ui::DialogTemplate*(int templateId)>;

class QtPlatform final : public ui::Platform {
public:
    // The program's templates (FindTemplate).
    explicit QtPlatform(Language language);
    QtPlatform(Language language, TemplateLookup lookup);
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // --- Platform ------------------------------------------------------------------------
    Language GetLanguage() const override { return language_; }
    int MessageBox(ui::Dialog* owner, int stringId, ui::MessageButtons buttons = ui::MessageButtons::Ok) override;
    using ui::Platform::MessageBoxText;
    int MessageBoxText(ui::Dialog* owner, std::string_view text, const ui::MessageBoxLook& look) override;
    int RunModal(ui::Dialog& dialog, ui::Dialog* owner) override;
    void CreateModeless(ui::Dialog& dialog, ui::Dialog& parent, int hostId) override;
    void DestroyModeless(ui::Dialog& dialog) override;
    std::optional<std::string> ChooseFile(ui::Dialog* owner, const ui::FileDialogRequest& request) override;
    bool OpenWithViewer(const std::string& path) override;
    void Beep() override;
    int TrackPopupMenu(ui::Dialog& owner, const std::vector<ui::MenuItem>& items, int x, int y) override;
    void PostMessage(ui::Dialog& target, int message, const ui::NotifyInfo& info = {}) override;
    void SetTimer(ui::Dialog& target, int timerId, int milliseconds) override;
    void KillTimer(ui::Dialog& target, int timerId) override;
    std::chrono::milliseconds Now() const override;
    void FrozenSleep(std::chrono::milliseconds duration) override;
    void KeepPainting() override;
    void WatchConnection(Connection* connection, std::function<void()> onPeerClosed) override;

    // --- Qt side -------------------------------------------------------------------------
    // The view of a dialog that this platform shows; null otherwise.
    static QtView* ViewOf(const ui::Dialog& dialog);
    // True while a frozen sleep runs.
    bool Frozen() const { return frozen_ > 0; }
    // Leaves the modal loops of the dialogs that have ended (called after every call into
    // a dialog; a test may call it too).
    void CheckEnded();

    // The caption of every message box.
    static QString MessageCaption();
    // A filter of the reference toolkit's file dialogs ("Text (*.txt)|*.txt|All (*.*)|*.*||") as Qt
    // name filters ("Text (*.txt)", "All (*)").
    static QStringList NameFilters(std::string_view filter);

private:
    std::optional<QString> RunFileDialog(ui::Dialog* owner, const ui::FileDialogRequest& request, const QString& directory,
                                         std::string_view wildcard);

    class Receiver;
    struct ModalRun {
        ui::Dialog* dialog;
        QEventLoop* loop;
    };
    struct Modeless {
        ui::Dialog* dialog;
        ui::Dialog* parent;
        std::unique_ptr<QtView> view;
    };
    struct Delivery {
        bool timer = false;  // a timer's tick rather than a posted message
        ui::Dialog* target = nullptr;
        unsigned long long window = 0;  // the window it was meant for
        int message = 0;                // or the timer id
        ui::NotifyInfo info;
    };

    void Attach(ui::Dialog& dialog, QtView& view);
    void Detach(ui::Dialog& dialog, QtView& view);
    void Dispose(std::unique_ptr<QtView> view);
    void DestroyChildren(const ui::Dialog& parent);
    void DestroyEntry(std::size_t index);
    QWidget* OwnerWindow(const ui::Dialog* owner) const;
    bool Delivers(const Delivery& delivery) const;
    void Deliver(const Delivery& delivery);
    void PostDelivery(const Delivery& delivery);
    void FlushGraveyard();
    // Runs the event loop inside run without letting anything reach a dialog.
    void RunFrozen(const std::function<void()>& run);
    void WatchTick();

    Language language_;
    TemplateLookup lookup_;
    std::unique_ptr<Receiver> receiver_;
    std::vector<ModalRun> modalRuns_;
    std::vector<Modeless> modeless_;
    std::vector<std::unique_ptr<QtView>> graveyard_;
    // The window each dialog shows now: a number that no later window takes again.
    std::map<const ui::Dialog*, unsigned long long> windows_;
    unsigned long long nextWindow_ = 1;
    std::map<std::pair<const ui::Dialog*, int>, std::unique_ptr<QTimer>> timers_;
    int frozen_ = 0;
    bool checking_ = false;
    std::vector<Delivery> deferred_;  // held back by the frozen sleep, in order
    QTimer watchTimer_;
    Connection* watched_ = nullptr;
    std::function<void()> onPeerClosed_;
};

}  // namespace quarn::qt
