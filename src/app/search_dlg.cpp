/*
 * Discovery dialog. Search sends a request through the discovery socket and lists each reply as a
 * row; choosing a row copies it into the device record and fills the IP and port edits. Connect
 * may probe the typed address, take the matching row into the record and ask for credentials. The
 * main window then replaces its control connection, connects with a ten-second limit and logs in.
 * Only success ends the dialog with OK. The record fields stay between runs and feed the main
 * window's title and its Device().
 */
#include "app/search_dlg.h"

#include "app/control_socket.h"
#include "app/login_dlg.h"
#include "app/main_dlg.h"
#include "ui/menu_template.h"

#include <cstdlib>

namespace quarn {

namespace {

struct Column {
    const char* title;
    int width;
};

// Titles exactly as shown, blanks included; width 0 hides a column.
constexpr Column kColumns[] = {
    {"          Name", 140},  {"code", 0},   {"number", 0}, {"        IPAddr", 120}, {"   Port ", 0},
    {"            MAC", 142}, {"friend", 0}, {"Blue", 0},
};

// Connect gives up on a device that does not answer within this time.
constexpr std::chrono::seconds kConnectLimit{10};

}  // namespace

CSearchDlg::CSearchDlg(ui::Platform& platform, CMainDlg& mainWindow) : Dialog(kTemplate, platform), m_mainWindow(mainWindow)
{
    BindClick(kSearchButton, [this] { OnSearch(); });
    BindClick(kConnectButton, [this] { OnConnect(); });
    BindClick(kCancelButton, [this] { OnCancel(); });
    Bind(kDeviceList, ui::Notification::ListItemChanged, [this](const ui::NotifyInfo& info) { OnItemChanged(info.item); });
    Bind(kDeviceList, ui::Notification::ListRightClick, [this](const ui::NotifyInfo& info) { OnRightClick(info.x, info.y); });
    Bind(kIpEdit, ui::Notification::EditChange, [this](const ui::NotifyInfo&) { OnEditChange(); });
    Bind(kPortEdit, ui::Notification::EditChange, [this](const ui::NotifyInfo&) { OnEditChange(); });
}

void CSearchDlg::SetBroadcastDestination(std::string address, std::uint16_t port)
{
    m_broadcastAddress = std::move(address);
    m_broadcastPort = port;
}

void CSearchDlg::DoDataExchange(ui::DataExchange& dx)
{
    dx.Text(kIpEdit, m_strIpText);
    dx.Text(kPortEdit, m_strPortText);
}

bool CSearchDlg::OnInitDialog()
{
    InsertColumns();
    // If the socket cannot be opened or aimed, the dialog ends with cancel at once, and the main
    // window then closes.
    if (!m_socket.Open() || !m_socket.SetDestination(m_broadcastAddress, m_broadcastPort)) {
        MessageBox(187);
        EndDialog(ui::kIdCancel);
        return true;
    }
    // The edits start empty on every run, and Connect stays disabled until a row is chosen or both
    // edits have text.
    m_strIpText.clear();
    m_strPortText.clear();
    GetView().Enable(kConnectButton, false);
    UpdateData(false);
    return true;
}

void CSearchDlg::OnDestroy() { m_socket.Close(); }

void CSearchDlg::InsertColumns()
{
    ui::View& view = GetView();
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        view.ListInsertColumn(kDeviceList, i, kColumns[i].title, kColumns[i].width, ui::Align::Left);
    view.ListSetFullRowSelect(kDeviceList, true, true);
}

bool CSearchDlg::OnPreTranslateKey(ui::Key key, int)
{
    // Enter is not a dialog key here: it never ends the dialog.
    return key == ui::Key::Enter;
}

void CSearchDlg::AddRow(const DeviceRecord& device)
{
    const std::string* texts[] = {&device.friendlyName, &device.modelCode,  &device.serialNumber, &device.ipAddress,
                                  &device.controlPort,  &device.macAddress, &device.productName,  &device.bdAddress};
    ui::View& view = GetView();
    // Each row goes in at position 0, so rows appear in reverse order of arrival; the returned
    // index places the other seven texts.
    const int row = view.ListInsertItem(kDeviceList, 0, *texts[0]);
    for (int column = 1; column < 8; ++column) view.ListSetItemText(kDeviceList, row, column, *texts[column]);
}

void CSearchDlg::CopyRowToRecord(int row)
{
    std::string* fields[] = {&m_strFriendlyName, &m_strModelCode,  &m_strSerialNumber, &m_strIpAddress,
                             &m_strControlPort,  &m_strMacAddress, &m_strProductName,  &m_strBdAddress};
    for (int column = 0; column < 8; ++column) *fields[column] = GetView().ListItemText(kDeviceList, row, column);
}

void CSearchDlg::OnSearch()
{
    // If the list cannot be cleared, no request is sent.
    if (!GetView().ListDeleteAll(kDeviceList)) return;
    m_socket.EnableBroadcast();
    if (!m_socket.SendRequest()) {
        MessageBox(188);
        return;
    }
    // CollectReplies calls the callback where it needs message 189; every device it returns
    // becomes a row.
    for (const DeviceRecord& device : CollectReplies(m_socket, [this] { MessageBox(189); })) AddRow(device);
}

void CSearchDlg::OnItemChanged(int item)
{
    // A notification for an index outside the list is ignored.
    if (item < 0 || item >= GetView().ListCount(kDeviceList)) return;
    m_nLastChangedItem = item;
    CopyRowToRecord(item);
    // The edits take the row's address and port, so Connect uses them unless the operator changes
    // them.
    m_strIpText = m_strIpAddress;
    m_strPortText = m_strControlPort;
    GetView().Enable(kConnectButton, true);
    UpdateData(false);
}

void CSearchDlg::OnEditChange()
{
    // Reads the live edit texts rather than the stored fields; Connect is enabled only when both
    // are non-empty.
    const bool both = !GetView().GetText(kIpEdit).empty() && !GetView().GetText(kPortEdit).empty();
    GetView().Enable(kConnectButton, both);
}

DeviceRecord CSearchDlg::Record() const
{
    return {m_strFriendlyName, m_strModelCode, m_strSerialNumber, m_strIpAddress,
            m_strControlPort,  m_strMacAddress, m_strProductName,  m_strBdAddress};
}

std::string CSearchDlg::DetailInformation() const
{
    const std::pair<const char*, const std::string*> lines[] = {
        {"Product Name                   : ", &m_strProductName},     {"Model Code                      : ", &m_strModelCode},
        {"Product Serial Number       :  ", &m_strSerialNumber},      {"IP Address                        : ", &m_strIpAddress},
        {"Control Port                       : ", &m_strControlPort}, {"MAC Address                    : ", &m_strMacAddress},
        {"Bluetooth Friendly Name     : ", &m_strFriendlyName},       {"Bluetooth Address              : ", &m_strBdAddress},
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // Lines are joined by "\r \n", so the eight lines carry seven separators and no trailing
        // one.
        if (i > 0) text += "\r \n";
        text += lines[i].first + *lines[i].second;
    }
    return text;
}

void CSearchDlg::OnRightClick(int x, int y)
{
    // The popup is built from menu template 139 in the current language; only the detail command
    // opens the text box.
    const int chosen = GetPlatform().TrackPopupMenu(*this, ui::MenuItems(kDetailMenu, GetPlatform().GetLanguage()), x, y);
    if (chosen == kDetailCommand) GetPlatform().MessageBoxText(this, DetailInformation());
}

void CSearchDlg::OnConnect()
{
    ui::View& view = GetView();
    // Clearing the list first means it afterwards holds at most the probed device's row.
    if (!view.ListDeleteAll(kDeviceList)) return;
    const std::string ip = view.GetText(kIpEdit);
    // Only a dotted address is probed: a host name has no reply to match, and must never
    // be read as the broadcast address.
    if (m_socket.SetDestination(ip, m_broadcastPort)) {
        if (!m_socket.SendRequest()) {
            MessageBox(188);
            return;
        }
        if (const auto device = ReceiveOneReply(m_socket, [this] { MessageBox(189); })) AddRow(*device);
    }
    // Every row whose column 3 equals the IP text is copied into the record, and the last match
    // wins. With no match the record keeps its earlier values, apart from the address and port set
    // just below.
    const std::string ipNow = view.GetText(kIpEdit);
    for (int row = 0; row < view.ListCount(kDeviceList); ++row) {
        if (view.ListItemText(kDeviceList, row, 3) == ipNow) CopyRowToRecord(row);
    }
    m_strIpAddress = ipNow;
    m_strControlPort = view.GetText(kPortEdit);

    CLoginDlg login(GetPlatform());
    // Cancelling the login leaves this dialog open, with the record already updated.
    if (login.DoModal(this) != ui::kIdOk) return;
    m_strUser = login.m_strUser;
    m_strPassword = login.m_strPassword;
    m_mainWindow.SetCredentials(m_strUser, m_strPassword);

    // Pulls the edits into m_strIpText and m_strPortText; atoi turns a non-numeric port into 0,
    // which ConnectAndLogIn rejects.
    UpdateData(true);
    m_nControlPort = std::atoi(m_strPortText.c_str());
    if (ConnectAndLogIn()) EndDialog(ui::kIdOk);
}

bool CSearchDlg::ConnectAndLogIn()
{
    // An existing connection is torn down first, together with the Bluetooth page's stored texts
    // and the console.
    if (m_mainWindow.HasConnection()) {
        m_mainWindow.DeleteConnection();
        m_mainWindow.ForgetBluetoothTexts();
        m_mainWindow.GetConsole().Clear();
    }
    CControlSocket* socket = m_mainWindow.CreateControlSocket();
    if (!socket) {
        MessageBox(190);
        return false;
    }
    if (m_nControlPort <= 0 || m_nControlPort > 65535 ||
        !socket->Connect(m_strIpText, static_cast<std::uint16_t>(m_nControlPort), kConnectLimit)) {
        MessageBox(191);
        return false;
    }
    // DoLogin may already have shown its own message and posted the time-out. A failed login also
    // drops the new connection, and the dialog stays open.
    if (!m_mainWindow.DoLogin()) {
        MessageBox(192);
        m_mainWindow.DeleteConnection();
        return false;
    }
    return true;
}

}  // namespace quarn
