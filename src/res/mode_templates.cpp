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

// 153: Serial Hub Mode: the routing table grouped by source.
DialogTemplate SerialHubDialog()
{
    return Dialog(153, 218, 198, "System", 10, "Serial Hub Mode", "시리얼 허브 모드", kModalFrame | kSystemMenu,
                  {
                      Control(-1, K::GroupBox, {7, 7, 204, 184}, "Routing Table", "라우팅 테이블"),
                      Control(1101, K::ListView, {16, 22, 185, 148}, "", "", kBorder),
                      Control(1075, K::Button, {16, 175, 18, 14}, "Add", "추가"),
                      Control(1131, K::Button, {36, 175, 18, 14}, "Edit", "편집", kDisabled),
                      Control(1132, K::Button, {56, 175, 18, 14}, "Del", "삭제", kDisabled),
                      Control(1121, K::Button, {129, 175, 35, 14}, "Apply", "적용"),
                      Control(1120, K::Button, {166, 175, 35, 14}, "Clear", "지우기"),
                  });
}

// 165: SD List: the addresses of the device's connections to pick one from.
DialogTemplate DeviceListDialog()
{
    return Dialog(165, 200, 150, "System", 10, "SD List", "SD 목록", kModalFrame | kSystemMenu,
                  {
                      Control(1103, K::ListView, {7, 7, 186, 116}, "List1", "List1", kBorder),
                      Control(1079, K::Button, {88, 129, 50, 14}, "Refresh", "새로 고침"),
                      Control(1037, K::Button, {143, 129, 50, 14}, "Apply", "적용"),
                  });
}

// 166: Route Setting: one source and up to 14 destinations, a both-directions check box
// on the left of each and a "..." button on its right that picks from the SD List.
DialogTemplate RouteSettingDialog()
{
    std::vector<ControlTemplate> controls = {
        Control(-1, K::GroupBox, {7, 7, 141, 33}, "From", "출발"),
        Control(1138, K::MaskedEdit, {28, 20, 90, 12}, "", "", kBorder),
        Control(1139, K::Button, {122, 20, 20, 12}, "...", "..."),
        Control(-1, K::GroupBox, {7, 40, 141, 212}, "To", "도착"),
        Label({12, 47, 22, 8}, "<-->", "<-->"),
    };
    controls.push_back(Control(1130, K::Check, {14, 57, 10, 10}, "", ""));
    controls.push_back(Control(1140, K::MaskedEdit, {28, 57, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1141, K::Button, {122, 57, 20, 11}, "...", "..."));
    controls.push_back(Control(1026, K::Check, {14, 69, 10, 10}, "", ""));
    controls.push_back(Control(1142, K::MaskedEdit, {28, 69, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1143, K::Button, {122, 69, 20, 11}, "...", "..."));
    controls.push_back(Control(1027, K::Check, {14, 81, 10, 10}, "", ""));
    controls.push_back(Control(1144, K::MaskedEdit, {28, 81, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1145, K::Button, {122, 81, 20, 11}, "...", "..."));
    controls.push_back(Control(1132, K::Check, {14, 93, 10, 10}, "", ""));
    controls.push_back(Control(1146, K::MaskedEdit, {28, 93, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1147, K::Button, {122, 93, 20, 11}, "...", "..."));
    controls.push_back(Control(1028, K::Check, {14, 105, 10, 10}, "", ""));
    controls.push_back(Control(1148, K::MaskedEdit, {28, 105, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1149, K::Button, {122, 105, 20, 11}, "...", "..."));
    controls.push_back(Control(1029, K::Check, {14, 117, 10, 10}, "", ""));
    controls.push_back(Control(1150, K::MaskedEdit, {28, 117, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1151, K::Button, {122, 117, 20, 11}, "...", "..."));
    controls.push_back(Control(1134, K::Check, {14, 129, 10, 10}, "", ""));
    controls.push_back(Control(1152, K::MaskedEdit, {28, 129, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1153, K::Button, {122, 129, 20, 11}, "...", "..."));
    controls.push_back(Control(1030, K::Check, {14, 141, 10, 10}, "", ""));
    controls.push_back(Control(1154, K::MaskedEdit, {28, 141, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1155, K::Button, {122, 141, 20, 11}, "...", "..."));
    controls.push_back(Control(1031, K::Check, {14, 153, 10, 10}, "", ""));
    controls.push_back(Control(1156, K::MaskedEdit, {28, 153, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1157, K::Button, {122, 153, 20, 11}, "...", "..."));
    controls.push_back(Control(1136, K::Check, {14, 165, 10, 10}, "", ""));
    controls.push_back(Control(1158, K::MaskedEdit, {28, 165, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1159, K::Button, {122, 165, 20, 11}, "...", "..."));
    controls.push_back(Control(1032, K::Check, {14, 177, 10, 10}, "", ""));
    controls.push_back(Control(1160, K::MaskedEdit, {28, 177, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1161, K::Button, {122, 177, 20, 11}, "...", "..."));
    controls.push_back(Control(1039, K::Check, {14, 189, 10, 10}, "", ""));
    controls.push_back(Control(1162, K::MaskedEdit, {28, 189, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1163, K::Button, {122, 189, 20, 11}, "...", "..."));
    controls.push_back(Control(1042, K::Check, {14, 201, 10, 10}, "", ""));
    controls.push_back(Control(1164, K::MaskedEdit, {28, 201, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1165, K::Button, {122, 201, 20, 11}, "...", "..."));
    controls.push_back(Control(1043, K::Check, {14, 213, 10, 10}, "", ""));
    controls.push_back(Control(1169, K::MaskedEdit, {28, 213, 90, 11}, "", "", kBorder));
    controls.push_back(Control(1167, K::Button, {122, 213, 20, 11}, "...", "..."));
    controls.push_back(Control(1080, K::Button, {96, 235, 49, 13}, "OK", "확인", kDefaultButton));
    return Dialog(166, 155, 259, "System", 10, "Route Setting", "경로 설정", kModalFrame | kSystemMenu, std::move(controls));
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

std::vector<DialogTemplate> ModeTemplates()
{
    return {RepeaterModeDialog(), SerialHubDialog(), SerialPortDialog(), DeviceListDialog(), RouteSettingDialog()};
}

}  // namespace quarn::ui::templates
