#pragma once
// The base of every dialog and page: a template id, a view once the dialog exists,
// handlers bound to control ids and notifications, data exchange between members and
// controls, timers, posted messages, and the end of a modal run.

#include "ui/platform.h"
#include "ui/view.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace quarn::ui {

// Copies members to the controls (loading) or the controls to the members (saving).
// A failed check on saving shows its message box and stops the exchange.
class DataExchange {
public:
    DataExchange(View& view, Platform& platform, bool saving) : view_(view), platform_(platform), saving_(saving) {}

    bool Saving() const { return saving_; }
    bool Failed() const { return failed_; }

    // Edit text; maxLength > 0 limits typing and refuses a longer text on saving.
    void Text(int id, std::string& value, int maxLength = 0);
    // Edit text as a whole number (blank or not a number refuses on saving).
    void Number(int id, int& value);
    void Check(int id, int& state);
    // The index of the checked button of the radio group starting at firstId; -1 = none.
    void Radio(int firstId, int& index);
    void ComboIndex(int id, int& index);
    void ComboText(int id, std::string& text);
    // Loading selects the first item that begins with text, ignoring case, and sets the
    // text itself when none does; saving reads the combo's text.
    void ComboSelectText(int id, std::string& text);

private:
    View& view_;
    Platform& platform_;
    bool saving_;
    bool failed_ = false;
};

// The radio buttons of the group starting at firstId, in template order: the group runs
// up to the next control marked kGroupStart, as in the reference toolkit's dialogs.
std::vector<int> RadioGroup(const DialogTemplate& dialogTemplate, int firstId);

class Dialog : public ViewListener {
public:
    using Handler = std::function<void(const NotifyInfo&)>;

    Dialog(int templateId, Platform& platform) : templateId_(templateId), platform_(platform) {}
    ~Dialog() override = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    int TemplateId() const { return templateId_; }
    Platform& GetPlatform() const { return platform_; }
    bool HasView() const { return view_ != nullptr; }
    View& GetView() const { return *view_; }

    // Called by the platform when the dialog's view is made (and with null when it goes).
    void AttachView(View* view);

    int DoModal(Dialog* owner = nullptr) { return platform_.RunModal(*this, owner); }
    void EndDialog(int result);
    bool Ended() const { return ended_; }
    int Result() const { return result_; }
    // Prepares a fresh modal run (the platform calls it before OnInitDialog).
    void ResetEnd()
    {
        ended_ = false;
        result_ = 0;
    }

    bool UpdateData(bool saveAndValidate);

    // Overridables
    virtual bool OnInitDialog();
    virtual void OnDestroy() {}
    virtual void DoDataExchange(DataExchange&) {}
    void OnOK() override;
    void OnCancel() override;
    virtual void OnTimer(int /*timerId*/) {}
    // Posted and sent messages: kWmClose ends the dialog, kWmNotify dispatches the
    // notification it carries; dialogs add their own.
    virtual void OnMessage(int message, const NotifyInfo& info);

    void OnNotify(const NotifyInfo& info) override;
    bool OnPreTranslateKey(Key, int) override { return false; }

    void SetTimer(int timerId, int milliseconds) { platform_.SetTimer(*this, timerId, milliseconds); }
    void KillTimer(int timerId) { platform_.KillTimer(*this, timerId); }
    void PostMessage(int message, const NotifyInfo& info = {}) { platform_.PostMessage(*this, message, info); }
    int MessageBox(int stringId, MessageButtons buttons = MessageButtons::Ok)
    {
        return platform_.MessageBox(this, stringId, buttons);
    }

protected:
    // Binds a handler to a control's notification; a later binding replaces it.
    void Bind(int id, Notification code, Handler handler);
    void BindClick(int id, std::function<void()> handler);

private:
    int templateId_;
    Platform& platform_;
    View* view_ = nullptr;
    std::map<std::pair<int, Notification>, Handler> handlers_;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace quarn::ui
