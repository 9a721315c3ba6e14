#pragma once
// What a dialog's behaviour may do to its controls, by control id, and the notifications
// the controls raise back. Two implementations realise a template: MemoryView (in
// memory, for tests and for dialogs without a display) and QtView (real widgets).
// Texts are 8-bit, as the device protocol is.

#include "controls/locale_separators.h"
#include "ui/template.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn::ui {

enum class Notification {
    Clicked,          // button, check box or radio button pressed
    EditChange,       // EN_CHANGE: the text of an edit changed by the user
    ComboSelChange,   // CBN_SELCHANGE
    ListItemChanged,  // LVN_ITEMCHANGED: a row became selected (item = row)
    ListClick,        // NM_CLICK on a list (item = row under the mouse or -1)
    ListDoubleClick,  // NM_DBLCLK
    ListRightClick,   // NM_RCLICK (item, x, y: position in screen pixels for a popup)
    TabClick,         // NM_CLICK on the tab strip (the selection has already changed)
    TabSelChange,     // TCN_SELCHANGE
    TreeSelChange,
    SpinDelta,  // the spin moved (item = new position)
    SetFocus,
    KillFocus,
};

struct NotifyInfo {
    int id = 0;
    Notification code = Notification::Clicked;
    int item = -1;
    int x = 0, y = 0;
};

// Keys that dialogs look at before the controls get them.
enum class Key { Enter, Escape, Other };

class ViewListener {
public:
    virtual ~ViewListener() = default;
    virtual void OnNotify(const NotifyInfo& info) = 0;
    // A key pressed anywhere in the dialog; true when the dialog consumed it.
    virtual bool OnPreTranslateKey(Key key, int focusedControlId) = 0;
    // Enter (the default button), Escape or the close box.
    virtual void OnOK() = 0;
    virtual void OnCancel() = 0;
    // The window is about to be painted.
    virtual void OnPaint() {}
    // An item added to the window's system menu was chosen.
    virtual void OnSysCommand(int /*commandId*/) {}
};

enum class Align { Left, Center, Right };

// Where a new tree item goes among its siblings.
enum class TreePlace { Last, First };

struct TreeItem {
    int handle = 0;  // 0 = none / the root
    bool operator==(const TreeItem&) const = default;
};

// The separators the masked edits of both views show: the user locale's, read when a
// masked edit is built, unless a test has put others in place (nothing: the locale's).
namespace detail {
inline std::optional<LocaleSeparators>& MaskedEditSeparatorsInPlace()
{
    static std::optional<LocaleSeparators> separators;
    return separators;
}
}  // namespace detail

inline void SetMaskedEditSeparators(std::optional<LocaleSeparators> separators)
{
    detail::MaskedEditSeparatorsInPlace() = separators;
}

inline LocaleSeparators MaskedEditSeparators()
{
    const std::optional<LocaleSeparators>& inPlace = detail::MaskedEditSeparatorsInPlace();
    return inPlace ? *inPlace : ReadUserLocaleSeparators();
}

class View {
public:
    virtual ~View() = default;

    virtual const DialogTemplate& Template() const = 0;
    virtual bool HasControl(int id) const = 0;
    virtual void SetListener(ViewListener* listener) = 0;

    // Window
    virtual void SetCaption(std::string_view caption) = 0;
    virtual std::string Caption() const = 0;
    virtual void ShowWindow(bool visible) = 0;
    virtual bool IsWindowVisible() const = 0;
    // Adds a separator and an item to the window's system menu.
    virtual void AddSystemMenuItem(int /*commandId*/, std::string_view /*text*/) {}

    // Any control
    virtual std::string GetText(int id) const = 0;
    // A text set on an edit raises EditChange, as when the person types it (dialogs that
    // enable buttons by the edits' contents rely on it); other kinds raise nothing.
    virtual void SetText(int id, std::string_view text) = 0;
    virtual void Enable(int id, bool enabled) = 0;
    virtual bool IsEnabled(int id) const = 0;
    virtual void Show(int id, bool visible) = 0;
    virtual bool IsVisible(int id) const = 0;
    virtual void SetFocus(int id) = 0;
    virtual int FocusedControl() const = 0;  // 0 when none

    // Check boxes and radio buttons (0 unchecked, 1 checked)
    virtual int GetCheck(int id) const = 0;
    virtual void SetCheck(int id, int state) = 0;

    // Edits
    virtual void SetReadOnly(int id, bool readOnly) = 0;
    virtual bool IsReadOnly(int id) const = 0;
    virtual void SetLimitText(int id, int maxLength) = 0;
    virtual void SetSelection(int id, int start, int end) = 0;  // -1 end = to the end
    virtual std::pair<int, int> Selection(int id) const = 0;    // start and end; the caret twice when none
    virtual void ScrollToEnd(int id) = 0;

