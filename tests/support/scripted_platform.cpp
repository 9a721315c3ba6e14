/*
 * Implements a ui::Platform for dialog tests. Each message box, file dialog, popup menu and modal
 * run is matched against the front of the script_ deque through Take, recorded, and answered
 * either from the matched expectation or with a fallback. Realise and Destroy keep three
 * containers in step: live_ maps each dialog to its view, hosts_ maps each page to its parent and
 * host control, and views_ owns the views. Posted messages wait in posted_ until RunPosted. Timers
 * in timers_ fire only while Advance moves now_ forward.
 */
#include "scripted_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace quarn::testing {
namespace {

// Names the button set for failure texts; "?" covers a value outside the three handled cases.
const char* ButtonsName(ui::MessageButtons buttons)
{
    switch (buttons) {
    case ui::MessageButtons::Ok: return "OK";
    case ui::MessageButtons::YesNo: return "Yes/No";
    case ui::MessageButtons::OkCancel: return "OK/Cancel";
    }
    return "?";
}

// True only when answer is the id of a button the set shows. For example, kIdCancel against YesNo
// gives false, so AnswerMessage can flag an answer no user could give.
bool HasButton(ui::MessageButtons buttons, int answer)
{
    switch (buttons) {
    case ui::MessageButtons::Ok: return answer == ui::kIdOk;
    case ui::MessageButtons::YesNo: return answer == ui::kIdYes || answer == ui::kIdNo;
    case ui::MessageButtons::OkCancel: return answer == ui::kIdOk || answer == ui::kIdCancel;
    }
    return false;
}

// Adds double quotes around the text without escaping anything, for failure texts.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// templates_ may be empty; TemplateFor then finds only the templates added with AddTemplate.
ScriptedPlatform::ScriptedPlatform(TemplateSource templates) : templates_(std::move(templates)) {}

// Leftover expectations fail the test here, so a script that ran short is reported even without an
// explicit VerifyAllMet call.
ScriptedPlatform::~ScriptedPlatform() { VerifyAllMet(); }

void ScriptedPlatform::AddTemplate(ui::DialogTemplate dialogTemplate)
{
    // The id is taken out before the template is moved into the map. A repeated id replaces the
    // earlier template.
    const int id = dialogTemplate.id;
    ownTemplates_[id] = std::move(dialogTemplate);
}

const ui::DialogTemplate* ScriptedPlatform::TemplateFor(int templateId) const
{
    // A test's own template wins over the source. With neither, the result is nullptr, which
    // Realise turns into a logic_error and the failure texts simply leave out.
    const auto own = ownTemplates_.find(templateId);
    if (own != ownTemplates_.end()) return &own->second;
    return templates_ ? templates_(templateId) : nullptr;
}

// ---------------------------------------------------------------------------------------
// The script

ScriptedPlatform& ScriptedPlatform::ExpectMessage(int stringId, int answer)
{
    // Each Expect call appends at the back, so expectations are matched in call order; returning
    // *this lets the calls chain.
    script_.push_back(Expectation{Kind::Message, stringId, {}, answer, {}, {}, {}});
    return *this;
}

ScriptedPlatform& ScriptedPlatform::ExpectMessageText(std::string text, int answer)
{
    // Number 0 here mirrors the string id 0 that AnswerMessage uses for a built text; Take
    // compares only the text for this kind.
    script_.push_back(Expectation{Kind::MessageText, 0, std::move(text), answer, {}, {}, {}});
    return *this;
}

ScriptedPlatform& ScriptedPlatform::ExpectModal(int templateId, ModalAct act)
{
    script_.push_back(Expectation{Kind::Modal, templateId, {}, 0, std::move(act), {}, {}});
    return *this;
}

ScriptedPlatform& ScriptedPlatform::ExpectFile(std::optional<std::string> path)
{
    // A nullopt path scripts a cancelled file dialog.
    script_.push_back(Expectation{Kind::File, 0, {}, 0, {}, std::move(path), {}});
    return *this;
}

ScriptedPlatform& ScriptedPlatform::ExpectPopupMenu(int chosenCommand)
{
    // The chosen command goes into number, but Take does not compare number for popup menus, so
    // any menu matches; TrackPopupMenu checks the choice afterwards.
    script_.push_back(Expectation{Kind::PopupMenu, chosenCommand, {}, 0, {}, {}, {}});
    return *this;
}

void ScriptedPlatform::VerifyAllMet()
{
    // Each leftover gets its own failure, front first, and is popped so a second call (for example
    // from the destructor) does not report it again.
    while (!script_.empty()) {
        ADD_FAILURE() << "ScriptedPlatform: expected " << Describe(script_.front()) << ", which never came";
        script_.pop_front();
    }
}

void ScriptedPlatform::ExpectDuring(const std::string& description, std::vector<Raised> raised, const std::function<void()>& act)
{
    // Leftovers are reported but not removed; they stay ahead of this step's expectations, so the
    // step's first dialog is compared against them.
    if (!script_.empty()) ADD_FAILURE() << "ScriptedPlatform: \"" << description << "\" begins with expectations left over";
    for (Raised& one : raised) {
        // Starts value-initialised and copies each field from Raised. Raised has no popup-menu
        // kind, so this path never scripts a menu.
        Expectation expectation{};
        switch (one.kind) {
        case Raised::Kind::Message: expectation.kind = Kind::Message; break;
        case Raised::Kind::MessageText: expectation.kind = Kind::MessageText; break;
        case Raised::Kind::Modal: expectation.kind = Kind::Modal; break;
        case Raised::Kind::File: expectation.kind = Kind::File; break;
        }
        expectation.number = one.number;
        expectation.text = std::move(one.text);
        expectation.answer = one.answer;
        expectation.act = std::move(one.act);
        expectation.path = std::move(one.path);
        // Tagging each expectation with the step lets the cleanup loop below remove only this
        // step's unmet ones.
        expectation.during = description;
        script_.push_back(std::move(expectation));
    }
    // Counted before act so the failure text can say how many message boxes the step raised.
    const std::size_t messagesBefore = messages_.size();
    // step_ is set only while act runs, so failures raised by Take during act name the step.
    step_ = description;
    act();
    step_.clear();
    // Matching only pops from the front, so this step's unmet expectations sit there in order;
    // each gets one failure and is dropped.
    while (!script_.empty() && script_.front().during == description) {
        ADD_FAILURE() << "ScriptedPlatform: \"" << description << "\" expected " << Describe(script_.front())
                      << ", which never came (" << messages_.size() - messagesBefore << " message boxes came)";
        script_.pop_front();
    }
}

// Empty outside ExpectDuring, so failure texts then carry no step name.
std::string ScriptedPlatform::StepName() const { return step_.empty() ? std::string() : " during \"" + step_ + "\""; }

std::string ScriptedPlatform::Describe(const Expectation& expectation) const
{
    switch (expectation.kind) {
    case Kind::Message:
        // Loads the string in the platform's current language, so the failure shows the text the
        // box would have shown.
        return "message box " + std::to_string(expectation.number) + " " + Quoted(LoadString(expectation.number, language_));
    case Kind::MessageText: return "message box " + Quoted(expectation.text);
    case Kind::Modal: {
        std::string text = "modal dialog " + std::to_string(expectation.number);
        // If no template is found, the description keeps only the id.
        if (const ui::DialogTemplate* found = TemplateFor(expectation.number)) {
            text += " " + Quoted(found->caption.In(language_));
        }
        return text;
    }
    case Kind::File: return "file dialog";
    case Kind::PopupMenu: return "popup menu (choosing " + std::to_string(expectation.number) + ")";
    }
    return "?";
}

std::optional<ScriptedPlatform::Expectation> ScriptedPlatform::Take(Kind kind, int number, std::string_view text,
                                                                    const std::string& what)
{
    // With an empty script the caller gets nullopt and answers with its own fallback.
    if (script_.empty()) {
        ADD_FAILURE() << "ScriptedPlatform: unexpected " << what << StepName() << "; the script expects nothing more";
        return std::nullopt;
    }
    const Expectation& next = script_.front();
    bool matches = next.kind == kind;
    // The number is compared only for Message and Modal, and the text only for MessageText; File
    // and PopupMenu match on kind alone. For example, ExpectMessage(5) followed by MessageBox with
    // id 7 fails and leaves the expectation in place for the next call.
    if (matches && (kind == Kind::Message || kind == Kind::Modal)) matches = next.number == number;
    if (matches && kind == Kind::MessageText) matches = next.text == text;
    if (!matches) {
        ADD_FAILURE() << "ScriptedPlatform: unexpected " << what << StepName() << "; the script expects " << Describe(next)
                      << " next";
        return std::nullopt;
    }
    // Moved out before popping, since the act and path travel with it.
    Expectation taken = std::move(script_.front());
    script_.pop_front();
    return taken;
}

// ---------------------------------------------------------------------------------------
// Message boxes, file dialogs, menus

int ScriptedPlatform::MessageBox(ui::Dialog* owner, int stringId, ui::MessageButtons buttons)
{
    // The look carries only the buttons; caption and icon stay default.
    return AnswerMessage(owner, stringId, LoadString(stringId, language_), ui::MessageBoxLook{buttons, {}, {}});
}

int ScriptedPlatform::MessageBoxText(ui::Dialog* owner, std::string_view text, const ui::MessageBoxLook& look)
{
    return AnswerMessage(owner, 0, std::string(text), look);
}

int ScriptedPlatform::AnswerMessage(ui::Dialog* owner, int stringId, std::string text, const ui::MessageBoxLook& look)
{
    const ui::MessageButtons buttons = look.buttons;
    // A string id of 0 makes even a MessageBox call match as a built text.
    const Kind kind = stringId != 0 ? Kind::Message : Kind::MessageText;
    std::string what = "message box ";
    if (stringId != 0) what += std::to_string(stringId) + " ";
    what += Quoted(text) + " (" + ButtonsName(buttons) + ")";
    const std::optional<Expectation> expected = Take(kind, stringId, text, what);
    // Cancel is the fallback when nothing matched, even for an OK-only box.
    int answer = ui::kIdCancel;
    if (expected) {
        answer = expected->answer;
        // After this failure the script's answer is still returned, so the code under test sees it
        // anyway.
        if (!HasButton(buttons, answer)) {
            ADD_FAILURE() << "ScriptedPlatform: the script answers " << answer << " to " << what << ", which has no such button";
        }
    }
    // Recorded whether or not it matched, together with the answer actually returned.
    messages_.push_back(MessageRecord{stringId, std::move(text), buttons, answer, owner, look.caption, look.icon});
    return answer;
}

std::optional<std::string> ScriptedPlatform::ChooseFile(ui::Dialog*, const ui::FileDialogRequest& request)
{
    // Recorded before matching, so FileRequests also lists unexpected dialogs.
    fileRequests_.push_back(request);
    const std::string what = std::string(request.save ? "save" : "open") + " file dialog " + Quoted(request.filter);
    const std::optional<Expectation> expected = Take(Kind::File, 0, {}, what);
    // An unmatched call returns nullopt, which reads as cancelled.
    return expected ? expected->path : std::nullopt;
}

int ScriptedPlatform::TrackPopupMenu(ui::Dialog&, const std::vector<ui::MenuItem>& items, int x, int y)
{
    std::string what = "popup menu with";
    // Lists each item's command id and text, so a failure shows what was offered.
    for (const ui::MenuItem& item : items) what += " " + std::to_string(item.commandId) + " " + Quoted(item.text);
    const std::optional<Expectation> expected = Take(Kind::PopupMenu, 0, {}, what);
    int chosen = 0;
    if (expected) {
        chosen = expected->number;
        const bool offered =
            std::any_of(items.begin(), items.end(), [&](const ui::MenuItem& item) { return item.commandId == chosen; });
        // 0 means dismissed and passes without being offered. Any other choice missing from items
        // fails and falls back to 0: items 10 and 11 with 12 scripted return 0.
        if (chosen != 0 && !offered) {
            ADD_FAILURE() << "ScriptedPlatform: the script chooses command " << chosen << " from a " << what;
            chosen = 0;
        }
    }
    // Unmatched menus are recorded too, with the choice 0.
    menus_.push_back(MenuRecord{items, x, y, chosen});
    return chosen;
}

bool ScriptedPlatform::OpenWithViewer(const std::string& path)
{
    viewedFiles_.push_back(path);
    // The path is recorded whether the scripted result is success or not.
    return viewerOpens_;
}

// ---------------------------------------------------------------------------------------
// Dialogs

ui::MemoryView& ScriptedPlatform::Realise(ui::Dialog& dialog)
{
    // A dialog object may have only one view at a time; realising it a second time throws.
    if (live_.count(&dialog)) {
        throw std::logic_error("ScriptedPlatform: the dialog of template " + std::to_string(dialog.TemplateId()) +
                               " is already realised");
    }
    const ui::DialogTemplate* found = TemplateFor(dialog.TemplateId());
    if (!found) throw std::logic_error("ScriptedPlatform: no template " + std::to_string(dialog.TemplateId()));
    // views_ is never shrunk here, so a view reference handed out earlier stays valid after
    // Destroy.
    views_.push_back(std::make_unique<ui::MemoryView>(*found, language_));
    ui::MemoryView& view = *views_.back();
    live_[&dialog] = &view;
    dialog.AttachView(&view);
    return view;
}

void ScriptedPlatform::Destroy(ui::Dialog& dialog)
{
    // A dialog that is not live is ignored, which also makes a repeated Destroy of a page do
    // nothing.
    if (!live_.count(&dialog)) return;
    // OnDestroy runs while the view is still attached and before the pages inside are destroyed.
    dialog.OnDestroy();
    std::vector<ui::Dialog*> pages;
    // The pages are collected first because the recursive Destroy erases from hosts_, which would
    // invalidate a loop running over it.
    for (const auto& [page, host] : hosts_) {
        if (host.first == &dialog) pages.push_back(page);
    }
    for (ui::Dialog* page : pages) Destroy(*page);

    // The detached view stays in views_, so its listener is cleared before the dialog lets go of
    // it.
    live_.at(&dialog)->SetListener(nullptr);
    live_.erase(&dialog);
    hosts_.erase(std::remove_if(hosts_.begin(), hosts_.end(), [&](const auto& entry) { return entry.first == &dialog; }),
                 hosts_.end());
    dialog.AttachView(nullptr);
    // Messages queued for this dialog are dropped, so RunPosted will not deliver them to it.
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(), [&](const Posted& p) { return p.target == &dialog; }),
                  posted_.end());
    // erase returns the following iterator, so the loop steps forward only when nothing was
    // erased.
    for (auto timer = timers_.begin(); timer != timers_.end();) {
        timer = timer->first.first == &dialog ? timers_.erase(timer) : std::next(timer);
    }
}

