/*
 * Tests the Dialog base class together with ScriptedPlatform and MemoryView. FormDlg and PageDlg
 * are built from templates added to the platform, exchange their members with the view's controls,
 * and record handler calls, timer firings, messages and destructions so each test can check them.
 * Modal runs, message boxes, file dialogs and popup menus are answered from a script the test
 * queues with Expect calls, in order; a call the script does not expect fails the test non-fatally
 * and gets a cancel-like answer. Time is a virtual clock moved by Advance and FrozenSleep. Posted
 * messages wait until RunPosted.
 */
#include "net/connection.h"
#include "res/string_table.h"
#include "control_rows.h"
#include "scripted_platform.h"
#include "ui/dialog.h"
#include "ui/memory_view.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quarn::ui {
namespace {

using quarn::testing::ScriptedPlatform;

// Ids only need to be distinct within the templates; the form also uses 1 and 2 for OK and Cancel,
// and the tests click those by number.
enum : int {
    kName = 300,  // text, at most 8 characters
    kPort = 301,  // number
    kKeep = 302,  // check box
    kModeA = 310,
    kModeB = 311,
    kModeC = 312,   // radio group
    kBaud = 320,    // drop-down list, exchanged by index
    kParity = 321,  // drop-down list, exchanged by text
    kApply = 330,
    kOther = 331,  // a button without a handler
    kFlow = 322,   // editable combo, exchanged by the first item that begins with a text
    kRows = 340,
    kHost = 350,  // tab control that holds pages
    kPageEdit = 400,
    kFormId = 9910,
    kPageId = 9911,
};

using quarn::testing::ControlRow;

// The Static label with id -1 comes first, so the first control that can take the focus is kName,
// as the initialisation test expects.
DialogTemplate FormTemplate()
{
    using K = ControlKind;
    DialogTemplate t;
    t.id = kFormId;
    t.caption = Bilingual{"Form", ""};
    // Order matters: kGroupStart on kModeA opens the radio group and kGroupStart on kBaud ends it,
    // so RadioGroup(kModeA) is A, B, C. Combo items are split at newlines, so kBaud's index 2 is
    // "38400".
    t.controls = {
        ControlRow(-1, K::Static, "Name"),
        ControlRow(kName, K::Edit, ""),
        ControlRow(kPort, K::Edit, ""),
        ControlRow(kKeep, K::Check, "Keep"),
        ControlRow(kModeA, K::Radio, "A", kGroupStart),
        ControlRow(kModeB, K::Radio, "B"),
        ControlRow(kModeC, K::Radio, "C"),
        ControlRow(kBaud, K::Combo, "9600\n19200\n38400\n115200", kDropDownList | kGroupStart),
        ControlRow(kParity, K::Combo, "None\nOdd\nEven", kDropDownList),
        ControlRow(kFlow, K::Combo, "None\nHardware\nXon/Xoff"),
        ControlRow(kApply, K::Button, "Apply"),
        ControlRow(kOther, K::Button, "Other"),
        ControlRow(kRows, K::ListView, ""),
        ControlRow(kHost, K::Tab, ""),
        ControlRow(1, K::Button, "OK", kDefaultButton),
        ControlRow(2, K::Button, "Cancel"),
    };
    return t;
}

// A child template with one edit, created modeless inside the form's kHost tab by the page tests.
DialogTemplate PageTemplate()
{
    DialogTemplate t;
    t.id = kPageId;
    t.style = kChild;
    t.controls = {ControlRow(kPageEdit, ControlKind::Edit, "")};
    return t;
}

// Binds Apply and the list's item-change notification in the constructor. Its public counters and
// hooks let a test act inside initialisation, timers and message handling.
class FormDlg : public Dialog {
public:
    explicit FormDlg(Platform& platform) : Dialog(kFormId, platform)
    {
        BindClick(kApply, [this] { ++applied; });
        Bind(kRows, Notification::ListItemChanged, [this](const NotifyInfo& info) { rowsChosen.push_back(info.item); });
    }

    using Dialog::Bind;
    using Dialog::BindClick;

