#pragma once
// ScriptedPlatform: the platform of the dialog tests. It realises dialogs in MemoryViews,
// keeps a virtual clock with window timers, queues posted messages, records every message
// box, file dialog and popup menu, and answers them from an ordered script of
// expectations. Whatever comes that the script does not expect next fails the test with
// what came and what was expected, and is answered with Cancel; expectations that never
// came fail the test in VerifyAllMet (also called by the destructor).
//
// Modal runs: RunModal takes the next expectation, which must be ExpectModal for the
// dialog's template. It realises the dialog in a fresh MemoryView, attaches it, calls
// ResetEnd and OnInitDialog (true: the focus goes to the first control that takes it),
// shows the window and hands dialog and view to the expectation's act, which drives the
// view like a person until the dialog has ended. A dialog that ends in OnInitDialog is
// never shown, and act is not called. When act returns and the dialog has not ended, the
// test fails and the run ends with Cancel. Then OnDestroy runs, the view is detached and
// the dialog's timers and queued messages are dropped, as the window is gone.
//
// Posted messages are handled only by RunPosted(), in posting order; a modal run does not
// handle them by itself (its act may call RunPosted() to let the modal loop run). Timers
// fire only in Advance(). Views are owned by the platform and stay alive (detached) until
// it is destroyed, so that a handler may destroy the page it runs in.
//
// The platform must outlive nothing: destroy it after the dialogs it served (declare it
// first). Its destructor does not touch dialogs.

#include "ui/dialog.h"
#include "ui/memory_view.h"
#include "ui/platform.h"
#include "ui/template.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn::testing {

class ScriptedPlatform : public ui::Platform {
public:
    using TemplateSource = std::function<const ui::DialogTemplate*(int templateId)>;
    using ModalAct = std::function<void(ui::Dialog&, ui::MemoryView&)>;

    // Templates come from the program's table unless a test adds its own (AddTemplate).
    explicit ScriptedPlatform(TemplateSource templates = &ui::FindTemplate);
    ~ScriptedPlatform() override;
    ScriptedPlatform(const ScriptedPlatform&) = delete;
    ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

    // A template of the test itself; it takes precedence over the template source.
    void AddTemplate(ui::DialogTemplate dialogTemplate);

    // ----- the script -------------------------------------------------------------------
    // A message box by string id, answered with answer (a button the box has).
    ScriptedPlatform& ExpectMessage(int stringId, int answer = ui::kIdOk);
    // A message box with a text built by the caller.
    ScriptedPlatform& ExpectMessageText(std::string text, int answer = ui::kIdOk);
    // A modal run of the dialog of templateId, driven by act.
    ScriptedPlatform& ExpectModal(int templateId, ModalAct act);
    // A file open or save dialog, answered with the path (nothing: cancelled).
    ScriptedPlatform& ExpectFile(std::optional<std::string> path);
    // A popup menu, answered with the chosen command (0: dismissed).
    ScriptedPlatform& ExpectPopupMenu(int chosenCommand);
    // Fails the test for every expectation that never came, and forgets them.
    void VerifyAllMet();

    // What an action must raise, for ExpectDuring.
    struct Raised {
        enum class Kind { Message, MessageText, Modal, File } kind;
        int number = 0;  // string id or template id
        std::string text;
        int answer = ui::kIdOk;
        ModalAct act;
        std::optional<std::string> path;
    };
    static Raised Message(int stringId, int answer = ui::kIdOk) { return {Raised::Kind::Message, stringId, {}, answer, {}, {}}; }
    static Raised MessageText(std::string text, int answer = ui::kIdOk)
    {
        return {Raised::Kind::MessageText, 0, std::move(text), answer, {}, {}};
    }
    static Raised Modal(int templateId, ModalAct act) { return {Raised::Kind::Modal, templateId, {}, 0, std::move(act), {}}; }
    static Raised File(std::optional<std::string> path) { return {Raised::Kind::File, 0, {}, 0, {}, std::move(path)}; }
    // One step of a test in one statement: act must raise exactly the dialogs given, in
    // order; anything else, or any of them that never came, fails the test under the
    // step's description. The script must be empty when the step begins.
    void ExpectDuring(const std::string& description, std::vector<Raised> raised, const std::function<void()>& act);
    std::size_t PendingExpectations() const { return script_.size(); }

