// The templates of the mode configuration dialogs, in English and Korean.
//
// Rectangles are in dialog units; a combo box's rectangle includes its dropped-down list
// and its text holds its items, separated by "\n" (the same items in both languages).

#include "res/template_builders.h"

namespace quarn::ui::templates {
namespace {

// 152: Repeater Mode: the station's Bluetooth address.
DialogTemplate RepeaterModeDialog()
{
    return Dialog(152, 196, 58, "Arial", 9, "Repeater Mode", "리피터 모드", kModalFrame | kSystemMenu,
                  {
                      Control(-1, K::GroupBox, {7, 5, 125, 44}, "Station Velmo-Quarn", "스테이션 Velmo-Quarn"),
                      Label({15, 24, 30, 8}, "BDADDR", "BDADDR"),
                      Control(1095, K::MaskedEdit, {48, 22, 78, 12}, "", "", kBorder),
                      Control(1, K::Button, {140, 9, 50, 14}, "OK", "확인", kDefaultButton),
                      Control(2, K::Button, {140, 28, 50, 14}, "Cancel", "취소"),
                  });
}

// 156: Serial Port Setup: the RS232 line parameters.
DialogTemplate SerialPortDialog()
{
    return Dialog(156, 202, 104, "System", 10, "Serial Port Setup", "직렬 포트 설정", kModalFrame | kSystemMenu,
                  {
                      Label({20, 15, 48, 8}, "Baud Rate:", "전송 속도:"),
                      Control(1108, K::Combo, {70, 13, 57, 84}, "1200\n2400\n4800\n9600\n19200\n38400\n57600\n115200\n230400",
                              "1200\n2400\n4800\n9600\n19200\n38400\n57600\n115200\n230400", kVScroll),
                      Label({20, 29, 48, 8}, "Data:", "데이터:"),
                      Control(1109, K::Combo, {70, 27, 57, 56}, "5 bit\n6 bit\n7 bit\n8 bit", "5 bit\n6 bit\n7 bit\n8 bit"),
                      Label({20, 46, 48, 8}, "Parity:", "패리티:"),
                      Control(1110, K::Combo, {70, 44, 57, 37}, "None\nOdd\nEven", "None\nOdd\nEven"),
                      Label({20, 62, 48, 8}, "Stopbit:", "정지 비트:"),
                      Control(1111, K::Combo, {70, 60, 57, 35}, "1 bit\n2 bit", "1 bit\n2 bit"),
                      Label({20, 78, 48, 8}, "Flow Control:", "흐름 제어:"),
                      Control(1112, K::Combo, {70, 76, 57, 46}, "None\nHardware\nXon/Xoff", "None\nHardware\nXon/Xoff"),
                      Control(1, K::Button, {145, 7, 50, 14}, "OK", "확인", kDefaultButton),
                      Control(2, K::Button, {145, 26, 50, 14}, "Cancel", "취소"),
                  });
}

}  // namespace

std::vector<DialogTemplate> ModeTemplates() { return {RepeaterModeDialog(), SerialPortDialog()}; }

}  // namespace quarn::ui::templates
