// The templates of the mode configuration dialogs and their sub-dialogs, in English and
// Korean: Server mode with Add and Modify Device, Client mode with its server table, Add
// and Modify Server, Client Setting, Vertex mode, Repeater mode with the SD List, Serial
// Hub with Route Setting, and Serial Port Setup.
//
// Rectangles are in dialog units. Labels and frames that no handler refers to carry the
// id -1; texts the program fills at run time are empty here. A combo box's rectangle
// includes its dropped-down list and its text holds its items, separated by "\n" (the same
// items in both languages).

#include "res/template_builders.h"

namespace quarn::ui::templates {
namespace {

constexpr std::uint32_t kModal = kModalFrame | kSystemMenu;
// The binding table: one row at a time, its selection shown also without the focus.
constexpr std::uint32_t kBindingList = kBorder | kSingleSelection | kShowSelectionAlways | kNoSortHeader;

// 134: Server mode: the three settings above, the binding table in its frame below.
DialogTemplate ServerModeDialog()
{
    return Dialog(134, 230, 190, "Arial", 9, "Server Mode", "서버 모드", kModal,
                  {
                      Label({10, 10, 70, 8}, "Default Data Port", "기본 데이터 포트"),
                      Control(1001, K::Edit, {84, 8, 40, 12}, "", "", kBorder, 4),
                      Control(1075, K::Button, {174, 7, 46, 14}, "Apply", "적용"),
                      Label({10, 26, 70, 8}, "KeepAlive Timeout", "KeepAlive 시간"),
                      Control(1102, K::Edit, {84, 24, 40, 12}, "", "", kBorder),
                      Label({128, 26, 20, 8}, "sec", "초"),
                      Control(1019, K::Check, {10, 42, 160, 10}, "Do not disconnect TCP socket", "TCP 소켓 연결 유지"),
                      Control(-1, K::GroupBox, {6, 58, 218, 124}, "Register Bluetooth Device", "블루투스 장치 등록"),
                      Control(1007, K::ListView, {12, 70, 206, 88}, "", "", kBindingList),
                      Control(1015, K::Button, {12, 162, 46, 14}, "Add", "추가"),
                      Control(1016, K::Button, {62, 162, 46, 14}, "Delete", "삭제"),
                      Control(1017, K::Button, {112, 162, 46, 14}, "Modify", "수정"),
                  });
}

// 135: Client mode: the host in its frame, the server table in its own, the three
// buttons of the dialog at the bottom.
DialogTemplate ClientModeDialog()
{
    return Dialog(135, 250, 230, "Arial", 9, "Client Mode", "클라이언트 모드", kModal,
                  {
                      Control(-1, K::GroupBox, {6, 4, 238, 72}, "HOST Information", "호스트 정보"),
                      Label({14, 18, 50, 8}, "IP Address", "IP 주소"),
                      Control(1018, K::IpAddress, {66, 16, 100, 12}, "", ""),
                      Label({172, 18, 20, 8}, "Port", "포트"),
                      Control(1023, K::Edit, {194, 16, 42, 12}, "", "", kBorder, 5),
                      Control(1009, K::Check, {14, 34, 220, 10}, "re-connect automatically if link is lost",
                              "연결이 끊어지면 자동으로 다시 연결"),
                      Label({14, 54, 110, 8}, "Try to connect to server every  ", "서버 연결 시도 간격  "),
                      Control(1052, K::Edit, {126, 52, 50, 12}, "", "", kBorder),
                      Label({180, 54, 16, 8}, "ms", "ms"),
                      Control(-1, K::GroupBox, {6, 80, 238, 122}, "Server Table", "서버 테이블"),
                      Control(1007, K::ListView, {12, 92, 226, 86}, "", "", kBorder),
                      Control(1015, K::Button, {12, 182, 46, 14}, "Add", "추가"),
                      Control(1016, K::Button, {62, 182, 46, 14}, "Delete", "삭제"),
                      Control(1017, K::Button, {112, 182, 46, 14}, "Modify", "수정"),
                      Control(1037, K::Button, {62, 208, 56, 14}, "Apply", "적용"),
                      Control(1065, K::Button, {124, 208, 56, 14}, "Refresh", "새로 고침"),
                      Control(1067, K::Button, {186, 208, 56, 14}, "Cancel", "취소"),
                  });
}

// 136: Vertex mode: two labelled fields and a row of buttons.
DialogTemplate VertexModeDialog()
{
    return Dialog(136, 196, 78, "Arial", 9, "Vertex Mode", "Vertex 모드", kModal,
                  {
                      Label({10, 10, 100, 8}, "Vertex Port", "Vertex 포트"),
                      Control(1023, K::Edit, {116, 8, 40, 12}, "", "", kBorder, 4),
                      Label({10, 28, 100, 8}, "Max Number of Connections", "최대 연결 수"),
                      Control(1022, K::Edit, {116, 26, 40, 12}, "", "", kBorder | kDisabled),
                      Control(1037, K::Button, {10, 54, 54, 14}, "Apply", "적용"),
                      Control(1065, K::Button, {71, 54, 54, 14}, "Refresh", "새로 고침"),
                      Control(1067, K::Button, {132, 54, 54, 14}, "Cancel", "취소"),
                  });
}

// 137: Add Device: address or name chosen by radio, the port below. The two radio buttons
// come first, so that they form one group before the edits they choose between.
DialogTemplate AddDeviceDialog()
{
    return Dialog(137, 190, 100, "Arial", 9, "Add Device", "장치 추가", kModal,
                  {
                      Control(-1, K::GroupBox, {6, 4, 178, 50}, "BDADDR/Name", "BDADDR/이름"),
                      Control(1049, K::Radio, {14, 17, 44, 10}, "BDADDR", "BDADDR", kGroupStart),
                      Control(1050, K::Radio, {14, 35, 44, 10}, "Name", "이름"),
                      Control(1030, K::MaskedEdit, {62, 16, 112, 12}, "", "", kBorder | kGroupStart),
                      Control(1051, K::Edit, {62, 34, 112, 12}, "", "", kBorder),
                      Label({10, 64, 56, 8}, "PORT Number", "포트 번호"),
                      Control(1023, K::Edit, {70, 62, 40, 12}, "", "", kBorder, 4),
                      Control(1, K::Button, {36, 80, 50, 14}, "ADD", "추가", kDefaultButton),
                      Control(2, K::Button, {104, 80, 50, 14}, "Cancel", "취소"),
                  });
}

// 140: Modify Device: the address or name and the port of one binding.
DialogTemplate ModifyDeviceDialog()
{
    return Dialog(140, 190, 74, "Arial", 9, "Modify Device", "장치 수정", kModal,
                  {
                      Label({10, 10, 56, 8}, "BDADDR/Name", "BDADDR/이름"),
                      Control(1030, K::Edit, {70, 8, 110, 12}, "", "", kBorder),
                      Label({10, 28, 56, 8}, "PORT Number", "포트 번호"),
                      Control(1023, K::Edit, {70, 26, 40, 12}, "", "", kBorder, 4),
                      Control(1, K::Button, {36, 52, 50, 14}, "Modify", "수정", kDefaultButton),
                      Control(2, K::Button, {104, 52, 50, 14}, "Cancel", "취소"),
                  });
}

// 142: Client Setting: the host asked for when the device changes to Client mode.
DialogTemplate ClientSettingDialog()
{
    return Dialog(142, 180, 76, "Arial", 9, "Client Setting", "클라이언트 설정", kModal,
                  {
                      Label({10, 10, 64, 8}, "HOST IP Address", "호스트 IP 주소"),
                      Control(1018, K::IpAddress, {78, 8, 92, 12}, "", ""),
                      Label({10, 28, 64, 8}, "HOST Port Number", "호스트 포트 번호"),
                      Control(1074, K::Edit, {78, 26, 40, 12}, "", "", kBorder, 5),
                      Control(1, K::Button, {30, 52, 50, 14}, "OK", "확인", kDefaultButton),
                      Control(2, K::Button, {100, 52, 50, 14}, "Cancel", "취소"),
                  });
}

// 147: Add Server: address or name chosen by radio, then the server's address and port.
DialogTemplate AddServerDialog()
{
    return Dialog(147, 200, 126, "Arial", 9, "Add Server", "서버 추가", kModal,
                  {
                      Control(-1, K::GroupBox, {6, 4, 188, 50}, "BDAddr/Name", "BDAddr/이름"),
                      Control(1049, K::Radio, {14, 17, 44, 10}, "BDAddr", "BDAddr", kGroupStart),
                      Control(1050, K::Radio, {14, 35, 44, 10}, "Name", "이름"),
                      Control(1030, K::MaskedEdit, {62, 16, 122, 12}, "", "", kBorder | kGroupStart),
                      Control(1051, K::Edit, {62, 34, 122, 12}, "", "", kBorder),
                      Label({10, 62, 72, 8}, "Server IP Address", "서버 IP 주소"),
                      Control(1018, K::IpAddress, {84, 60, 100, 12}, "", ""),
                      Label({10, 80, 72, 8}, "Server Port Number", "서버 포트 번호"),
                      Control(1023, K::Edit, {84, 78, 44, 12}, "", "", kBorder, 5),
                      Control(1, K::Button, {40, 104, 50, 14}, "Add", "추가", kDefaultButton),
                      Control(2, K::Button, {110, 104, 50, 14}, "Cancel", "취소"),
                  });
}

// 148: Modify Server: one entry's address or name, server address and port. The port
// takes five digits, as in Add Server.
DialogTemplate ModifyServerDialog()
{
    return Dialog(148, 200, 92, "Arial", 9, "Modify Server", "서버 수정", kModal,
                  {
                      Label({10, 10, 64, 8}, "BDADDR/Name", "BDADDR/이름"),
                      Control(1030, K::Edit, {78, 8, 112, 12}, "", "", kBorder),
                      Label({10, 28, 64, 8}, "IP Address", "IP 주소"),
                      Control(1058, K::IpAddress, {78, 26, 100, 12}, "", ""),
                      Label({10, 46, 64, 8}, "PORT Number", "포트 번호"),
                      Control(1023, K::Edit, {78, 44, 44, 12}, "", "", kBorder, 5),
                      Control(1, K::Button, {40, 70, 50, 14}, "Modify", "수정", kDefaultButton),
                      Control(2, K::Button, {110, 70, 50, 14}, "Cancel", "취소"),
                  });
}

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
    return {ServerModeDialog(),    ClientModeDialog(), VertexModeDialog(),   AddDeviceDialog(),    ModifyDeviceDialog(),
            ClientSettingDialog(), AddServerDialog(),  ModifyServerDialog(), RepeaterModeDialog(), SerialHubDialog(),
            SerialPortDialog(),    DeviceListDialog(), RouteSettingDialog()};
}

}  // namespace quarn::ui::templates