    // Masked edits (COXMaskedEdit). Their text (GetText) is the window text: every
    // position of the mask, literals and placeholders included. SetText is a text set
    // from outside: where the text holds the mask's literals at their place they are
    // dropped, so "00:11:22:33:44:55" and "001122334455" give the same address.
    virtual void MaskedEditSetMask(int id, std::string_view mask) = 0;
    // NUL, "\n", "\r" and 0x7F are refused: the placeholder stays as it is.
    virtual void MaskedEditSetPlaceholder(int id, char placeholder) = 0;
    // The characters of the input positions in order, placeholders included.
    virtual std::string MaskedEditEnteredText(int id) const = 0;
    // The first empty input position at or after from; the count of positions when
    // every one is filled (17 for a complete address).
    virtual int MaskedEditFirstOpenPosition(int id, int from) const = 0;

    // Combo boxes
    virtual void ComboClear(int id) = 0;
    virtual int ComboAdd(int id, std::string_view text) = 0;  // the new item's index
    virtual int ComboCount(int id) const = 0;
    virtual std::string ComboItem(int id, int index) const = 0;
    virtual int ComboCurSel(int id) const = 0;  // -1 when none
    virtual void ComboSetCurSel(int id, int index) = 0;

    // List views (report view)
    virtual void ListInsertColumn(int id, int column, std::string_view title, int widthPixels, Align align) = 0;
    virtual int ListColumnCount(int id) const = 0;
    virtual std::string ListColumnTitle(int id, int column) const = 0;
    virtual int ListColumnWidth(int id, int column) const = 0;
    virtual void ListSetFullRowSelect(int id, bool fullRow, bool gridLines) = 0;
    // The list's own font by face name and size; the face "SYSTEM_FIXED_FONT" is the
    // desktop's fixed-pitch font.
    virtual void ListSetFont(int id, std::string_view faceName, double pointSize) = 0;
    virtual void ListSetImages(int id, std::vector<std::string> imageNames) = 0;
    virtual bool ListDeleteAll(int id) = 0;
    // Deletes one row; afterwards no row is selected. False for a row that is not there.
    virtual bool ListDeleteItem(int id, int row) = 0;
    virtual int ListInsertItem(int id, int row, std::string_view text, int image = -1) = 0;
    virtual void ListSetItemText(int id, int row, int column, std::string_view text) = 0;
    virtual void ListSetItemImage(int id, int row, int image) = 0;
    virtual std::string ListItemText(int id, int row, int column) const = 0;
    virtual int ListItemImage(int id, int row) const = 0;
    virtual int ListCount(int id) const = 0;
    virtual int ListSelected(int id) const = 0;    // first selected row or -1
    virtual void ListSelect(int id, int row) = 0;  // raises no notification

    // Tree views
    virtual void TreeDeleteAll(int id) = 0;
    virtual TreeItem TreeInsert(int id, TreeItem parent, std::string_view text, int image = -1,
                                TreePlace place = TreePlace::Last) = 0;
    virtual void TreeExpand(int id, TreeItem item) = 0;
    virtual void TreeSetImages(int id, std::vector<std::string> imageNames) = 0;
    virtual std::vector<TreeItem> TreeChildren(int id, TreeItem parent) const = 0;
    virtual std::string TreeText(int id, TreeItem item) const = 0;
    virtual int TreeItemImage(int id, TreeItem item) const = 0;  // -1 for none or a bad item

    // Tab controls
    virtual void TabInsert(int id, int index, std::string_view caption) = 0;
    virtual int TabCount(int id) const = 0;
    virtual std::string TabCaption(int id, int index) const = 0;
    virtual int TabCurSel(int id) const = 0;
    virtual void TabSetCurSel(int id, int index) = 0;  // raises no notification

    // Spins
    virtual void SpinSetRange(int id, int lowest, int highest) = 0;
    virtual void SpinSetPos(int id, int position) = 0;
    virtual int SpinPos(int id) const = 0;
    virtual void SpinSetBuddy(int id, int buddyId) = 0;

    // IP address fields: the count of fields that are not blank
    virtual int IpGetAddress(int id, std::array<std::uint8_t, 4>& octets) const = 0;
    virtual void IpSetAddress(int id, const std::array<std::uint8_t, 4>& octets) = 0;
    virtual void IpClear(int id) = 0;

    // Animations
    virtual void AnimationPlay(int id) = 0;
    virtual void AnimationStop(int id) = 0;
    virtual bool AnimationPlaying(int id) const = 0;
};

}  // namespace quarn::ui