void ScriptedPlatform::FocusFirstControl(ui::MemoryView& view) const
{
    for (const ui::ControlTemplate& control : view.Template().controls) {
        // Skips controls with id -1, kinds that take no focus and controls styled kNoTabStop. If
        // no enabled, visible control remains, the focus is left as it was.
        if (control.id == -1 || !ui::TakesFocus(control.kind) || (control.style & ui::kNoTabStop) != 0) continue;
        if (view.IsEnabled(control.id) && view.IsVisible(control.id)) {
            view.SetFocus(control.id);
            return;
        }
    }
}

int ScriptedPlatform::RunModal(ui::Dialog& dialog, ui::Dialog*)
{
    const int templateId = dialog.TemplateId();
    // Recorded before matching, so unexpected runs appear in ModalRuns too.
    modalRuns_.push_back(templateId);
    std::string what = "modal dialog " + std::to_string(templateId);
    if (const ui::DialogTemplate* found = TemplateFor(templateId)) what += " " + Quoted(found->caption.In(language_));
    std::optional<Expectation> expected = Take(Kind::Modal, templateId, {}, what);
    // An unmatched run never realises the dialog and returns Cancel without calling OnInitDialog.
    if (!expected) return ui::kIdCancel;
    // Realise would throw for a live dialog; checking first turns that case into a test failure
    // answered with Cancel, with the expectation already consumed.
    if (live_.count(&dialog)) {
        ADD_FAILURE() << "ScriptedPlatform: " << what << " runs while the same dialog object is already open";
        return ui::kIdCancel;
    }

    ui::MemoryView& view = Realise(dialog);
    try {
        // Reset before OnInitDialog so that Ended reflects only this run.
        dialog.ResetEnd();
        const bool defaultFocus = dialog.OnInitDialog();
        if (!dialog.Ended()) {
            if (defaultFocus) FocusFirstControl(view);
            view.ShowWindow(true);
            if (expected->act) expected->act(dialog, view);
            if (!dialog.Ended()) {
                ADD_FAILURE() << "ScriptedPlatform: the script's act for " << what
                              << " returned, but the dialog has not ended; it ends with Cancel";
                dialog.EndDialog(ui::kIdCancel);
            }
        }
        view.ShowWindow(false);
        Destroy(dialog);
    } catch (...) {
        Destroy(dialog);
        throw;
    }
    // Read after Destroy: the value EndDialog set, which is Cancel when the act left the dialog
    // open.
    return dialog.Result();
}

