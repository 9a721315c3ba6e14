#pragma once
// Dialog templates: a dialog is described by its size, font, caption and one row per
// control (id, kind, rectangle in dialog units, text, style). Any view can realise it:
// the in-memory view of the tests or the Qt widgets of the program.

#include "res/string_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::ui {

// A text in both languages of the program.
struct Bilingual {
    std::string en;
    std::string ko;
    const std::string& In(Language language) const { return language == Language::Korean && !ko.empty() ? ko : en; }
};

enum class ControlKind {
    Static,  // a label
    Icon,    // a static picture (the application icon)
    Button,
    Check,  // check box
    Radio,  // radio button; kGroupStart starts a group
    GroupBox,
    Edit,
    Combo,     // kDropDownList: choose only; otherwise editable
    ListView,  // report view
    TreeView,
    Tab,
    Spin,       // up-down control; kAutoBuddy takes the control before it as buddy
    IpAddress,  // four octets
    Animation,
    MaskedEdit,  // the Bluetooth address edit
};

// Style flags of a control.
enum ControlStyle : std::uint32_t {
    kNone = 0,
    kDisabled = 1u << 0,
    kHidden = 1u << 1,
    kGroupStart = 1u << 2,  // starts a radio group (and a tab-order group)
    kDefaultButton = 1u << 3,
    kReadOnly = 1u << 4,
    kPassword = 1u << 5,
    kMultiLine = 1u << 6,
    kVScroll = 1u << 7,
    kHScroll = 1u << 8,
    kWantReturn = 1u << 9,
    kNumber = 1u << 10,        // edit takes digits only
    kDropDownList = 1u << 11,  // combo without an edit field
    kSorted = 1u << 12,
    kCentered = 1u << 13,  // centred text (statics, group box captions)
    kAlignRight = 1u << 14,
    kSingleSelection = 1u << 15,
    kShowSelectionAlways = 1u << 16,
    kNoSortHeader = 1u << 17,
    kAutoBuddy = 1u << 18,    // spin: the previous control in template order is its buddy
    kSetBuddyInt = 1u << 19,  // spin: writes its position into the buddy as a number
    kTreeLines = 1u << 20,    // tree: lines, buttons and lines at the root
    kNoTabStop = 1u << 21,
    kBorder = 1u << 22,
    kTransparent = 1u << 23,  // animation: transparent background
    kUpperCase = 1u << 24,
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    bool operator==(const Rect&) const = default;
};

struct ControlTemplate {
    int id = -1;  // -1 for labels and frames no handler refers to
    ControlKind kind = ControlKind::Static;
    Rect rect;
    Bilingual text;
    std::uint32_t style = kNone;
    int maxLength = 0;  // edits: the most characters the user can type; 0 = no limit
};

// Style flags of a dialog.
enum DialogStyle : std::uint32_t {
    kChild = 1u << 0,  // a page inside another window, without caption
    kSystemMenu = 1u << 1,
    kMinimizeBox = 1u << 2,
    kModalFrame = 1u << 3,
    kNoCaption = 1u << 4,
};

struct DialogTemplate {
    int id = 0;
    int width = 0, height = 0;  // dialog units
    std::string fontName;       // "Arial", "System"
    int fontPointSize = 9;
    Bilingual caption;
    std::uint32_t style = kNone;
    std::vector<ControlTemplate> controls;

    const ControlTemplate* Find(int controlId) const;
};

// Every template of the program, by id; null for an unknown id.
const DialogTemplate* FindTemplate(int id);
std::vector<int> TemplateIds();

}  // namespace quarn::ui
