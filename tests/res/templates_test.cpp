/*
 * Checks the dialog templates the UI is built from, looked up through TemplateIds and
 * FindTemplate. Fixed tables pin down each shell dialog's frame and the id, kind, place, English
 * text, style flags and length limit of its controls. Further tests walk every template and hold
 * layout rules: every control lies inside its dialog, controls overlap only inside a group box or
 * tab or as a spin on the control before it, ids are unique, radio runs are bracketed by group
 * starts, and there is at most one default button. Rectangle helpers and ExpectBilingual serve
 * these checks, and a last test exercises IsValidUtf8 directly.
 */
#include "text/utf8.h"
#include "ui/template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::ui {
namespace {

// The about box, the main window, the discovery and login dialogs, the six pages and the
// reboot wait window.
const std::vector<int> kShellTemplates = {100, 102, 129, 130, 131, 132, 133, 141, 143, 154, 158};

// True when any byte has its high bit set. The cast to unsigned char is needed because char may be
// signed, where such a byte would compare as negative and never reach 0x80. Empty text gives
// false.
bool HasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Counts occurrences that do not overlap, because each search resumes just past the previous
// match: "\r\n\r\n" holds "\r\n" twice, and "aaa" holds "aa" once.
std::size_t Count(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (auto pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + part.size())) {
        ++count;
    }
    return count;
}

// The part of a control that takes room on the dialog: a combo box's rectangle includes its
// list, which drops down over the controls below it, so only its field counts.
Rect Footprint(const ControlTemplate& control)
{
    Rect rect = control.rect;
    // Only a combo is clipped: a combo of height 80 takes 14 units of room, while one of height 12
    // keeps its 12.
    if (control.kind == ControlKind::Combo) rect.height = std::min(rect.height, 14);
    return rect;
}

// Edges that merely touch do not count. For a {0,0,10,10} and b {10,0,5,5}, the test 10 < 10
// fails, so they do not intersect.
bool Intersect(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Edges are inclusive, so a rectangle contains itself, and a control flush with the dialog's
// border still lies inside it.
bool Contains(const Rect& outer, const Rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Group boxes and tabs are the kinds whose rectangle may enclose other controls without that
// counting as an overlap.
bool IsFrame(const ControlTemplate& control) { return control.kind == ControlKind::GroupBox || control.kind == ControlKind::Tab; }

// Used only in failure messages. Controls without an id show as -1, so their text is what tells
// them apart.
std::string Describe(const ControlTemplate& control) { return std::to_string(control.id) + " \"" + control.text.en + "\""; }

TEST(Templates, EveryTemplateIsFoundByItsId)
{
    const std::vector<int> ids = TemplateIds();
    // Together with the next check this requires strictly increasing ids: sorted, with no two
    // equal neighbours.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    for (int id : kShellTemplates) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    for (int id : ids) {
        const DialogTemplate* dialog = FindTemplate(id);
        ASSERT_NE(dialog, nullptr) << id;
        EXPECT_EQ(dialog->id, id);
        EXPECT_FALSE(dialog->controls.empty()) << id;
        // FindTemplate must hand back the same pointer each time, so callers may keep it rather
        // than look the template up again.
        EXPECT_EQ(FindTemplate(id), dialog) << "the same template on every call: " << id;
    }
    // Negative, zero and large ids, and ids that fall between listed ones, must all give nullptr
    // rather than a near match.
    for (int id : {-1, 0, 101, 103, 999, 1000, 32777}) EXPECT_EQ(FindTemplate(id), nullptr) << id;
}

TEST(Templates, DialogFrames)
{
    struct Case {
        int id;
        int width, height;
        std::string_view font;
        int points;
        std::string_view caption;
        std::uint32_t style;
    };
    const Case cases[] = {
        {100, 235, 55, "Arial", 9, "Velmo-Quarn Info", kModalFrame | kSystemMenu},
        {102, 311, 244, "Arial", 9, "VelmoQuarn software", kSystemMenu | kMinimizeBox | kModalFrame},
        {129, 293, 156, "Arial", 9, "", kChild},
        {130, 287, 150, "Arial", 9, "", kChild},
        {131, 287, 150, "Arial", 9, "", kChild},
        {132, 223, 175, "System", 10, "Velmo-Quarn software", kSystemMenu},
        {133, 125, 64, "System", 10, "Login", kModalFrame | kSystemMenu},
        {141, 300, 171, "Arial", 9, "", kChild},
        {143, 171, 21, "System", 10, "", kModalFrame | kNoCaption},
        {154, 287, 150, "Arial", 9, "", kChild},
        {158, 287, 150, "Arial", 9, "", kChild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const DialogTemplate* dialog = FindTemplate(c.id);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->width, c.width);
        EXPECT_EQ(dialog->height, c.height);
        EXPECT_EQ(dialog->fontName, c.font);
        EXPECT_EQ(dialog->fontPointSize, c.points);
        EXPECT_EQ(dialog->caption.en, c.caption);
        // Style is compared whole, so any extra flag on a dialog fails here. The controls test
        // only requires its listed flags to be present.
        EXPECT_EQ(dialog->style, c.style);
    }
}

// Finds a control by id, or, for the id -1, by its kind and English text.
const ControlTemplate* FindControl(const DialogTemplate& dialog, int id, ControlKind kind, std::string_view text)
{
    // A real id goes through the dialog's own Find. For -1, the first control with that id, kind
    // and exact English text is returned, so two identical unnamed controls cannot be told apart.
    if (id != -1) return dialog.Find(id);
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == -1 && control.kind == kind && control.text.en == text) return &control;
    }
    return nullptr;
}

