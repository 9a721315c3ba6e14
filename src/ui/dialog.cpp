/*
 * Moves values between a dialog's members and its view's controls, and gives the dialog its
 * default handling of init, OK, cancel, close and notifications. UpdateData builds one
 * DataExchange per call and passes it to the overridable DoDataExchange. Each exchange method
 * returns at once once failed_ is set, so only the first refused field shows a message box and
 * takes the focus, and later members keep their old values. OnOK ends the dialog with kIdOk only
 * when that saving pass succeeded.
 */
#include "ui/dialog.h"

#include "ui/control_rules.h"

#include <cstdint>
#include <cstdlib>

namespace quarn::ui {

// Collecting starts at the control whose id is firstId and stops at the next kGroupStart control
// after it; the first control's own kGroupStart does not stop it, because the id test comes first.
// Non-radio controls inside the range are skipped without ending the group, and an unknown firstId
// gives an empty list. Example: radios 10 (group start) and 11, a static 12, radio 13, then radio
// 14 marked kGroupStart: RadioGroup(t, 10) returns {10, 11, 13}.
std::vector<int> RadioGroup(const DialogTemplate& dialogTemplate, int firstId)
{
    std::vector<int> group;
    bool inGroup = false;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        if (control.id == firstId) {
            inGroup = true;
        } else if (inGroup && (control.style & kGroupStart)) {
            break;
        }
        if (inGroup && control.kind == ControlKind::Radio) group.push_back(control.id);
    }
    return group;
}

// Loading sets the limit before the text. On saving, a refused text leaves value unchanged.
void DataExchange::Text(int id, std::string& value, int maxLength)
{
    if (failed_) return;
    if (!saving_) {
        if (maxLength > 0) view_.SetLimitText(id, maxLength);
        view_.SetText(id, value);
        return;
    }
    std::string text = view_.GetText(id);
    if (maxLength > 0 && static_cast<int>(text.size()) > maxLength) {
        platform_.MessageBoxText(nullptr, "Enter no more than " + std::to_string(maxLength) + " characters.");
        view_.SetFocus(id);
        failed_ = true;
        return;
    }
    value = std::move(text);
}

// Saving parses base 10 with strtol, and the end pointer must reach the terminator, so "12a" is
// refused while "-5" gives -5.
void DataExchange::Number(int id, int& value)
{
    if (failed_) return;
    if (!saving_) {
        view_.SetText(id, std::to_string(value));
        return;
    }
    const std::string text = view_.GetText(id);
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The empty test is needed because strtol on "" returns 0 with end already at the terminator,
    // which would otherwise pass as 0.
    if (text.empty() || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) {
        platform_.MessageBoxText(nullptr, "Please enter an integer.");
        view_.SetFocus(id);
        failed_ = true;
        return;
    }
    value = static_cast<int>(parsed);
}

void DataExchange::Check(int id, int& state)
{
    if (failed_) return;
    if (saving_) state = view_.GetCheck(id);
    else view_.SetCheck(id, state);
}

// Saving gives the position within the group, not the control id; loading checks only the button
// at index and clears the rest, so an index outside the group clears every button.
void DataExchange::Radio(int firstId, int& index)
{
    if (failed_) return;
    const std::vector<int> group = RadioGroup(view_.Template(), firstId);
    if (saving_) {
        index = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            // The loop does not stop at a match, so when several buttons are checked the last one
            // in template order wins.
            if (view_.GetCheck(group[i])) index = static_cast<int>(i);
        }
        return;
    }
    for (std::size_t i = 0; i < group.size(); ++i) view_.SetCheck(group[i], static_cast<int>(i) == index ? 1 : 0);
}

void DataExchange::ComboIndex(int id, int& index)
{
    if (failed_) return;
    if (saving_) index = view_.ComboCurSel(id);
    else view_.ComboSetCurSel(id, index);
}

void DataExchange::ComboText(int id, std::string& text)
{
    if (failed_) return;
    if (saving_) text = view_.GetText(id);
    else view_.SetText(id, text);
}

// Example: items {"Alpha", "Beta"} and text "be" selects index 1 because the comparison ignores
// case. The first matching item wins.
void DataExchange::ComboSelectText(int id, std::string& text)
{
    if (failed_) return;
    if (saving_) {
        text = view_.GetText(id);
        return;
    }
    const int count = view_.ComboCount(id);
    for (int i = 0; i < count; ++i) {
        const std::string item = view_.ComboItem(id, i);
        if (item.size() >= text.size() && EqualNoCase(std::string_view(item).substr(0, text.size()), text)) {
            view_.ComboSetCurSel(id, i);
            return;
        }
    }
    view_.SetText(id, text);
}

// Registering the dialog as listener is what routes the view's notifications to OnNotify; with
// null only the pointer is cleared.
void Dialog::AttachView(View* view)
{
    view_ = view;
    if (view_) view_->SetListener(this);
}

// Only records the result; Ended and Result report it until ResetEnd clears both for the next
// modal run.
void Dialog::EndDialog(int result)
{
    ended_ = true;
    result_ = result;
}

// Without a view nothing is exchanged and the result is false.
bool Dialog::UpdateData(bool saveAndValidate)
{
    if (!view_) return false;
    DataExchange exchange(*view_, platform_, saveAndValidate);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

// The result of UpdateData is not checked because loading never sets failed_.
bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::OnOK()
{
    if (UpdateData(true)) EndDialog(kIdOk);
}

void Dialog::OnCancel() { EndDialog(kIdCancel); }

// Messages other than kWmClose and kWmNotify are ignored here.
void Dialog::OnMessage(int message, const NotifyInfo& info)
{
    if (message == kWmClose) OnCancel();
    else if (message == kWmNotify) OnNotify(info);
}

// Handlers are keyed by the pair (control id, notification code), so a handler bound for Clicked
// on kIdOk replaces the default OK path entirely, including its validation.
void Dialog::OnNotify(const NotifyInfo& info)
{
    const auto handler = handlers_.find({info.id, info.code});
    if (handler != handlers_.end()) {
        handler->second(info);
        return;
    }
    // The standard buttons end the dialog unless a handler is bound to them.
    if (info.code == Notification::Clicked && info.id == kIdOk) OnOK();
    if (info.code == Notification::Clicked && info.id == kIdCancel) OnCancel();
}

void Dialog::Bind(int id, Notification code, Handler handler) { handlers_[{id, code}] = std::move(handler); }

// The wrapper drops the NotifyInfo so click handlers take no arguments.
void Dialog::BindClick(int id, std::function<void()> handler)
{
    Bind(id, Notification::Clicked, [handler = std::move(handler)](const NotifyInfo&) { handler(); });
}

}  // namespace quarn::ui