    // ----- what happened ----------------------------------------------------------------
    struct MessageRecord {
        int stringId = 0;  // 0 for a built text
        std::string text;  // the text shown (a string id's text in the platform's language)
        ui::MessageButtons buttons = ui::MessageButtons::Ok;
        int answer = 0;
        ui::Dialog* owner = nullptr;
        std::string caption;  // "" for the program's
        ui::MessageIcon icon = ui::MessageIcon::Default;
    };
    const std::vector<MessageRecord>& Messages() const { return messages_; }
    // The template ids of the modal runs asked for, in order (also unexpected ones).
    const std::vector<int>& ModalRuns() const { return modalRuns_; }
    const std::vector<ui::FileDialogRequest>& FileRequests() const { return fileRequests_; }
    struct MenuRecord {
        std::vector<ui::MenuItem> items;
        int x = 0, y = 0;
        int chosen = 0;
    };
    const std::vector<MenuRecord>& Menus() const { return menus_; }

    // ----- views ------------------------------------------------------------------------
    // Realises a dialog without a modal run (the main window of a test): view, ResetEnd,
    // OnInitDialog, shown. The view stays until Close or the platform's end.
    ui::MemoryView& Open(ui::Dialog& dialog);
    // Destroys a dialog realised by Open: OnDestroy, view detached, timers and queued
    // messages dropped.
    void Close(ui::Dialog& dialog);
    // The view a dialog is realised in now; std::logic_error when it has none.
    ui::MemoryView& ViewOf(const ui::Dialog& dialog) const;
    bool IsRealised(const ui::Dialog& dialog) const { return live_.count(&dialog) != 0; }
    // Where CreateModeless placed a page: its parent and the host control id.
    std::pair<ui::Dialog*, int> HostOf(const ui::Dialog& dialog) const;

    // ----- posted messages --------------------------------------------------------------
    // Handles queued messages in posting order, also those posted meanwhile, until the
    // queue is empty; fails the test and drops the rest after limit messages. Returns the
    // count handled.
    int RunPosted(int limit = 10000);
    std::size_t PostedCount() const { return posted_.size(); }

    // ----- time -------------------------------------------------------------------------
    // Lets time pass: every timer fires at each of its periods that ends within the time,
    // all timers in time order (calling the dialog's OnTimer). A timer that fell due
    // during a frozen sleep fires once, at once, and then keeps its period: Advance(0)
    // after the sleeping handler delivers it. Timer periods below 10 ms count as 10 ms.
    void Advance(std::chrono::milliseconds duration);
    void Advance(int milliseconds) { Advance(std::chrono::milliseconds(milliseconds)); }
    bool TimerRunning(const ui::Dialog& dialog, int timerId) const;
    int TimerPeriod(const ui::Dialog& dialog, int timerId) const;  // 0 when not running
    const std::vector<std::chrono::milliseconds>& Sleeps() const { return sleeps_; }

    // ----- desktop ----------------------------------------------------------------------
    void SetLanguage(Language language) { language_ = language; }
    void SetViewerResult(bool opens) { viewerOpens_ = opens; }
    const std::vector<std::string>& ViewedFiles() const { return viewedFiles_; }
    int BeepCount() const { return beeps_; }
    Connection* WatchedConnection() const { return watched_; }
    // The device closes the watched connection: calls the watch's callback once. False
    // when nothing is watched.
    bool SimulatePeerClosed();

