#pragma once
// Helpers of the Qt tests: a small dialog template of every kind of control, a listener
// that records what the view raises, and ways to reach widgets and windows.

#include "qt/qt_view.h"
#include "ui/template.h"
#include "ui/view.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quarn::qt::testing {

// Control ids of the test template.
enum : int {
    kUserLabel = 1100,
    kUser = 1013,        // edit, at most 5 characters
    kPassword = 1021,    // password edit
    kNumberEdit = 1030,  // digits only
    kSearch = 1008,      // push button
    kCheck = 1020,
    kRadioA = 1041,
    kRadioB = 1042,
    kRadioC = 1043,  // one group
    kRadioX = 1044,
    kRadioY = 1045,  // the next group
    kList = 1007,
    kTabs = 1000,
    kBuddy = 1024,  // edit with spin 1040 at its right
    kSpin = 1040,
    kAddress = 1018,
    kConsole = 1036,  // multi-line, read-only, both scroll bars
    kNotes = 1037,    // multi-line with want-return
    kChoice = 1050,   // drop-down list
    kFree = 1051,     // editable combo
    kAnimation = 1078,
    kTestTemplateId = 9801,
};

// A control row of a test's own template; the same text in both languages.
ui::ControlTemplate Control(int id, ui::ControlKind kind, ui::Rect rect, const char* text, std::uint32_t style = ui::kNone,
                            int maxLength = 0);

ui::DialogTemplate TestTemplate();

// Records every notification and key in order; OnPreTranslateKey consumes the keys of
// consumeKeys.
class Recorder : public ui::ViewListener {
public:
    void OnNotify(const ui::NotifyInfo& info) override { notes.push_back(info); }
    bool OnPreTranslateKey(ui::Key key, int focused) override
    {
        keys.emplace_back(key, focused);
        for (ui::Key consumed : consumeKeys) {
            if (consumed == key) return true;
        }
        return false;
    }
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }

    // The codes raised by one control, in order.
    std::vector<ui::Notification> CodesOf(int id) const
    {
        std::vector<ui::Notification> codes;
        for (const ui::NotifyInfo& info : notes) {
            if (info.id == id) codes.push_back(info.code);
        }
        return codes;
    }
    // The same without the focus moves, which every click brings along.
    std::vector<ui::Notification> ActionsOf(int id) const
    {
        std::vector<ui::Notification> codes;
        for (ui::Notification code : CodesOf(id)) {
            if (code != ui::Notification::SetFocus && code != ui::Notification::KillFocus) codes.push_back(code);
        }
        return codes;
    }
    // The notifications of one code.
    std::vector<ui::NotifyInfo> Of(ui::Notification code) const
    {
        std::vector<ui::NotifyInfo> found;
        for (const ui::NotifyInfo& info : notes) {
            if (info.code == code) found.push_back(info);
        }
        return found;
    }
    void Clear()
    {
        notes.clear();
        keys.clear();
        oks = cancels = 0;
    }

    std::vector<ui::NotifyInfo> notes;
    std::vector<std::pair<ui::Key, int>> keys;
    std::vector<ui::Key> consumeKeys;
    int oks = 0, cancels = 0;
};

// Shows a window and waits until it is the active one.
inline void ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Types text that the key names of the test library do not cover (Hangul, say).
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

template <typename T>
T* Find(const QtView& view, int id)
{
    T* widget = qobject_cast<T*>(view.ControlWidget(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

// Runs action once the event loop is running (inside a modal run, a message box, a menu
// or the frozen sleep): when a modal widget or popup is up, or after the delay.
inline void Soon(std::function<void()> action, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
{
    QTimer::singleShot(delay, qApp, std::move(action));
}

// Waits (at most the time-out) until a popup or an active modal window of type T is up,
// then hands it to act.
template <typename T>
void WhenShown(std::function<void(T*)> act, std::chrono::milliseconds timeout = std::chrono::milliseconds(1500))
{
    auto* poll = new QTimer(qApp);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, act, deadline] {
        T* found = qobject_cast<T*>(QApplication::activePopupWidget());
        if (!found) {
            found = qobject_cast<T*>(QApplication::activeModalWidget());
            if (found && !found->isActiveWindow()) found = nullptr;  // not taking keys yet
        }
        if (!found && std::chrono::steady_clock::now() < deadline) return;
        poll->stop();
        poll->deleteLater();
        if (found) {
            act(found);
            return;
        }
        ADD_FAILURE() << "no window of the expected kind appeared; the modal window is "
                      << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className()
                                                            : "none");
        // Do not leave a modal loop waiting for a person.
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    poll->start(5);
}

}  // namespace quarn::qt::testing