    // Fields are exchanged in this order, and a failed save stops at the first bad field. With
    // both name and port bad, the name's message wins, and mode, which comes later, is never read.
    void DoDataExchange(DataExchange& exchange) override
    {
        exchange.Text(kName, name, 8);
        exchange.Number(kPort, port);
        exchange.Check(kKeep, keep);
        exchange.Radio(kModeA, mode);
        exchange.ComboIndex(kBaud, baud);
        exchange.ComboText(kParity, parity);
    }
    // onInit runs after the base initialisation, so a test can end the dialog from inside
    // OnInitDialog.
    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        if (onInit) onInit();
        return true;
    }
    void OnDestroy() override { ++destroyed; }
    // The firing is recorded before onTimer runs, so a handler that kills its own timer still
    // leaves this entry.
    void OnTimer(int timerId) override
    {
        fired.emplace_back(timerId, static_cast<int>(GetPlatform().Now().count()));
        if (onTimer) onTimer(timerId);
    }
    // Records and runs the hook before the base handling, so received also holds close and notify
    // messages. onMessage may post more messages while the queue is being run.
    void OnMessage(int message, const NotifyInfo& info) override
    {
        received.push_back(message);
        if (onMessage) onMessage(message);
        Dialog::OnMessage(message, info);
    }

    // Start values the tests rely on: mode 1 checks B, baud 2 selects the third item, and "Even"
    // is parity's index 2.
    std::string name = "unit";
    int port = 1001;
    int keep = 1;
    int mode = 1;
    int baud = 2;
    std::string parity = "Even";

    int applied = 0;
    int destroyed = 0;
    std::vector<int> rowsChosen;
    std::vector<std::pair<int, int>> fired;  // timer id, virtual time in ms
    std::vector<int> received;
    std::function<void()> onInit;
    std::function<void(int)> onTimer;
    std::function<void(int)> onMessage;
};

class PageDlg : public Dialog {
public:
    explicit PageDlg(Platform& platform) : Dialog(kPageId, platform) {}
    void DoDataExchange(DataExchange& exchange) override { exchange.Text(kPageEdit, text); }
    void OnDestroy() override { ++destroyed; }
    std::string text = "page text";
    int destroyed = 0;
};

// Each test gets a fresh platform holding both templates.
class DialogTest : public ::testing::Test {
protected:
    DialogTest()
    {
        platform.AddTemplate(FormTemplate());
        platform.AddTemplate(PageTemplate());
    }

    // The platform gets a lookup that finds no template for any id, so only the templates added
    // with AddTemplate exist.
    ScriptedPlatform platform{[](int) -> const DialogTemplate* { return nullptr; }};
};

using Timeline = std::vector<std::pair<int, int>>;

// ---------------------------------------------------------------------------------------
// Data exchange

TEST_F(DialogTest, InitialisationLoadsTheMembersIntoTheControls)
{
    FormDlg dlg(platform);
    MemoryView& view = platform.Open(dlg);
    EXPECT_EQ(view.GetText(kName), "unit");
    EXPECT_EQ(view.LimitText(kName), 8);
    EXPECT_EQ(view.GetText(kPort), "1001");
    EXPECT_EQ(view.GetCheck(kKeep), 1);
    EXPECT_EQ(view.GetCheck(kModeA), 0);
    EXPECT_EQ(view.GetCheck(kModeB), 1);
    EXPECT_EQ(view.GetCheck(kModeC), 0);
    // Both combos show index 2: baud is exchanged as an index, parity by its text "Even".
    EXPECT_EQ(view.ComboCurSel(kBaud), 2);
    EXPECT_EQ(view.ComboCurSel(kParity), 2);
    EXPECT_TRUE(view.IsWindowVisible());
    EXPECT_EQ(view.FocusedControl(), kName);  // the first control that takes the focus
}

TEST_F(DialogTest, SavingCopiesWhatThePersonEnteredIntoTheMembers)
{
    FormDlg dlg(platform);
    MemoryView& view = platform.Open(dlg);
    view.Type(kName, "gateway");
    view.Type(kPort, "2002");
    // Clicking the check box toggles it from 1 to 0, and clicking C makes mode 2, C's place in the
    // group.
    view.Click(kKeep);
    view.Click(kModeC);
    view.SelectCombo(kBaud, 3);
    view.SelectCombo(kParity, 0);
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.name, "gateway");
    EXPECT_EQ(dlg.port, 2002);
    EXPECT_EQ(dlg.keep, 0);
    EXPECT_EQ(dlg.mode, 2);
    EXPECT_EQ(dlg.baud, 3);
    EXPECT_EQ(dlg.parity, "None");
    // A valid save shows no message box.
    EXPECT_TRUE(platform.Messages().empty());
}