TEST(Templates, ControlsHaveTheirIdsKindsPlacesTextsAndStyles)
{
    struct Case {
        int dialog;
        int id;
        ControlKind kind;
        std::optional<Rect> rect;  // none where the layout is the template's own choice
        std::string_view text;
        std::uint32_t style = kNone;  // flags that must be set
        // Compared exactly, so every case without a limit asserts the control's maxLength is 0.
        int maxLength = 0;
    };
    using K = ControlKind;
    const Case cases[] = {
        {100, 1, K::Button, std::nullopt, "OK", kDefaultButton},
        {100, -1, K::Static, std::nullopt, "VelmoQuarn ver 2.1.1"},
        {100, -1, K::Icon, std::nullopt, ""},
        {102, 1000, K::Tab, Rect{11, 5, 288, 157}, ""},
        {102, 1036, K::Edit, Rect{10, 165, 288, 75}, "", kMultiLine | kReadOnly | kWantReturn | kVScroll | kHScroll | kBorder},
        {129, -1, K::GroupBox, Rect{5, 3, 275, 134}, ""},
        {129, 1080, K::GroupBox, Rect{17, 11, 250, 25}, "Operation Mode"},
        {129, -1, K::Static, Rect{37, 21, 54, 8}, "Current Mode  :"},
        {129, 1073, K::Static, Rect{98, 21, 37, 8}, ""},
        {129, 1006, K::Button, Rect{154, 18, 97, 14}, "Advanced Configuration"},
        {129, 1081, K::GroupBox, Rect{17, 38, 250, 74}, "Mode Change"},
        {129, 1003, K::Radio, Rect{34, 51, 53, 8}, "Server Mode", kGroupStart},
        {129, 1004, K::Radio, Rect{112, 51, 54, 8}, "Client Mode"},
        {129, 1005, K::Radio, Rect{191, 51, 54, 8}, "Vertex Mode"},
        {129, 1093, K::Radio, Rect{34, 64, 64, 10}, "Repeater Mode"},
        {129, 1094, K::Radio, Rect{112, 64, 67, 10}, "Serial Hub Mode"},
        {129, 1107, K::Radio, Rect{191, 65, 59, 9}, "RS232 Mode"},
        {129, 1072, K::Button, Rect{197, 78, 58, 11}, "Apply", kGroupStart},
        {129, -1, K::Static, Rect{35, 92, 219, 17},
         "* Note : Make sure of No Bluetooth Serial Connection to Velmo-Quarn.\r\n"
         "           You can't change the operation mode while connected."},
        {129, 1002, K::Button, Rect{17, 114, 64, 12}, "Search"},
        {129, 2, K::Button, Rect{202, 114, 64, 12}, "Quit"},
        {130, 1031, K::Edit, std::nullopt, ""},
        {130, 1024, K::Edit, std::nullopt, ""},
        {130, 1040, K::Spin, std::nullopt, "", kSetBuddyInt},
        {130, 1086, K::Edit, std::nullopt, ""},
        {130, 1085, K::Spin, std::nullopt, "", kAutoBuddy | kSetBuddyInt},
        {130, 1026, K::Combo, std::nullopt, "", kDropDownList},
        {130, 1027, K::Edit, std::nullopt, "", kNone, 18},
        {130, 1035, K::Check, std::nullopt, "Pairable"},
        {130, 1019, K::Check, std::nullopt, "Connectable"},
        {130, 1020, K::Check, std::nullopt, "Discoverable"},
        {130, 1041, K::Button, std::nullopt, "Apply"},
        {130, 1079, K::Button, std::nullopt, "Refresh"},
        {130, 1082, K::GroupBox, std::nullopt, "Local Devices"},
        {130, 1054, K::ListView, std::nullopt, ""},
        {130, -1, K::Static, std::nullopt, "LinkTimeout"},
        {130, -1, K::Static, std::nullopt, "sec"},
        {130, -1, K::Static, std::nullopt, "PIN Code"},
        {131, 1007, K::ListView, Rect{6, 9, 271, 104}, "", kBorder},
        {131, -1, K::GroupBox, Rect{3, 0, 280, 118}, ""},
        {131, 1079, K::Button, Rect{207, 122, 75, 12}, "Refresh"},
        {131, 1083, K::Button, Rect{4, 122, 75, 12}, "Disconnect"},
        {132, 1007, K::ListView, Rect{10, 6, 203, 98}, "", kSingleSelection | kShowSelectionAlways | kNoSortHeader},
        {132, 1008, K::Button, Rect{10, 108, 74, 13}, "Search Velmo-Quarn"},
        {132, 1067, K::Button, Rect{139, 108, 74, 13}, "Cancel"},
        {132, -1, K::GroupBox, Rect{10, 125, 203, 44}, "<<  Connection  >>", kCentered},
        {132, -1, K::Static, Rect{19, 137, 50, 8}, "IP Address    :"},
        {132, 1058, K::Edit, Rect{75, 135, 60, 13}, ""},
        {132, -1, K::Static, Rect{18, 152, 53, 8}, "Control Port   :"},
        {132, 1023, K::Edit, Rect{75, 150, 38, 13}, ""},
        {132, 1009, K::Button, Rect{150, 140, 51, 17}, "Connect", kDisabled},
        {133, -1, K::Static, Rect{11, 9, 32, 12}, "UserID"},
        {133, 1013, K::Edit, Rect{64, 7, 51, 13}, "admin"},
        {133, -1, K::Static, Rect{11, 26, 40, 13}, "Password"},
        {133, 1021, K::Edit, Rect{64, 24, 51, 13}, "", kPassword},
        {133, 1011, K::Button, Rect{11, 44, 39, 13}, "OK", kDefaultButton},
        {133, 1012, K::Button, Rect{76, 44, 39, 13}, "Cancel"},
        {141, 1078, K::Button, Rect{9, 111, 43, 13}, "Back up"},
        {141, 1079, K::Button, Rect{54, 111, 43, 13}, "Restore"},
        {141, 1142, K::Button, Rect{99, 111, 43, 13}, "Log"},
        {141, 1077, K::Button, Rect{233, 111, 43, 13}, "Reboot"},
        {141, -1, K::Static, std::nullopt, "* Note :  You can't restore while bluetooth serial connected. "},
        {143, 1078, K::Animation, Rect{24, 3, 16, 15}, "", kTransparent},
        {143, -1, K::Static, std::nullopt, "Rebooting. . .  Wait a second."},
        {154, 1105, K::Edit, std::nullopt, ""},
        {154, 1106, K::Edit, std::nullopt, ""},
        {154, 1103, K::Combo, std::nullopt, "General\nLimited", kDropDownList | kSorted},
        {154, 1098, K::Button, std::nullopt, "Start"},
        {154, 1097, K::Button, std::nullopt, "Stop"},
        {154, 1104, K::ListView, std::nullopt, ""},
        {154, -1, K::Static, std::nullopt, "Interval (sec)"},
        {154, -1, K::Static, std::nullopt, "Length (sec)"},
        {154, -1, K::Static, std::nullopt, "Inquiry Access Code"},
        {158, 1113, K::TreeView, std::nullopt, "Tree1", kTreeLines},
        {158, 1079, K::Button, std::nullopt, "Refresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dialog << "/" << c.id << " \"" << c.text << "\"");
        const DialogTemplate* dialog = FindTemplate(c.dialog);
        ASSERT_NE(dialog, nullptr);
        // The same call serves named and unnamed controls, so an unnamed case is found only when
        // its English text matches exactly, trailing spaces included.
        const ControlTemplate* control = FindControl(*dialog, c.id, c.kind, c.text);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind, c.kind);
        EXPECT_EQ(control->text.en, c.text);
        // Cases with no rectangle skip the position check entirely, leaving that layout free to
        // change.
        if (c.rect) {
            EXPECT_EQ(control->rect.x, c.rect->x);
            EXPECT_EQ(control->rect.y, c.rect->y);
            EXPECT_EQ(control->rect.width, c.rect->width);
            EXPECT_EQ(control->rect.height, c.rect->height);
        }
        // A subset test: with kMultiLine | kReadOnly expected, a control that also has kBorder
        // still passes, but one lacking kReadOnly fails.
        EXPECT_EQ(control->style & c.style, c.style);
        // An exact match, so a limit that is added or dropped anywhere in the table's controls is
        // caught.
        EXPECT_EQ(control->maxLength, c.maxLength);
    }
}