ui::MemoryView& ScriptedPlatform::Open(ui::Dialog& dialog)
{
    // No expectation is consumed. A dialog that ends in OnInitDialog stays realised but hidden
    // until Close.
    ui::MemoryView& view = Realise(dialog);
    dialog.ResetEnd();
    const bool defaultFocus = dialog.OnInitDialog();
    if (!dialog.Ended()) {
        if (defaultFocus) FocusFirstControl(view);
        view.ShowWindow(true);
    }
    return view;
}

void ScriptedPlatform::Close(ui::Dialog& dialog)
{
    // Hidden before it is detached. A dialog that is not live passes on to Destroy, which ignores
    // it.
    if (live_.count(&dialog)) live_.at(&dialog)->ShowWindow(false);
    Destroy(dialog);
}

void ScriptedPlatform::CreateModeless(ui::Dialog& dialog, ui::Dialog& parent, int hostId)
{
    // Host id 0 means no host control and skips the check. Otherwise the parent must have a view
    // that contains that control.
    if (hostId != 0 && (!parent.HasView() || !parent.GetView().HasControl(hostId))) {
        throw std::logic_error("ScriptedPlatform: page " + std::to_string(dialog.TemplateId()) + " is to be placed in control " +
                               std::to_string(hostId) + ", which its parent does not have");
    }
    Realise(dialog);
    // Recorded so that destroying the parent also destroys this page, and so that HostOf can find
    // it.
    hosts_.emplace_back(&dialog, std::make_pair(&parent, hostId));
    dialog.ResetEnd();
    // The return value is unused, so pages get no default focus here.
    dialog.OnInitDialog();  // the window stays hidden until its owner shows it
}