TEST_F(DialogTest, SavingRefusesTheFirstBadFieldWithItsMessage)
{
    struct Case {
        const char* what;
        std::function<void(MemoryView&)> enter;
        std::string message;
        int focus;
    };
    // "99999999999" does not fit in an int, so it gets the same message as text that is not a
    // number.
    const std::vector<Case> cases = {
        {"name too long", [](MemoryView& v) { v.SetText(kName, "ninechars"); }, "Enter no more than 8 characters.", kName},
        {"port blank", [](MemoryView& v) { v.SetText(kPort, ""); }, "Please enter an integer.", kPort},
        {"port not a number", [](MemoryView& v) { v.SetText(kPort, "12x"); }, "Please enter an integer.", kPort},
        {"port too big", [](MemoryView& v) { v.SetText(kPort, "99999999999"); }, "Please enter an integer.", kPort},
        {"both bad",
         [](MemoryView& v) {
             v.SetText(kName, "ninechars");
             v.SetText(kPort, "x");
             v.Click(kModeA);
         },
         "Enter no more than 8 characters.", kName},
    };
    for (const Case& c : cases) {
        FormDlg dlg(platform);
        MemoryView& view = platform.Open(dlg);
        // The focus is moved away first, so the check below proves the failed save moved it to the
        // bad field.
        view.Focus(kApply);
        c.enter(view);
        // A failed save shows a message box, so the script must expect its text before UpdateData.
        platform.ExpectMessageText(c.message);
        EXPECT_FALSE(dlg.UpdateData(true)) << c.what;
        EXPECT_EQ(view.FocusedControl(), c.focus) << c.what;
        EXPECT_EQ(dlg.name, "unit") << c.what;
        EXPECT_EQ(dlg.port, 1001) << c.what;
        // In "both bad", B is still checked even though A was clicked, because the exchange
        // stopped at the name.
        EXPECT_EQ(dlg.mode, 1) << c.what;  // nothing after the bad field is taken
        EXPECT_EQ(platform.PendingExpectations(), 0u) << c.what;
        // Closing gives the next case a freshly opened dialog. Each case adds exactly one message,
        // which the check after the loop counts.
        platform.Close(dlg);
    }
    EXPECT_EQ(platform.Messages().size(), cases.size());
}

// A mode of -1 leaves all three buttons unchecked. Setting the member to 0 before saving shows
// that the save reads the view and writes back -1.
TEST_F(DialogTest, RadioGroupWithoutACheckedButtonIsMinusOne)
{
    FormDlg dlg(platform);
    dlg.mode = -1;
    MemoryView& view = platform.Open(dlg);
    for (int id : {kModeA, kModeB, kModeC}) EXPECT_EQ(view.GetCheck(id), 0) << id;
    dlg.mode = 0;
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.mode, -1);
}

