// The templates of the mode configuration dialogs and their sub-dialogs, in English and
// Korean: Server mode with Add and Modify Device, Client mode with its server table, Add
// and Modify Server, Client Setting, and Vertex mode.
//
// Rectangles are in dialog units. Labels and frames that no handler refers to carry the
// id -1; texts the program fills at run time are empty here.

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

}  // namespace

std::vector<DialogTemplate> ModeTemplates()
{
    return {ServerModeDialog(),   ClientModeDialog(),    VertexModeDialog(), AddDeviceDialog(),
            ModifyDeviceDialog(), ClientSettingDialog(), AddServerDialog(),  ModifyServerDialog()};
}

}  // namespace quarn::ui::templates