void ScriptedPlatform::DestroyModeless(ui::Dialog& dialog)
{
    if (live_.count(&dialog)) live_.at(&dialog)->ShowWindow(false);
    Destroy(dialog);
}

ui::MemoryView& ScriptedPlatform::ViewOf(const ui::Dialog& dialog) const
{
    const auto found = live_.find(&dialog);
    if (found == live_.end()) {
        throw std::logic_error("ScriptedPlatform: the dialog of template " + std::to_string(dialog.TemplateId()) +
                               " is not realised");
    }
    return *found->second;
}

std::pair<ui::Dialog*, int> ScriptedPlatform::HostOf(const ui::Dialog& dialog) const
{
    for (const auto& [page, host] : hosts_) {
        // The first entry wins; a dialog not placed by CreateModeless gives (nullptr, 0).
        if (page == &dialog) return host;
    }
    return {nullptr, 0};
}

// ---------------------------------------------------------------------------------------
// Posted messages

void ScriptedPlatform::PostMessage(ui::Dialog& target, int message, const ui::NotifyInfo& info)
{
    // Only queued here; nothing is delivered before RunPosted.
    posted_.push_back(Posted{&target, message, info});
}

int ScriptedPlatform::RunPosted(int limit)
{
    int handled = 0;
    while (!posted_.empty()) {
        // limit counts handled messages, so with limit 0 a non-empty queue fails at once and is
        // dropped entirely.
        if (handled >= limit) {
            ADD_FAILURE() << "ScriptedPlatform: more than " << limit << " posted messages in one run (endless posting?); "
                          << posted_.size() << " dropped";
            posted_.clear();
            break;
        }
        // Copied and popped before the handler runs, because the handler may post more messages or
        // destroy dialogs, both of which change posted_.
        const Posted next = posted_.front();
        posted_.pop_front();
        ++handled;
        next.target->OnMessage(next.message, next.info);
    }
    return handled;
}