// Uses a bare MemoryView without opening a dialog. DataExchange's third argument picks loading
// (false) or saving (true).
TEST_F(DialogTest, ComboSelectTextPicksTheFirstItemBeginningWithTheTextIgnoringCase)
{
    MemoryView view(FormTemplate(), Language::English);
    struct Case {
        std::string text;
        int selected;
        std::string shown;
    };
    // "n" matches the first item that begins with it, "None". "Odd" begins no item, so nothing is
    // selected (-1), but the editable combo still shows the text and saving returns it.
    const Case cases[] = {
        {"hard", 1, "Hardware"}, {"XON", 2, "Xon/Xoff"}, {"None", 0, "None"}, {"n", 0, "None"}, {"Odd", -1, "Odd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The selection and text are cleared before each case so one case's result cannot carry
        // into the next.
        view.ComboSetCurSel(kFlow, -1);
        view.SetText(kFlow, "");
        std::string text = c.text;
        DataExchange loading(view, platform, false);
        loading.ComboSelectText(kFlow, text);
        EXPECT_EQ(view.ComboCurSel(kFlow), c.selected);
        EXPECT_EQ(view.GetText(kFlow), c.shown);
        std::string saved;
        DataExchange saving(view, platform, true);
        saving.ComboSelectText(kFlow, saved);
        EXPECT_EQ(saved, c.shown);
    }
}

// A group runs from the given id up to the next kGroupStart. Starting at B gives B and C, and an
// id that is not in the template gives an empty group.
TEST(RadioGroupTest, RunsFromTheFirstIdToTheNextGroupStart)
{
    const DialogTemplate form = FormTemplate();
    EXPECT_EQ(RadioGroup(form, kModeA), (std::vector<int>{kModeA, kModeB, kModeC}));
    EXPECT_EQ(RadioGroup(form, kModeB), (std::vector<int>{kModeB, kModeC}));
    EXPECT_TRUE(RadioGroup(form, 4242).empty());
}

// ---------------------------------------------------------------------------------------
// Handlers, messages and the end of a dialog

TEST_F(DialogTest, HandlersRunForTheirControlAndNotificationOnly)
{
    // kOther has no handler, so only the Apply click counts. The list row click arrives as a
    // ListItemChanged notification carrying item 0.
    FormDlg dlg(platform);
    MemoryView& view = platform.Open(dlg);
    view.Click(kApply);
    view.Click(kOther);
    view.ListInsertItem(kRows, 0, "row");
    view.ClickListRow(kRows, 0);
    EXPECT_EQ(dlg.applied, 1);
    EXPECT_EQ(dlg.rowsChosen, (std::vector<int>{0}));

    int replaced = 0;
    // Binding the same control again replaces the earlier handler: applied stays 1.
    dlg.BindClick(kApply, [&] { ++replaced; });
    view.Click(kApply);
    EXPECT_EQ(dlg.applied, 1);
    EXPECT_EQ(replaced, 1);
}

// Posted messages wait until RunPosted, which returns how many it handled. The close message ends
// the dialog with kIdCancel.
TEST_F(DialogTest, PostedNotifyAndCloseMessagesReachTheHandlers)
{
    FormDlg dlg(platform);
    platform.Open(dlg);
    dlg.PostMessage(kWmNotify, NotifyInfo{kRows, Notification::ListItemChanged, 3});
    dlg.PostMessage(kWmClose);
    EXPECT_TRUE(dlg.rowsChosen.empty());
    EXPECT_FALSE(dlg.Ended());
    EXPECT_EQ(platform.RunPosted(), 2);
    EXPECT_EQ(dlg.rowsChosen, (std::vector<int>{3}));
    EXPECT_TRUE(dlg.Ended());
    EXPECT_EQ(dlg.Result(), kIdCancel);
}

// ResetEnd clears both the ended flag and the result, which goes back to 0.
TEST_F(DialogTest, EndDialogKeepsTheResultUntilTheNextRun)
{
    FormDlg dlg(platform);
    dlg.EndDialog(kIdYes);
    EXPECT_TRUE(dlg.Ended());
    EXPECT_EQ(dlg.Result(), kIdYes);
    dlg.ResetEnd();
    EXPECT_FALSE(dlg.Ended());
    EXPECT_EQ(dlg.Result(), 0);
}

// ---------------------------------------------------------------------------------------
// Modal runs

TEST_F(DialogTest, ModalRunIsDrivenByTheScriptAndSavesOnOk)
{
    // The act runs while the modal is open. Clicking OK saves and ends the run. Afterwards the
    // dialog has been destroyed exactly once, has no view, and its template id is recorded in
    // ModalRuns.
    FormDlg dlg(platform);
    platform.ExpectModal(kFormId, [](Dialog&, MemoryView& view) {
        EXPECT_TRUE(view.IsWindowVisible());
        view.Type(kName, "bridge");
        view.Click(1);
    });
    EXPECT_EQ(dlg.DoModal(), kIdOk);
    EXPECT_EQ(dlg.name, "bridge");
    EXPECT_EQ(dlg.destroyed, 1);
    EXPECT_FALSE(dlg.HasView());
    EXPECT_FALSE(platform.IsRealised(dlg));
    EXPECT_EQ(platform.ModalRuns(), (std::vector<int>{kFormId}));
}

// OK with a blank port is refused with a message box and the dialog stays open. Cancel then ends
// it without saving, so port keeps 1001.
TEST_F(DialogTest, RefusedOkKeepsTheModalOpen)
{
    FormDlg dlg(platform);
    platform.ExpectModal(kFormId, [](Dialog& dialog, MemoryView& view) {
        view.Type(kPort, "");
        view.Click(1);
        EXPECT_FALSE(dialog.Ended());
        view.Click(2);
    });
    platform.ExpectMessageText("Please enter an integer.");
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
    EXPECT_EQ(dlg.port, 1001);
}

// Ending the dialog in OnInitDialog returns at once: the act never runs, yet OnDestroy still runs
// once.
TEST_F(DialogTest, ModalThatEndsDuringInitialisationIsNeverShown)
{
    FormDlg dlg(platform);
    dlg.onInit = [&] { dlg.EndDialog(kIdCancel); };
    bool acted = false;
    platform.ExpectModal(kFormId, [&](Dialog&, MemoryView&) { acted = true; });
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
    EXPECT_FALSE(acted);
    EXPECT_EQ(dlg.destroyed, 1);
}

// An act that leaves the modal open fails the test with "has not ended". DoModal then returns
// kIdCancel and removes the view.
TEST_F(DialogTest, ActThatLeavesTheModalOpenFailsTheTest)
{
    FormDlg dlg(platform);
    platform.ExpectModal(kFormId, [](Dialog&, MemoryView& view) { view.Type(kName, "x"); });
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = dlg.DoModal(), "has not ended");
    EXPECT_EQ(result, kIdCancel);
    EXPECT_FALSE(dlg.HasView());
}