TEST(Templates, OnlyConnectEditAndDelStartDisabledAndNothingStartsHidden)
{
    // The pages disable their own buttons when they are created; the discovery dialog's
    // Connect, the Vertex dialog's maximum (shown only) and the Serial Hub's Edit and Del are
    // disabled by the templates themselves.
    for (int id : TemplateIds()) {
        for (const ControlTemplate& control : FindTemplate(id)->controls) {
            // The whole list of exceptions: 132/1009, 136/1022 and 153/1131 and 1132. Any other
            // control in any template carrying kDisabled fails, and none at all may carry kHidden.
            const bool disabled = (id == 132 && control.id == 1009) || (id == 136 && control.id == 1022) ||
                                  (id == 153 && (control.id == 1131 || control.id == 1132));
            EXPECT_EQ((control.style & kDisabled) != 0, disabled) << id << "/" << Describe(control);
            EXPECT_EQ(control.style & kHidden, 0u) << id << "/" << Describe(control);
        }
    }
}

TEST(Templates, InformationPageShowsItsFieldsInTwoColumnsOfRows)
{
    const DialogTemplate* page = FindTemplate(141);
    ASSERT_NE(page, nullptr);
    struct Row {
        std::string_view label;
        int valueId;
    };
    const Row rows[] = {
        {"Product Name", 1031},      {"Model Code", 1055},     {"Version", 1087},     {"Product Serial Number", 1057},
        {"IP Address ", 1058},       {"Control Port  ", 1023}, {"MAC Address", 1059}, {"Bluetooth Friendly Name", 1060},
        {"Bluetooth Address", 1061},
    };
    // Rows start at y 9 and step by 11. Labels sit at x 30 and values at x 130, so each label and
    // its value share a row.
    int y = 9;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Labels such as "IP Address " carry trailing spaces because FindControl compares the
        // English text exactly.
        const ControlTemplate* label = FindControl(*page, -1, ControlKind::Static, row.label);
        const ControlTemplate* value = page->Find(row.valueId);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->kind, ControlKind::Static);
        EXPECT_EQ(value->text.en, "");
        EXPECT_EQ(label->rect.x, 30);
        EXPECT_EQ(value->rect.x, 130);
        EXPECT_EQ(label->rect.y, y);
        EXPECT_EQ(value->rect.y, y);
        y += 11;
    }
    // After the loop y has gone one step past the last row. Nine rows put that row at 9 + 8 × 11 =
    // 97, which pins the row count.
    EXPECT_EQ(y - 11, 97);
}