// ---------------------------------------------------------------------------------------
// Time

void ScriptedPlatform::SetTimer(ui::Dialog& target, int timerId, int milliseconds)
{
    // Periods below 10 ms become 10, and the first due time is one period from now. Setting an
    // existing id again replaces its timer and gives it a new order.
    const int period = std::max(milliseconds, 10);
    timers_[{&target, timerId}] = Timer{period, now_ + std::chrono::milliseconds(period), ++timerOrder_};
}

void ScriptedPlatform::KillTimer(ui::Dialog& target, int timerId) { timers_.erase({&target, timerId}); }

bool ScriptedPlatform::TimerRunning(const ui::Dialog& dialog, int timerId) const
{
    // const_cast only builds a key of the map's type; nothing is modified.
    return timers_.count({const_cast<ui::Dialog*>(&dialog), timerId}) != 0;
}

int ScriptedPlatform::TimerPeriod(const ui::Dialog& dialog, int timerId) const
{
    const auto found = timers_.find({const_cast<ui::Dialog*>(&dialog), timerId});
    return found == timers_.end() ? 0 : found->second.period;
}

void ScriptedPlatform::Advance(std::chrono::milliseconds duration)
{
    // A negative duration counts as zero.
    const std::chrono::milliseconds end = now_ + std::max(duration, std::chrono::milliseconds(0));
    for (;;) {
        // The timer that fires first: overdue ones now, then by due time, ties by age.
        auto next = timers_.end();
        std::chrono::milliseconds nextAt{0};
        for (auto timer = timers_.begin(); timer != timers_.end(); ++timer) {
            // An overdue timer, for example one left behind by FrozenSleep, counts as due now.
            const std::chrono::milliseconds at = std::max(timer->second.due, now_);
            if (at > end) continue;
            // The earliest firing time wins; ties go to the lower order, so timers set earlier
            // fire first.
            if (next == timers_.end() || at < nextAt || (at == nextAt && timer->second.order < next->second.order)) {
                next = timer;
                nextAt = at;
            }
        }
        if (next == timers_.end()) break;
        // The clock moves to the firing time before OnTimer, so Now inside the handler reads that
        // time.
        now_ = nextAt;
        Timer& timer = next->second;
        const std::chrono::milliseconds period(timer.period);
        // Example: period 100, due 300, now 550. (550-300)/100 = 2, so due grows by 300 to 600,
        // and the missed boundaries give a single firing.
        timer.due += period * ((now_ - timer.due) / period + 1);  // the first period end after now
        const auto [dialog, timerId] = next->first;
        // The due time is updated first and the map is searched afresh each round, so the handler
        // may kill or set timers, including this one.
        dialog->OnTimer(timerId);
    }
    // max keeps now_ when a handler's FrozenSleep pushed it past end.
    now_ = std::max(now_, end);
}

void ScriptedPlatform::FrozenSleep(std::chrono::milliseconds duration)
{
    // Only moves the clock; due timers wait for the next Advance.
    sleeps_.push_back(duration);
    now_ += std::max(duration, std::chrono::milliseconds(0));
}

// ---------------------------------------------------------------------------------------
// The control connection

void ScriptedPlatform::WatchConnection(Connection* connection, std::function<void()> onPeerClosed)
{
    watched_ = connection;
    // A null connection also drops the callback.
    onPeerClosed_ = connection ? std::move(onPeerClosed) : nullptr;
}

bool ScriptedPlatform::SimulatePeerClosed()
{
    if (!onPeerClosed_) return false;
    // Moved out and cleared before the call, so it fires only once, and a watch the callback sets
    // up again is kept.
    const std::function<void()> onPeerClosed = std::move(onPeerClosed_);
    onPeerClosed_ = nullptr;
    onPeerClosed();
    return true;
}

}  // namespace quarn::testing