// The script is used in call order. The outer act clicks Apply, and its handler runs the inner
// modal (second expectation, closed with Escape) and then message 121. The outer act then clicks
// OK. The message box records outer as its owner.
TEST_F(DialogTest, NestedModalsAndMessagesFollowTheScriptInOrder)
{
    FormDlg outer(platform);
    outer.BindClick(kApply, [&] {
        FormDlg inner(platform);
        inner.DoModal(&outer);
        outer.MessageBox(121);
    });
    platform
        .ExpectModal(kFormId,
                     [](Dialog&, MemoryView& view) {
                         view.Click(kApply);
                         view.Click(1);
                     })
        .ExpectModal(kFormId, [](Dialog&, MemoryView& view) { view.PressEscape(); })
        .ExpectMessage(121);
    EXPECT_EQ(outer.DoModal(), kIdOk);
    EXPECT_EQ(platform.ModalRuns(), (std::vector<int>{kFormId, kFormId}));
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0].stringId, 121);
    EXPECT_EQ(platform.Messages()[0].owner, &outer);
}

// A DoModal on a dialog that is already open fails with "already open" and returns kIdCancel.
TEST_F(DialogTest, SecondRunOfAnOpenDialogFails)
{
    FormDlg dlg(platform);
    int second = 0;
    dlg.BindClick(kApply, [&] { second = dlg.DoModal(); });
    platform
        .ExpectModal(kFormId,
                     [](Dialog&, MemoryView& view) {
                         EXPECT_NONFATAL_FAILURE(view.Click(kApply), "already open");
                         view.Click(2);
                     })
        .ExpectModal(kFormId, [](Dialog&, MemoryView&) {});
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
    EXPECT_EQ(second, kIdCancel);
}

// ---------------------------------------------------------------------------------------
// The script

TEST_F(DialogTest, SomethingOutOfOrderFailsAndIsAnsweredWithCancel)
{
    // A call that does not match the front of the script fails and gets kIdCancel, and the
    // expectation stays queued. The later MessageBox meets it and gets kIdOk, the answer used when
    // none is given. VerifyAllMet reports the modal that never came and leaves nothing pending.
    FormDlg dlg(platform);
    platform.ExpectMessage(121).ExpectModal(kFormId, [](Dialog&, MemoryView& view) { view.Click(1); });
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = dlg.DoModal(), "expects message box 121");
    EXPECT_EQ(result, kIdCancel);
    EXPECT_FALSE(dlg.HasView());
    EXPECT_EQ(platform.MessageBox(nullptr, 121), kIdOk);
    EXPECT_NONFATAL_FAILURE(platform.VerifyAllMet(), "modal dialog 9910 \"Form\", which never came");
    EXPECT_EQ(platform.PendingExpectations(), 0u);
}

// With an empty script the box is answered kIdCancel, but it is still recorded with its English
// text.
TEST_F(DialogTest, MessageBeyondTheScriptFails)
{
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = platform.MessageBox(nullptr, 205), "expects nothing more");
    EXPECT_EQ(answer, kIdCancel);
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0].text, LoadString(205, Language::English));
    EXPECT_EQ(platform.Messages()[0].answer, kIdCancel);
}

// 121 is shown as a default box, which has no Yes button, so the scripted kIdYes is refused.
TEST_F(DialogTest, AnswersMustBeButtonsOfTheBox)
{
    platform.ExpectMessage(122, kIdNo).ExpectMessage(121, kIdYes);
    EXPECT_EQ(platform.MessageBox(nullptr, 122, MessageButtons::YesNo), kIdNo);
    EXPECT_NONFATAL_FAILURE(platform.MessageBox(nullptr, 121), "no such button");
}

