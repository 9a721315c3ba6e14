#pragma once
// QtView: any dialog template realised as Qt widgets. Each control becomes a widget at
// its dialog-unit rectangle converted with the dialog font's base units; each widget
// carries its control id as objectName ("1058") and as the dynamic property
// "controlId". The behaviour of the dialog talks to the controls through the View
// interface and hears back through its listener.
//
// It behaves as MemoryView does where the View interface can see it (the contract tests
// run against both). In particular:
// - Texts are 8-bit bytes. They are shown as UTF-8 when valid, as Latin-1 otherwise, and
//   GetText returns exactly the bytes given to SetText until a person changes the text;
//   what a person types comes back as UTF-8. A masked edit (MaskedLineEdit) is the
//   exception: its characters are bytes shown as Latin-1, one character each.
// - Notifications come only from a person's actions (mouse, keyboard); nothing that the
//   behaviour does through the View interface raises one.
// - Ids that the template does not have, and operations meant for another kind of
//   control, throw std::logic_error.
// - Button 1 (OK) and button 2 (Cancel) go to the listener's OnOK and OnCancel when
//   clicked; other buttons raise Clicked. Enter goes to OnPreTranslateKey and then, when
//   not consumed, to OnOK (except in a multi-line edit with kWantReturn); Escape likewise
//   to OnCancel; the close box to OnCancel.

#include "qt/dialog_units.h"
#include "res/string_table.h"
#include "ui/control_state.h"
#include "ui/view.h"

#include <QFont>
#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace quarn::qt {

class AnimationWidget;
class DialogWidget;
class IpAddressField;
class MaskedLineEdit;
class SpinArrows;
class TabHost;

class QtView final : public ui::View {
public:
    enum class Placement {
        Window,  // a window of its own (owned by parent when given)
        Child,   // a page inside parent
    };

    QtView(const ui::DialogTemplate& dialogTemplate, Language language, QWidget* parent = nullptr,
           Placement placement = Placement::Window);
    ~QtView() override;
    QtView(const QtView&) = delete;
    QtView& operator=(const QtView&) = delete;

    // --- Qt side -------------------------------------------------------------------------
    // The dialog's window, or the page widget of a child dialog.
    QWidget* Widget() const;
    // The widget of a control (the first control with that id); null for an unknown id.
    QWidget* ControlWidget(int id) const;
    // Every control of the template in template order (labels with id -1 too) with its
    // widget.
    std::vector<std::pair<const ui::ControlTemplate*, QWidget*>> Controls() const;
    const QFont& DialogFontUsed() const { return font_; }
    BaseUnits Units() const { return units_; }
    QRect ToPixels(const ui::Rect& rect) const { return DialogToPixels(rect, units_); }
    Language GetLanguage() const { return language_; }

    // Pages: the widget a page dialog of control hostId is created in (the page area of
    // a tab control, or the control's own widget), and placing a page there.
    QWidget* PageParent(int hostId) const;
    void AttachPage(int hostId, QWidget* page);

    ui::ViewListener* Listener() const { return listener_; }
    // Called after every call into the listener (the platform ends modal runs there).
    void SetAfterDispatch(std::function<void()> hook) { afterDispatch_ = std::move(hook); }
    // How many calls into the listener are running now (the view must not be deleted
    // while one is).
    int DispatchDepth() const { return dispatchDepth_; }
    // Gives the keyboard focus to the first control that takes it, in template order.
    void FocusFirstControl();

    // --- View ----------------------------------------------------------------------------
    const ui::DialogTemplate& Template() const override { return template_; }
    bool HasControl(int id) const override;
    void SetListener(ui::ViewListener* listener) override { listener_ = listener; }

    void SetCaption(std::string_view caption) override;
    std::string Caption() const override { return caption_; }
    void AddSystemMenuItem(int commandId, std::string_view text) override;
    void ShowWindow(bool visible) override;
    bool IsWindowVisible() const override { return windowVisible_; }

