// The templates of the shell: the about box, the main window, the discovery and login
// dialogs and the reboot wait window, in English and Korean.
//
// Rectangles are in dialog units. A combo box's rectangle includes its dropped-down list,
// so only its top part is the field that shows on the dialog, and its text holds the items
// it starts with, separated by "\n" (in both languages in the same order, so that an item
// index means the same in both). Controls that a handler never refers to carry the id -1.
// Texts that the program fills at run time are empty here.

#include "res/template_builders.h"

namespace quarn::ui::templates {
namespace {

// 100: the about box, opened from the system menu of the main window.
DialogTemplate AboutBox()
{
    return Dialog(100, 235, 55, "Arial", 9, "Velmo-Quarn Info", "Velmo-Quarn 정보", kModalFrame | kSystemMenu,
                  {
                      Control(-1, K::Icon, {11, 17, 20, 20}, "", ""),
                      Label({40, 10, 130, 8}, "VelmoQuarn ver 2.1.1", "VelmoQuarn 버전 2.1.1"),
                      Label({40, 25, 130, 8}, "Configuration tool for Velmo-Quarn", "Velmo-Quarn 설정 프로그램"),
                      Control(1, K::Button, {178, 7, 50, 14}, "OK", "확인", kDefaultButton),
                  });
}

// 102: the main window: the tab control that holds the six pages above the log console.
DialogTemplate MainWindow()
{
    return Dialog(102, 311, 244, "Arial", 9, "VelmoQuarn software", "VelmoQuarn 소프트웨어",
                  kSystemMenu | kMinimizeBox | kModalFrame,
                  {
                      Control(1000, K::Tab, {11, 5, 288, 157}, "", ""),
                      Control(1036, K::Edit, {10, 165, 288, 75}, "", "",
                              kMultiLine | kReadOnly | kWantReturn | kVScroll | kHScroll | kBorder),
                  });
}

// 132: the discovery dialog.
DialogTemplate SearchDialog()
{
    return Dialog(
        132, 223, 175, "System", 10, "Velmo-Quarn software", "Velmo-Quarn 소프트웨어", kSystemMenu,
        {
            Control(1007, K::ListView, {10, 6, 203, 98}, "", "", kSingleSelection | kShowSelectionAlways | kNoSortHeader),
            Control(1008, K::Button, {10, 108, 74, 13}, "Search Velmo-Quarn", "Velmo-Quarn 검색"),
            Control(1067, K::Button, {139, 108, 74, 13}, "Cancel", "취소"),
            Control(-1, K::GroupBox, {10, 125, 203, 44}, "<<  Connection  >>", "<<  연결  >>", kCentered),
            Label({19, 137, 50, 8}, "IP Address    :", "IP 주소      :"),
            Control(1058, K::Edit, {75, 135, 60, 13}, "", "", kBorder),
            Label({18, 152, 53, 8}, "Control Port   :", "제어 포트   :"),
            Control(1023, K::Edit, {75, 150, 38, 13}, "", "", kBorder),
            Control(1009, K::Button, {150, 140, 51, 17}, "Connect", "접속", kDisabled),
        });
}

// 133: the login dialog.
DialogTemplate LoginDialog()
{
    return Dialog(133, 125, 64, "System", 10, "Login", "로그인", kModalFrame | kSystemMenu,
                  {
                      Label({11, 9, 32, 12}, "UserID", "아이디"),
                      Control(1013, K::Edit, {64, 7, 51, 13}, "admin", "admin", kBorder),
                      Label({11, 26, 40, 13}, "Password", "비밀번호"),
                      Control(1021, K::Edit, {64, 24, 51, 13}, "", "", kBorder | kPassword),
                      Control(1011, K::Button, {11, 44, 39, 13}, "OK", "확인", kDefaultButton),
                      Control(1012, K::Button, {76, 44, 39, 13}, "Cancel", "취소"),
                  });
}

// 143: the wait window shown while the device reboots.
DialogTemplate RebootWaitWindow()
{
    return Dialog(143, 171, 21, "System", 10, "", "", kModalFrame | kNoCaption,
                  {
                      Label({44, 7, 124, 8}, "Rebooting. . .  Wait a second.", "재부팅 중. . .  잠시 기다리십시오."),
                      Control(1078, K::Animation, {24, 3, 16, 15}, "", "", kTransparent),
                  });
}

}  // namespace

std::vector<DialogTemplate> ShellTemplates()
{
    return {AboutBox(), MainWindow(), SearchDialog(), LoginDialog(), RebootWaitWindow()};
}

}  // namespace quarn::ui::templates