// Text boxes are matched by exact text: the missing "?" fails the match, and the expectation is
// then met by the right call.
TEST_F(DialogTest, BuiltTextsMustMatchExactly)
{
    platform.ExpectMessageText("Clear all?", kIdYes);
    EXPECT_NONFATAL_FAILURE(platform.MessageBoxText(nullptr, "Clear all", MessageButtons::YesNo),
                            "expects message box \"Clear all?\"");
    EXPECT_EQ(platform.MessageBoxText(nullptr, "Clear all?", MessageButtons::YesNo), kIdYes);
}

// Each message's text is loaded in the platform's language at the time of the call. Boxes shown
// from built text record stringId 0.
TEST_F(DialogTest, MessagesAreRecordedInOrderInThePlatformsLanguage)
{
    ASSERT_NE(LoadString(122, Language::Korean), LoadString(122, Language::English));
    EXPECT_EQ(platform.GetLanguage(), Language::English);
    platform.ExpectMessage(121).ExpectMessage(122).ExpectMessageText("built");
    platform.MessageBox(nullptr, 121);
    platform.SetLanguage(Language::Korean);
    platform.MessageBox(nullptr, 122);
    platform.MessageBoxText(nullptr, "built");
    ASSERT_EQ(platform.Messages().size(), 3u);
    EXPECT_EQ(platform.Messages()[0].text, LoadString(121, Language::English));
    EXPECT_EQ(platform.Messages()[1].text, LoadString(122, Language::Korean));
    EXPECT_EQ(platform.Messages()[2].stringId, 0);
    EXPECT_EQ(platform.Messages()[2].text, "built");
}

// File answers are used in order, and nullopt stands for a cancelled dialog. An unscripted request
// fails and gets nullopt, yet all three requests are recorded.
TEST_F(DialogTest, FileDialogsAreAnsweredFromTheScript)
{
    FileDialogRequest save;
    save.save = true;
    save.filter = "qcf Files(*.qcf)|*.qcf|All Files(*.*)|*.*|";
    platform.ExpectFile(std::string("/tmp/quarn/backup.qcf")).ExpectFile(std::nullopt);
    EXPECT_EQ(platform.ChooseFile(nullptr, save), std::optional<std::string>("/tmp/quarn/backup.qcf"));
    EXPECT_EQ(platform.ChooseFile(nullptr, FileDialogRequest{}), std::nullopt);
    std::optional<std::string> unexpected = "not answered";
    EXPECT_NONFATAL_FAILURE(unexpected = platform.ChooseFile(nullptr, save), "unexpected save file dialog");
    EXPECT_EQ(unexpected, std::nullopt);
    ASSERT_EQ(platform.FileRequests().size(), 3u);
    EXPECT_EQ(platform.FileRequests()[0].filter, save.filter);
    EXPECT_FALSE(platform.FileRequests()[1].save);
}

// A scripted command that is not among the offered items fails with "chooses command 5", and the
// call returns 0. Both menus are still recorded with their position and items.
TEST_F(DialogTest, PopupMenusChooseAnOfferedCommand)
{
    FormDlg dlg(platform);
    const std::vector<MenuItem> items = {{32777, "Detail Information"}};
    platform.ExpectPopupMenu(32777).ExpectPopupMenu(5);
    EXPECT_EQ(platform.TrackPopupMenu(dlg, items, 120, 80), 32777);
    int chosen = -1;
    EXPECT_NONFATAL_FAILURE(chosen = platform.TrackPopupMenu(dlg, items, 0, 0), "chooses command 5");
    EXPECT_EQ(chosen, 0);
    ASSERT_EQ(platform.Menus().size(), 2u);
    EXPECT_EQ(platform.Menus()[0].x, 120);
    EXPECT_EQ(platform.Menus()[0].y, 80);
    EXPECT_EQ(platform.Menus()[0].items[0].text, "Detail Information");
}

// ---------------------------------------------------------------------------------------
// Time