// A combo box's list may drop down beyond the dialog, as a popup does.
TEST(Templates, EveryControlLiesInsideItsDialog)
{
    for (int id : TemplateIds()) {
        const DialogTemplate& dialog = *FindTemplate(id);
        for (const ControlTemplate& control : dialog.controls) {
            SCOPED_TRACE(::testing::Message() << id << "/" << Describe(control));
            // Zero or negative sizes are refused before containment is checked, since an empty
            // rectangle would pass Contains trivially.
            EXPECT_GT(control.rect.width, 0);
            EXPECT_GT(control.rect.height, 0);
            // The dialog's own rectangle starts at 0,0 in its coordinates. Footprint keeps a
            // combo's list out of the check, so only its field must fit.
            EXPECT_TRUE(Contains(Rect{0, 0, dialog.width, dialog.height}, Footprint(control)));
        }
    }
}

TEST(Templates, ControlsDoNotOverlapExceptInsideFramesAndSpinsOnTheirBuddies)
{
    int framed = 0;
    for (int id : TemplateIds()) {
        const std::vector<ControlTemplate>& controls = FindTemplate(id)->controls;
        // Every unordered pair is tested once, so the order of a and b matters only for the frame
        // and spin cases below.
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const ControlTemplate& a = controls[i];
                const ControlTemplate& b = controls[j];
                const Rect ra = Footprint(a);
                const Rect rb = Footprint(b);
                if (!Intersect(ra, rb)) continue;
                // A frame is excused only when the other control lies wholly inside it. A control
                // that crosses a frame's edge still fails.
                if ((IsFrame(a) && Contains(ra, rb)) || (IsFrame(b) && Contains(rb, ra))) {
                    ++framed;
                    continue;
                }
                // A spin is excused only when it comes directly after the control it overlaps and
                // carries kAutoBuddy. A spin placed elsewhere in the list, or without that flag,
                // fails.
                const bool spinOnBuddy = j == i + 1 && b.kind == ControlKind::Spin && (b.style & kAutoBuddy) != 0;
                EXPECT_TRUE(spinOnBuddy) << id << ": " << Describe(a) << " overlaps " << Describe(b);
            }
        }
    }
    // Guards against the frame exemption never being exercised, for example if Contains stopped
    // matching.
    EXPECT_GT(framed, 0) << "the group boxes hold controls";
}