    // ----- Platform ---------------------------------------------------------------------
    Language GetLanguage() const override { return language_; }
    int MessageBox(ui::Dialog* owner, int stringId, ui::MessageButtons buttons = ui::MessageButtons::Ok) override;
    using ui::Platform::MessageBoxText;
    int MessageBoxText(ui::Dialog* owner, std::string_view text, const ui::MessageBoxLook& look) override;
    int RunModal(ui::Dialog& dialog, ui::Dialog* owner) override;
    void CreateModeless(ui::Dialog& dialog, ui::Dialog& parent, int hostId) override;
    void DestroyModeless(ui::Dialog& dialog) override;
    std::optional<std::string> ChooseFile(ui::Dialog* owner, const ui::FileDialogRequest& request) override;
    bool OpenWithViewer(const std::string& path) override;
    void Beep() override { ++beeps_; }
    int TrackPopupMenu(ui::Dialog& owner, const std::vector<ui::MenuItem>& items, int x, int y) override;
    void PostMessage(ui::Dialog& target, int message, const ui::NotifyInfo& info = {}) override;
    void SetTimer(ui::Dialog& target, int timerId, int milliseconds) override;
    void KillTimer(ui::Dialog& target, int timerId) override;
    std::chrono::milliseconds Now() const override { return now_; }
    void FrozenSleep(std::chrono::milliseconds duration) override;
    void WatchConnection(Connection* connection, std::function<void()> onPeerClosed) override;

private:
    enum class Kind { Message, MessageText, Modal, File, PopupMenu };
    struct Expectation {
        Kind kind;
        int number = 0;  // string id, template id or chosen command
        std::string text;
        int answer = 0;
        ModalAct act;
        std::optional<std::string> path;
        std::string during;  // the description of the step that expects it
    };
    struct Timer {
        int period = 0;
        std::chrono::milliseconds due{0};
        unsigned long order = 0;  // ties fire in the order the timers were set
    };
    struct Posted {
        ui::Dialog* target;
        int message;
        ui::NotifyInfo info;
    };

    std::string Describe(const Expectation& expectation) const;
    // " during \"<step>\"" while ExpectDuring runs its act, else "".
    std::string StepName() const;
    // Takes the next expectation when it matches what came (kind, number or text);
    // otherwise fails the test with what came and what is expected, and takes nothing.
    std::optional<Expectation> Take(Kind kind, int number, std::string_view text, const std::string& what);
    int AnswerMessage(ui::Dialog* owner, int stringId, std::string text, const ui::MessageBoxLook& look);
    const ui::DialogTemplate* TemplateFor(int templateId) const;
    ui::MemoryView& Realise(ui::Dialog& dialog);
    // OnDestroy of the dialog and of the pages inside it, then their views are detached
    // and their timers and queued messages dropped.
    void Destroy(ui::Dialog& dialog);
    void FocusFirstControl(ui::MemoryView& view) const;

    TemplateSource templates_;
    std::map<int, ui::DialogTemplate> ownTemplates_;
    std::deque<Expectation> script_;
    std::string step_;

    std::vector<MessageRecord> messages_;
    std::vector<int> modalRuns_;
    std::vector<ui::FileDialogRequest> fileRequests_;
    std::vector<MenuRecord> menus_;

    std::map<const ui::Dialog*, ui::MemoryView*> live_;
    std::vector<std::pair<ui::Dialog*, std::pair<ui::Dialog*, int>>> hosts_;  // page, (parent, host id)
    std::vector<std::unique_ptr<ui::MemoryView>> views_;

    std::deque<Posted> posted_;
    std::map<std::pair<ui::Dialog*, int>, Timer> timers_;
    unsigned long timerOrder_ = 0;
    std::chrono::milliseconds now_{0};
    std::vector<std::chrono::milliseconds> sleeps_;

    Language language_ = Language::English;
    bool viewerOpens_ = true;
    std::vector<std::string> viewedFiles_;
    int beeps_ = 0;
    Connection* watched_ = nullptr;
    std::function<void()> onPeerClosed_;
};

}  // namespace quarn::testing