TEST_F(DialogTest, TimersFireOnTheVirtualClockInTimeOrder)
{
    // Timeline: timer 1 fires at 2000 and 4000, timer 2 at 3000, and both fire at 6000, timer 1
    // first. The clock ends at 1999 + 4501 = 6500.
    FormDlg dlg(platform);
    dlg.SetTimer(1, 2000);
    dlg.SetTimer(2, 3000);
    platform.Advance(1999);
    EXPECT_TRUE(dlg.fired.empty());
    platform.Advance(std::chrono::milliseconds(4501));
    EXPECT_EQ(dlg.fired, (Timeline{{1, 2000}, {2, 3000}, {1, 4000}, {1, 6000}, {2, 6000}}));
    EXPECT_EQ(platform.Now(), std::chrono::milliseconds(6500));

    dlg.fired.clear();
    dlg.KillTimer(1);
    // Set again at 6500, timer 2 next fires at 9500 and 12500. The 6000 ms advance ends exactly at
    // 12500 and includes that firing.
    dlg.SetTimer(2, 3000);  // setting again starts the period anew
    platform.Advance(6000);
    EXPECT_EQ(dlg.fired, (Timeline{{2, 9500}, {2, 12500}}));
    EXPECT_FALSE(platform.TimerRunning(dlg, 1));
    EXPECT_EQ(platform.TimerPeriod(dlg, 2), 3000);
}

// Killing the timer inside its handler stops all later firings, so 1000 ms bring just one.
TEST_F(DialogTest, TimerHandlerMayKillItsTimer)
{
    FormDlg dlg(platform);
    dlg.onTimer = [&](int id) { dlg.KillTimer(id); };
    dlg.SetTimer(7, 100);
    platform.Advance(1000);
    EXPECT_EQ(dlg.fired, (Timeline{{7, 100}}));
}

// FrozenSleep moves the clock and records the sleep but fires nothing. The next Advance(0) fires
// the overdue timer once at 15000, not once for every missed period, and the period then counts
// from there, giving the next firing at 16000.
TEST_F(DialogTest, FrozenSleepLetsTimeGoByAndDueTimersFireOnceAfterIt)
{
    FormDlg dlg(platform);
    dlg.SetTimer(1, 2000);
    platform.FrozenSleep(std::chrono::milliseconds(15000));
    EXPECT_TRUE(dlg.fired.empty());
    EXPECT_EQ(platform.Now(), std::chrono::milliseconds(15000));
    EXPECT_EQ(platform.Sleeps(), (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(15000)}));
    platform.Advance(0);
    platform.Advance(1000);
    EXPECT_EQ(dlg.fired, (Timeline{{1, 15000}, {1, 16000}}));
}

// ---------------------------------------------------------------------------------------
// Posted messages

TEST_F(DialogTest, PostedMessagesAreHandledInPostingOrder)
{
    // A message posted from a handler goes to the end of the queue, after kWmUser + 2. RunPosted
    // also handles it, so it returns 3 though only 2 were queued at first.
    FormDlg dlg(platform);
    dlg.onMessage = [&](int message) {
        if (message == kWmUser + 1) dlg.PostMessage(kWmUser + 3);
    };
    dlg.PostMessage(kWmUser + 1);
    dlg.PostMessage(kWmUser + 2);
    EXPECT_EQ(platform.PostedCount(), 2u);
    EXPECT_EQ(platform.RunPosted(), 3);
    EXPECT_EQ(dlg.received, (std::vector<int>{kWmUser + 1, kWmUser + 2, kWmUser + 3}));
}

// The argument caps how many messages one run handles. After 50 the run reports "endless posting"
// and leaves the queue empty.
TEST_F(DialogTest, EndlessPostingIsStopped)
{
    FormDlg dlg(platform);
    dlg.onMessage = [&](int message) { dlg.PostMessage(message); };
    dlg.PostMessage(kWmUser);
    EXPECT_NONFATAL_FAILURE(platform.RunPosted(50), "endless posting");
    EXPECT_EQ(dlg.received.size(), 50u);
    EXPECT_EQ(platform.PostedCount(), 0u);
}

// Messages posted while a modal runs wait for RunPosted. The one posted to the modal itself is
// dropped when its window goes, so only main's is handled.
TEST_F(DialogTest, ModalRunDoesNotHandlePostedMessages)
{
    FormDlg main(platform);
    platform.Open(main);
    FormDlg modal(platform);
    platform.ExpectModal(kFormId, [&](Dialog& dialog, MemoryView& view) {
        main.PostMessage(kWmUser + 7);
        dialog.PostMessage(kWmUser + 8);  // to the modal itself: gone with its window
        EXPECT_EQ(platform.PostedCount(), 2u);
        view.Click(2);
    });
    modal.DoModal(&main);
    EXPECT_TRUE(main.received.empty());
    EXPECT_EQ(platform.RunPosted(), 1);
    EXPECT_EQ(main.received, (std::vector<int>{kWmUser + 7}));
    EXPECT_TRUE(modal.received.empty());
}

