// The templates of the six tab pages of the main window, in English and Korean.
//
// Rectangles are in dialog units. A combo box's rectangle includes its dropped-down list,
// so only its top part is the field that shows on the dialog, and its text holds the items
// it starts with, separated by "\n" (in both languages in the same order, so that an item
// index means the same in both). Controls that a handler never refers to carry the id -1.
// Texts that the program fills at run time are empty here.

#include "res/template_builders.h"

namespace quarn::ui::templates {
namespace {

// 129: the Operation mode page.
DialogTemplate OperationModePage()
{
    return Dialog(129, 293, 156, "Arial", 9, "", "", kChild,
                  {
                      Control(-1, K::GroupBox, {5, 3, 275, 134}, "", ""),
                      Control(1080, K::GroupBox, {17, 11, 250, 25}, "Operation Mode", "동작 모드"),
                      Label({37, 21, 54, 8}, "Current Mode  :", "현재 모드  :"),
                      Control(1073, K::Static, {98, 21, 37, 8}, "", ""),
                      Control(1006, K::Button, {154, 18, 97, 14}, "Advanced Configuration", "고급 설정"),
                      Control(1081, K::GroupBox, {17, 38, 250, 74}, "Mode Change", "모드 변경"),
                      // The group box already says "mode": the Korean buttons name the mode alone,
                      // which also keeps "Client" inside its narrow button.
                      Control(1003, K::Radio, {34, 51, 53, 8}, "Server Mode", "서버", kGroupStart),
                      Control(1004, K::Radio, {112, 51, 54, 8}, "Client Mode", "클라이언트"),
                      Control(1005, K::Radio, {191, 51, 54, 8}, "Vertex Mode", "Vertex"),
                      Control(1093, K::Radio, {34, 64, 64, 10}, "Repeater Mode", "리피터"),
                      Control(1094, K::Radio, {112, 64, 67, 10}, "Serial Hub Mode", "시리얼 허브"),
                      Control(1107, K::Radio, {191, 65, 59, 9}, "RS232 Mode", "RS232"),
                      Control(1072, K::Button, {197, 78, 58, 11}, "Apply", "적용", kGroupStart),
                      Label({35, 92, 219, 17},
                            "* Note : Make sure of No Bluetooth Serial Connection to Velmo-Quarn.\r\n"
                            "           You can't change the operation mode while connected.",
                            "* 참고 : 블루투스 시리얼 연결을 모두 끊으십시오.\r\n"
                            "           연결 중에는 동작 모드를 바꿀 수 없습니다."),
                      Control(1002, K::Button, {17, 114, 64, 12}, "Search", "검색"),
                      Control(2, K::Button, {202, 114, 64, 12}, "Quit", "종료"),
                  });
}

// 130: the Bluetooth page. Settings in two columns of labelled fields, the three switches
// and the buttons on one row, the list of local radios below.
DialogTemplate BluetoothPage()
{
    return Dialog(130, 287, 150, "Arial", 9, "", "", kChild,
                  {
                      Label({8, 9, 54, 8}, "Name", "이름"),
                      Control(1031, K::Edit, {64, 7, 88, 12}, "", "", kBorder),
                      Label({8, 24, 54, 8}, "MaxDT", "MaxDT"),
                      Control(1024, K::Edit, {64, 22, 32, 12}, "", "", kBorder),
                      // Becomes the buddy of 1024 when a load completes, so the edit stays empty until then.
                      Control(1040, K::Spin, {96, 22, 10, 12}, "", "", kSetBuddyInt),
                      Label({8, 39, 54, 8}, "LinkTimeout", "LinkTimeout"),
                      Control(1086, K::Edit, {64, 37, 32, 12}, "", "", kBorder),
                      Control(1085, K::Spin, {96, 37, 10, 12}, "", "", kAutoBuddy | kSetBuddyInt),
                      Label({110, 39, 20, 8}, "sec", "초"),
                      Label({162, 9, 40, 8}, "Security", "보안"),
                      Control(1026, K::Combo, {204, 7, 76, 40}, "", "", kDropDownList),
                      Label({162, 24, 40, 8}, "PIN Code", "PIN 코드"),
                      Control(1027, K::Edit, {204, 22, 76, 12}, "", "", kBorder, 18),
                      Control(1035, K::Check, {8, 54, 56, 10}, "Pairable", "페어링 허용"),
                      Control(1019, K::Check, {66, 54, 56, 10}, "Connectable", "연결 허용"),
                      Control(1020, K::Check, {124, 54, 58, 10}, "Discoverable", "검색 허용"),
                      Control(1079, K::Button, {190, 52, 44, 14}, "Refresh", "새로 고침"),
                      Control(1041, K::Button, {238, 52, 42, 14}, "Apply", "적용"),
                      Control(1082, K::GroupBox, {4, 70, 279, 68}, "Local Devices", "로컬 장치"),
                      Control(1054, K::ListView, {10, 81, 267, 52}, "", "", kBorder),
                  });
}

// 131: the Connections page.
DialogTemplate ConnectionsPage()
{
    return Dialog(131, 287, 150, "Arial", 9, "", "", kChild,
                  {
                      Control(1007, K::ListView, {6, 9, 271, 104}, "", "", kBorder),
                      Control(-1, K::GroupBox, {3, 0, 280, 118}, "", ""),
                      Control(1079, K::Button, {207, 122, 75, 12}, "Refresh", "새로 고침"),
                      Control(1083, K::Button, {4, 122, 75, 12}, "Disconnect", "연결 해제"),
                  });
}

// 141: the Information page: a column of labels at x = 30 and one of values at x = 130,
// a row every 11 units, the buttons on one row below them and the note under the buttons.
DialogTemplate InformationPage()
{
    struct Row {
        int valueId;
        const char* en;
        const char* ko;
    };
    static constexpr Row kRows[] = {
        {1031, "Product Name", "제품 이름"},
        {1055, "Model Code", "모델 코드"},
        {1087, "Version", "버전"},
        {1057, "Product Serial Number", "제품 일련번호"},
        {1058, "IP Address ", "IP 주소"},
        {1023, "Control Port  ", "제어 포트"},
        {1059, "MAC Address", "MAC 주소"},
        {1060, "Bluetooth Friendly Name", "블루투스 장치 이름"},
        {1061, "Bluetooth Address", "블루투스 주소"},
    };
    std::vector<ControlTemplate> controls;
    int y = 9;
    for (const Row& row : kRows) {
        controls.push_back(Label({30, y, 95, 8}, row.en, row.ko));
        controls.push_back(Control(row.valueId, K::Static, {130, y, 150, 8}, "", ""));
        y += 11;
    }
    controls.push_back(Control(1078, K::Button, {9, 111, 43, 13}, "Back up", "백업"));
    controls.push_back(Control(1079, K::Button, {54, 111, 43, 13}, "Restore", "복원"));
    controls.push_back(Control(1142, K::Button, {99, 111, 43, 13}, "Log", "로그"));
    controls.push_back(Control(1077, K::Button, {233, 111, 43, 13}, "Reboot", "재부팅"));
    controls.push_back(Label({9, 129, 276, 8}, "* Note :  You can't restore while bluetooth serial connected. ",
                             "* 참고 :  블루투스 시리얼 연결 중에는 복원할 수 없습니다."));
    return Dialog(141, 300, 171, "Arial", 9, "", "", kChild, std::move(controls));
}

// 154: the Neighborhoods page: the periodic inquiry settings and buttons in a frame, the
// devices found below it.
DialogTemplate NeighborhoodsPage()
{
    return Dialog(154, 287, 150, "Arial", 9, "", "", kChild,
                  {
                      Control(-1, K::GroupBox, {4, 2, 279, 50}, "Periodic Inquiry", "주기적 검색"),
                      Label({12, 16, 52, 8}, "Interval (sec)", "검색 주기 (초)"),
                      Control(1105, K::Edit, {66, 14, 36, 12}, "", "", kBorder),
                      Label({112, 16, 52, 8}, "Length (sec)", "검색 시간 (초)"),
                      Control(1106, K::Edit, {166, 14, 36, 12}, "", "", kBorder),
                      Control(1098, K::Button, {222, 13, 54, 14}, "Start", "시작"),
                      Label({12, 33, 80, 8}, "Inquiry Access Code", "검색 접근 코드"),
                      Control(1103, K::Combo, {94, 31, 72, 40}, "General\nLimited", "일반\n제한", kDropDownList | kSorted),
                      Control(1097, K::Button, {222, 30, 54, 14}, "Stop", "중지"),
                      Control(1104, K::ListView, {4, 57, 279, 81}, "", "", kBorder),
                  });
}

// 158: the Repeater page: the topology tree in a frame and its Refresh button, laid out
// like the Connections page.
DialogTemplate RepeaterPage()
{
    return Dialog(158, 287, 150, "Arial", 9, "", "", kChild,
                  {
                      Control(-1, K::GroupBox, {3, 0, 280, 118}, "", ""),
                      Control(1113, K::TreeView, {6, 9, 271, 104}, "Tree1", "Tree1", kTreeLines | kBorder),
                      Control(1079, K::Button, {207, 122, 75, 12}, "Refresh", "새로 고침"),
                  });
}

}  // namespace

std::vector<DialogTemplate> PageTemplates()
{
    return {OperationModePage(), BluetoothPage(), ConnectionsPage(), InformationPage(), NeighborhoodsPage(), RepeaterPage()};
}

}  // namespace quarn::ui::templates
