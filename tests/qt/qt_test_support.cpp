/*
 * Builds the dialog template shared by the Qt tests. Control turns a short argument list into one
 * template row. TestTemplate fills a 320 by 240 dialog with rows of many control kinds, taking
 * their ids from the header's enum. Unnamed labels use id -1.
 */
#include "qt_test_support.h"

#include "support/control_rows.h"

namespace quarn::qt::testing {

ui::ControlTemplate Control(int id, ui::ControlKind kind, ui::Rect rect, const char* text, std::uint32_t style, int maxLength)
{
    // The text is passed twice, so both language texts of the row are the same.
    return quarn::testing::ControlRow(id, kind, text, style, maxLength, rect, text);
}

ui::DialogTemplate TestTemplate()
{
    using K = ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTestTemplateId;
    t.width = 320;
    t.height = 240;
    t.fontName = "System";
    t.fontPointSize = 10;
    // The caption is the only text with a distinct second-language form, so a language switch
    // shows in the title.
    t.caption = ui::Bilingual{"Qt test", "\xED\x85\x8C\xEC\x8A\xA4\xED\x8A\xB8"};
    t.style = ui::kSystemMenu | ui::kModalFrame;
    // kGroupStart on kRadioA and kRadioX starts the two radio groups, A–C and X–Y, and kList
    // carries it after them. The group box spans x 195..284 and y 0..44, so it wholly frames
    // radios A–C and X–Y, which the layout test allows. The spin starts at x 80, where its buddy
    // edit (40 + 40) ends. Combo rows carry newline-separated texts.
    t.controls = {
        Control(kUserLabel, K::Static, {7, 7, 50, 10}, "&User name:"),
        Control(kUser, K::Edit, {60, 5, 60, 13}, "", ui::kBorder, 5),
        Control(-1, K::Static, {7, 23, 50, 10}, "Password"),
        Control(kPassword, K::Edit, {60, 21, 60, 13}, "", ui::kPassword | ui::kBorder),
        Control(-1, K::Static, {7, 39, 50, 10}, "Number"),
        Control(kNumberEdit, K::Edit, {60, 37, 60, 13}, "", ui::kNumber | ui::kBorder),
        Control(kSearch, K::Button, {130, 5, 60, 14}, "&Search"),
        Control(kCheck, K::Check, {130, 23, 60, 12}, "Remember"),
        Control(-1, K::GroupBox, {195, 0, 90, 45}, "<<  Choice  >>", ui::kCentered),
        Control(kRadioA, K::Radio, {200, 10, 30, 10}, "A", ui::kGroupStart),
        Control(kRadioB, K::Radio, {200, 21, 30, 10}, "B"),
        Control(kRadioC, K::Radio, {200, 32, 30, 10}, "C"),
        Control(kRadioX, K::Radio, {240, 10, 30, 10}, "X", ui::kGroupStart),
        Control(kRadioY, K::Radio, {240, 21, 30, 10}, "Y"),
        Control(kList, K::ListView, {7, 55, 150, 60}, "",
                ui::kGroupStart | ui::kSingleSelection | ui::kShowSelectionAlways | ui::kNoSortHeader),
        Control(kTabs, K::Tab, {165, 55, 150, 60}, ""),
        Control(-1, K::Static, {7, 120, 30, 10}, "MaxDT"),
        Control(kBuddy, K::Edit, {40, 118, 40, 13}, "", ui::kNumber | ui::kBorder),
        Control(kSpin, K::Spin, {80, 118, 10, 13}, "", ui::kAutoBuddy | ui::kSetBuddyInt | ui::kAlignRight),
        Control(-1, K::Static, {100, 120, 50, 10}, "IP Address    :"),
        Control(kAddress, K::IpAddress, {150, 118, 80, 13}, ""),
        Control(kConsole, K::Edit, {7, 135, 200, 50}, "",
                ui::kMultiLine | ui::kReadOnly | ui::kVScroll | ui::kHScroll | ui::kWantReturn | ui::kBorder),
        Control(kNotes, K::Edit, {215, 135, 100, 50}, "", ui::kMultiLine | ui::kWantReturn | ui::kVScroll | ui::kBorder),
        Control(-1, K::Static, {7, 192, 30, 10}, "Choice"),
        Control(kChoice, K::Combo, {40, 190, 60, 60}, "low\nhigh", ui::kDropDownList),
        Control(-1, K::Static, {110, 192, 30, 10}, "Free"),
        Control(kFree, K::Combo, {140, 190, 60, 60}, "alpha\nbeta"),
        Control(kAnimation, K::Animation, {240, 190, 16, 15}, "", ui::kTransparent),
        Control(1, K::Button, {200, 220, 50, 14}, "OK", ui::kDefaultButton),
        Control(2, K::Button, {260, 220, 50, 14}, "Cancel"),
    };
    return t;
}

}  // namespace quarn::qt::testing