// ---------------------------------------------------------------------------------------
// Pages and views

TEST_F(DialogTest, PagesAreRealisedHiddenInTheirHostAndDestroyedAgain)
{
    // A modeless page is realised hidden in its host with its data loaded. HostOf names the host
    // dialog and control.
    FormDlg main(platform);
    platform.Open(main);
    PageDlg page(platform);
    platform.CreateModeless(page, main, kHost);
    ASSERT_TRUE(page.HasView());
    MemoryView& view = platform.ViewOf(page);
    EXPECT_FALSE(view.IsWindowVisible());
    EXPECT_EQ(view.GetText(kPageEdit), "page text");
    EXPECT_EQ(platform.HostOf(page), std::make_pair(static_cast<Dialog*>(&main), static_cast<int>(kHost)));

    // Destroying the page runs OnDestroy once, stops its timers and drops its posted messages.
    // ViewOf then throws.
    page.SetTimer(1, 2000);
    page.PostMessage(kWmUser);
    platform.DestroyModeless(page);
    EXPECT_EQ(page.destroyed, 1);
    EXPECT_FALSE(page.HasView());
    EXPECT_FALSE(platform.TimerRunning(page, 1));
    EXPECT_EQ(platform.PostedCount(), 0u);
    EXPECT_THROW(platform.ViewOf(page), std::logic_error);

    // A host id that the main template does not contain makes CreateModeless throw.
    PageDlg lost(platform);
    EXPECT_THROW(platform.CreateModeless(lost, main, 4242), std::logic_error);
}

// Closing a window also destroys each page created in it.
TEST_F(DialogTest, ClosingAWindowDestroysItsPages)
{
    FormDlg main(platform);
    platform.Open(main);
    PageDlg first(platform);
    PageDlg second(platform);
    platform.CreateModeless(first, main, kHost);
    platform.CreateModeless(second, main, kHost);
    platform.Close(main);
    EXPECT_EQ(main.destroyed, 1);
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(second.destroyed, 1);
    EXPECT_FALSE(platform.IsRealised(first));
    EXPECT_FALSE(platform.IsRealised(main));
}

// ---------------------------------------------------------------------------------------
// Desktop

class IdleConnection : public Connection {
public:
    // This connection never has data and never reports a close, so only the platform's
    // SimulatePeerClosed can signal one.
    bool SendAll(std::string_view) override { return true; }
    WaitResult WaitReadable(int) override { return WaitResult::TimedOut; }
    std::size_t Receive(char*, std::size_t) override { return 0; }
    bool PeerClosed() override { return false; }
    void Close() override {}
};

// With no watch, SimulatePeerClosed returns false. A watched connection's callback runs once,
// after which the watch is gone. Watching nullptr clears a watch.
TEST_F(DialogTest, PeerClosedCallsTheWatchOnce)
{
    IdleConnection connection;
    int calls = 0;
    EXPECT_FALSE(platform.SimulatePeerClosed());
    platform.WatchConnection(&connection, [&] { ++calls; });
    EXPECT_EQ(platform.WatchedConnection(), &connection);
    EXPECT_TRUE(platform.SimulatePeerClosed());
    EXPECT_FALSE(platform.SimulatePeerClosed());
    EXPECT_EQ(calls, 1);

    platform.WatchConnection(&connection, [&] { ++calls; });
    platform.WatchConnection(nullptr, {});
    EXPECT_FALSE(platform.SimulatePeerClosed());
    EXPECT_EQ(calls, 1);
}

// The viewer succeeds until SetViewerResult(false). Each file is recorded whatever the result.
TEST_F(DialogTest, ViewerAndBeepsAreRecorded)
{
    EXPECT_TRUE(platform.OpenWithViewer("/tmp/QUARNLOG.TXT"));
    platform.SetViewerResult(false);
    EXPECT_FALSE(platform.OpenWithViewer("/tmp/other.txt"));
    EXPECT_EQ(platform.ViewedFiles(), (std::vector<std::string>{"/tmp/QUARNLOG.TXT", "/tmp/other.txt"}));
    platform.Beep();
    platform.Beep();
    EXPECT_EQ(platform.BeepCount(), 2);
}

}  // namespace
}  // namespace quarn::ui