TEST(Templates, ControlIdsAreUniqueWithinATemplate)
{
    for (int id : TemplateIds()) {
        std::set<int> seen;
        for (const ControlTemplate& control : FindTemplate(id)->controls) {
            // Unnamed controls all share -1, so they are left out. set::insert reports false on a
            // repeat.
            if (control.id == -1) continue;
            EXPECT_TRUE(seen.insert(control.id).second) << id << ": id " << control.id << " twice";
        }
    }
}

TEST(Templates, RadioGroupsStartAndEndWithGroupStart)
{
    int radios = 0;
    for (int id : TemplateIds()) {
        const std::vector<ControlTemplate>& controls = FindTemplate(id)->controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const bool radio = controls[i].kind == ControlKind::Radio;
            // Index 0 has no predecessor, so a radio that opens the list must itself start a
            // group.
            const bool afterRadio = i > 0 && controls[i - 1].kind == ControlKind::Radio;
            radios += radio ? 1 : 0;
            if (radio != afterRadio) {
                // The first radio of a run, and the first control after one, start a group.
                EXPECT_NE(controls[i].style & kGroupStart, 0u) << id << "/" << Describe(controls[i]);
            }
            // Inside a run a group start would split one radio group into two. In dialog 129, 1003
            // starts the run, 1004 through 1107 must not, and the Apply button 1072 after it must.
            if (radio && afterRadio) {
                EXPECT_EQ(controls[i].style & kGroupStart, 0u) << id << "/" << Describe(controls[i]);
            }
        }
    }
    // The total over all templates, so adding or removing a radio anywhere changes it.
    EXPECT_EQ(radios, 10) << "the six modes of the Operation mode page, address or name in Add Device and Add Server";
}