    std::string GetText(int id) const override;
    void SetText(int id, std::string_view text) override;
    void Enable(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void Show(int id, bool visible) override;
    bool IsVisible(int id) const override;
    void SetFocus(int id) override;
    int FocusedControl() const override;

    int GetCheck(int id) const override;
    void SetCheck(int id, int state) override;

    void SetReadOnly(int id, bool readOnly) override;
    void SetLimitText(int id, int maxLength) override;
    void SetSelection(int id, int start, int end) override;
    void ScrollToEnd(int id) override;
    bool IsReadOnly(int id) const override;
    std::pair<int, int> Selection(int id) const override;

    void MaskedEditSetMask(int id, std::string_view mask) override;
    void MaskedEditSetPlaceholder(int id, char placeholder) override;
    std::string MaskedEditEnteredText(int id) const override;
    int MaskedEditFirstOpenPosition(int id, int from) const override;

    void ComboClear(int id) override;
    int ComboAdd(int id, std::string_view text) override;
    int ComboCount(int id) const override;
    std::string ComboItem(int id, int index) const override;
    int ComboCurSel(int id) const override;
    void ComboSetCurSel(int id, int index) override;

    void ListInsertColumn(int id, int column, std::string_view title, int widthPixels, ui::Align align) override;
    int ListColumnCount(int id) const override;
    std::string ListColumnTitle(int id, int column) const override;
    int ListColumnWidth(int id, int column) const override;
    void ListSetFullRowSelect(int id, bool fullRow, bool gridLines) override;
    void ListSetFont(int id, std::string_view faceName, double pointSize) override;
    void ListSetImages(int id, std::vector<std::string> imageNames) override;
    bool ListDeleteAll(int id) override;
    bool ListDeleteItem(int id, int row) override;
    int ListInsertItem(int id, int row, std::string_view text, int image = -1) override;
    void ListSetItemText(int id, int row, int column, std::string_view text) override;
    void ListSetItemImage(int id, int row, int image) override;
    std::string ListItemText(int id, int row, int column) const override;
    int ListItemImage(int id, int row) const override;
    int ListCount(int id) const override;
    int ListSelected(int id) const override;
    void ListSelect(int id, int row) override;

    void TreeDeleteAll(int id) override;
    ui::TreeItem TreeInsert(int id, ui::TreeItem parent, std::string_view text, int image = -1,
                            ui::TreePlace place = ui::TreePlace::Last) override;
    void TreeExpand(int id, ui::TreeItem item) override;
    void TreeSetImages(int id, std::vector<std::string> imageNames) override;
    std::vector<ui::TreeItem> TreeChildren(int id, ui::TreeItem parent) const override;
    std::string TreeText(int id, ui::TreeItem item) const override;
    int TreeItemImage(int id, ui::TreeItem item) const override;

    void TabInsert(int id, int index, std::string_view caption) override;
    int TabCount(int id) const override;
    std::string TabCaption(int id, int index) const override;
    int TabCurSel(int id) const override;
    void TabSetCurSel(int id, int index) override;

    void SpinSetRange(int id, int lowest, int highest) override;
    void SpinSetPos(int id, int position) override;
    int SpinPos(int id) const override;
    void SpinSetBuddy(int id, int buddyId) override;

    int IpGetAddress(int id, std::array<std::uint8_t, 4>& octets) const override;
    void IpSetAddress(int id, const std::array<std::uint8_t, 4>& octets) override;
    void IpClear(int id) override;

    void AnimationPlay(int id) override;
    void AnimationStop(int id) override;
    bool AnimationPlaying(int id) const override;

private:
    // The widgets and what a person changes, beside what only the program does.
    struct Control : ui::ControlState {
        QWidget* widget = nullptr;       // the outer widget (its geometry is the control's)
        QWidget* focusWidget = nullptr;  // the part that takes the keyboard focus
        QLabel* label = nullptr;
        QAbstractButton* button = nullptr;
        QGroupBox* group = nullptr;
        QLineEdit* line = nullptr;  // single-line edit, masked edit, editable combo's field
        MaskedLineEdit* masked = nullptr;
        QPlainTextEdit* plain = nullptr;
        QComboBox* combo = nullptr;
        QTableWidget* table = nullptr;
        QTreeWidget* tree = nullptr;
        TabHost* tab = nullptr;
        SpinArrows* spin = nullptr;
        IpAddressField* ip = nullptr;
        AnimationWidget* animation = nullptr;
        QButtonGroup* radioGroup = nullptr;
        int radioGroupIndex = -1;

        // The bytes last given (template or SetText) and what the widget showed right
        // after; while it still shows that, the bytes are the text.
        std::string text;
        QString shown;
        bool userChanged = false;  // multi-line edit: a person changed the text since
        QString plainShown;        // multi-line edit: the text on screen
        // list view
        std::vector<QIcon> images;
        bool fullRowSelect = false;
        bool suppressNextClick = false;
        // tree view
        std::map<int, QTreeWidgetItem*> treeItems;
        int nextHandle = 1;
        int treeSelected = 0;
        // tab control
        bool tabNoSelection = false;
        // spin (a number typed into the buddy becomes the position when it is read)
        mutable int position = 0;
    };

    class EventRelay;
    class Suppress;
    class Dispatch;

    void Build();
    void BuildControl(Control& control);
    // One builder per control kind: makes the widget, may change its geometry.
    void BuildLabel(Control& control, std::size_t index, QRect& geometry);
    void BuildIcon(Control& control, std::size_t index, QRect& geometry);
    void BuildButton(Control& control, std::size_t index, QRect& geometry);
    void BuildCheck(Control& control, std::size_t index, QRect& geometry);
    void BuildRadio(Control& control, std::size_t index, QRect& geometry);
    void BuildGroupBox(Control& control, std::size_t index, QRect& geometry);
    void BuildEdit(Control& control, std::size_t index, QRect& geometry);
    void BuildCombo(Control& control, std::size_t index, QRect& geometry);
    void BuildListView(Control& control, std::size_t index, QRect& geometry);
    void BuildTreeView(Control& control, std::size_t index, QRect& geometry);
    void BuildTab(Control& control, std::size_t index, QRect& geometry);
    void BuildSpin(Control& control, std::size_t index, QRect& geometry);
    void BuildIpAddress(Control& control, std::size_t index, QRect& geometry);
    void BuildAnimation(Control& control, std::size_t index, QRect& geometry);
    void SetTextQuietly(Control& control, std::string_view text);
    void LinkControls();
    void PlaceSpin(Control& spin);
    void InstallFilters(QWidget* widget);

    Control& At(int id) { return controls_.At(id); }
    const Control& At(int id) const { return controls_.At(id); }
    Control& OfKinds(int id, std::initializer_list<ui::ControlKind> kinds, const char* operation)
    {
        return controls_.Of(id, kinds, operation);
    }
    const Control& OfKinds(int id, std::initializer_list<ui::ControlKind> kinds, const char* operation) const
    {
        return controls_.Of(id, kinds, operation);
    }

    // Notifications and the listener
    void Raise(int id, ui::Notification code, int item = -1, int x = 0, int y = 0);
    void CallOk();
    void CallCancel();
    void AfterDispatch();
    bool HandleKey(QKeyEvent* event);
    bool FilterEvent(QObject* watched, QEvent* event);
    int ControlIdOf(const QWidget* widget) const;

    // Kinds
    void ButtonClicked(Control& control);
    void SetLineText(Control& control, std::string_view bytes);
    void SetPlainText(Control& control, std::string_view bytes);
    void SetComboSel(Control& control, int index);
    int AddComboItem(Control& control, std::string_view text);
    void RefreshListRow(Control& control, int row);
    void ListRowsSelected(Control& control, const std::vector<int>& rows);
    void ListMouse(Control& control, ui::Notification code, int row, QPoint global);
    void RefreshTreeImages(Control& control);
    void SpinStep(Control& spin, int direction);
    void WriteBuddy(Control& spin);

    QWidget* parent_;
    ui::DialogTemplate template_;
    Language language_;
    Placement placement_;
    QFont font_;
    BaseUnits units_;
    QPointer<DialogWidget> root_;
    std::unique_ptr<EventRelay> relay_;
    ui::ControlTable<Control> controls_;  // template order, every control
    std::unordered_map<const QWidget*, std::size_t> byWidget_;
    std::string caption_;
    bool windowVisible_ = false;
    ui::ViewListener* listener_ = nullptr;
    std::function<void()> afterDispatch_;
    int suppress_ = 0;
    int dispatchDepth_ = 0;
    int focusNotified_ = 0;  // the control last reported with SetFocus
};

}  // namespace quarn::qt