TEST(Templates, AtMostOneDefaultButtonPerDialog)
{
    for (int id : TemplateIds()) {
        const auto& controls = FindTemplate(id)->controls;
        const auto defaults = std::count_if(controls.begin(), controls.end(),
                                            [](const ControlTemplate& c) { return (c.style & kDefaultButton) != 0; });
        // Zero default buttons is allowed. The loop below also confines the flag to push buttons.
        EXPECT_LE(defaults, 1) << id;
        for (const ControlTemplate& control : controls) {
            if (control.style & kDefaultButton) {
                EXPECT_EQ(control.kind, ControlKind::Button) << id;
            }
        }
    }
}

// Both languages or neither; the Korean text well-formed and of the same lines (a combo's
// items, one a line, in the same number).
void ExpectBilingual(const Bilingual& text, const std::string& where)
{
    SCOPED_TRACE(where);
    // An untranslated text, or a Korean text with no English, fails. Two empty texts pass.
    EXPECT_EQ(text.en.empty(), text.ko.empty()) << "\"" << text.en << "\" / \"" << text.ko << "\"";
    EXPECT_TRUE(IsValidUtf8(text.ko)) << text.ko;
    // English must be pure ASCII, so any byte of 0x80 or above belongs only in the Korean text.
    EXPECT_FALSE(HasNonAscii(text.en)) << text.en;
    // The "\n" and "\r" counts also include those inside "\r\n", so the three checks together
    // require the same number of each separator. For "General\nLimited" the Korean text must also
    // hold exactly one "\n", which means two combo items.
    EXPECT_EQ(Count(text.ko, "\r\n"), Count(text.en, "\r\n"));
    EXPECT_EQ(Count(text.ko, "\n"), Count(text.en, "\n"));
    EXPECT_EQ(Count(text.ko, "\r"), Count(text.en, "\r"));
}

TEST(Templates, EveryVisibleTextHasAKoreanTranslation)
{
    int translated = 0;
    for (int id : TemplateIds()) {
        const DialogTemplate& dialog = *FindTemplate(id);
        ExpectBilingual(dialog.caption, std::to_string(id) + " caption");
        // Checks In(Korean) itself, not just the stored field, so an empty caption stays empty in
        // Korean as well.
        EXPECT_EQ(dialog.caption.In(Language::Korean).empty(), dialog.caption.en.empty());
        for (const ControlTemplate& control : dialog.controls) {
            ExpectBilingual(control.text, std::to_string(id) + "/" + Describe(control));
            // Counts controls whose Korean text really holds non-ASCII bytes. The floor of 40
            // catches English copied into the Korean field, which ExpectBilingual alone would
            // accept.
            translated += HasNonAscii(control.text.ko) ? 1 : 0;
        }
    }
    EXPECT_GT(translated, 40);
    // The language picks the text.
    const ControlTemplate* quit = FindTemplate(129)->Find(2);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text.In(Language::English), "Quit");
    // The Korean lookup must return something other than the English text.
    EXPECT_NE(quit->text.In(Language::Korean), "Quit");
}

TEST(Utf8Check, RejectsMalformedTexts)
{
    EXPECT_TRUE(IsValidUtf8("abc"));
    EXPECT_TRUE(IsValidUtf8("\xEC\xA0\x81\xEC\x9A\xA9"));  // two Hangul syllables
    EXPECT_FALSE(IsValidUtf8("\xEC\xA0"));                 // cut short
    EXPECT_FALSE(IsValidUtf8("\x81"));                     // stray continuation byte
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));                 // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));             // surrogate
}

}  // namespace
}  // namespace quarn::ui
