/*
 * Runs the main window. Start-up creates the control socket and runs the discovery dialog modally,
 * then inserts the tabs, creates the pages and loads the Info and Operation Mode pages. The window
 * is also the device session of the pages: commands and log text go through it to the channel and
 * the console. Private messages drive the later flow: login asks for credentials, relogin clears
 * the console and logs in again, a time-out reopens discovery, and a disconnect closes the window.
 * m_bSearchRunning marks the time discovery is open, so a time-out then does nothing.
 */
#include "app/main_dlg.h"

#include "app/login_dlg.h"
#include "net/login.h"

namespace quarn {

namespace {

// Tab captions, two blanks on each side.
constexpr const char* kTabCaptions[CPageTabCtrl::kPageCount] = {
    "  Operation Mode  ", "  Bluetooth  ", "  Connections  ", "  Neighborhoods  ", "  Repeater  ", "  Velmo-Quarn Information  ",
};

// Dialog template 100 with only its OK button bound.
class CAboutDlg final : public ui::Dialog {
public:
    explicit CAboutDlg(ui::Platform& platform) : Dialog(100, platform)
    {
        BindClick(ui::kIdOk, [this] { OnOK(); });
    }
};

}  // namespace

CMainDlg::CMainDlg(ui::Platform& platform) : Dialog(kTemplate, platform), m_searchDlg(platform, *this), m_tabCtrl(platform, *this)
{
    Bind(kTabControl, ui::Notification::TabClick, [this](const ui::NotifyInfo&) { OnTabClick(); });
    Bind(kTabControl, ui::Notification::TabSelChange, [this](const ui::NotifyInfo&) { OnTabSelChange(); });
    // Every append or clear redraws the whole console text, so the control mirrors m_console while
    // the window exists.
    m_console.onAppend = [this](std::string_view) { ShowConsole(); };
    m_console.onClear = [this] { ShowConsole(); };
}

CMainDlg::~CMainDlg() { DeleteConnection(); }

void CMainDlg::ShowConsole()
{
    // Before the view exists the text stays only in m_console; the ShowConsole call at the end of
    // OnInitDialog then displays it.
    if (!HasView()) return;
    GetView().SetText(kConsole, m_console.Text());
    GetView().ScrollToEnd(kConsole);
}

CControlSocket* CMainDlg::CreateControlSocket()
{
    auto socket = std::make_unique<CControlSocket>();
    socket->m_hWndOwner = this;
    // Create fails without an owner, so the owner is set first; on failure the current connection
    // stays in place.
    if (!socket->Create()) return nullptr;
    CControlSocket* created = socket.get();
    SetConnection(std::move(socket));
    return created;
}

void CMainDlg::SetConnection(std::unique_ptr<Connection> connection)
{
    m_channel.SetConnection(std::move(connection));
    // Each replacement, made here or through CreateControlSocket, raises the count that
    // ConnectionGeneration reports.
    ++m_nConnectionGeneration;
}

bool CMainDlg::ConnectToDevice(std::chrono::milliseconds limit)
{
    // Only a CControlSocket can connect here. A scripted connection from SetConnection makes this
    // return false, and so does a port outside 1..65535, such as the 0 that atoi gives for a
    // non-numeric port text.
    auto* socket = dynamic_cast<CControlSocket*>(m_channel.GetConnection());
    const int port = m_searchDlg.m_nControlPort;
    if (!socket || port <= 0 || port > 65535) return false;
    return socket->Connect(m_searchDlg.m_strIpText, static_cast<std::uint16_t>(port), limit);
}

void CMainDlg::SetCredentials(std::string user, std::string password)
{
    m_strUser = std::move(user);
    m_strPassword = std::move(password);
}

bool CMainDlg::DoLogin()
{
    // Accepted and Refused return at once; either silence shows its message, then falls through to
    // post the time-out message, which reopens discovery unless it is already open.
    switch (quarn::DoLogin(m_channel, m_strUser, m_strPassword)) {
    case LoginOutcome::Accepted: return true;
    case LoginOutcome::Refused: return false;
    case LoginOutcome::NoAnswerToUser: MessageBox(203); break;
    case LoginOutcome::NoAnswerToPass: MessageBox(204); break;
    }
    PostMessage(WM_APP_TIMEOUT);
    return false;
}

std::string CMainDlg::WindowTitle() const
{
    // With friendly name "Desk" and address text "X" the title is "Velmo-Quarn software : Desk -
    // X"; a progress text "3/19" adds " - 3/19".
    std::string title = "Velmo-Quarn software : " + m_searchDlg.m_strFriendlyName + " - " + m_searchDlg.m_strIpAddress;
    if (!m_strTitleProgress.empty()) title += " - " + m_strTitleProgress;
    return title;
}

void CMainDlg::SetTitleProgress(std::string progress)
{
    m_strTitleProgress = std::move(progress);
    if (HasView()) GetView().SetCaption(WindowTitle());
}

void CMainDlg::OnPaint()
{
    if (HasView()) GetView().SetCaption(WindowTitle());
}

bool CMainDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    const std::string aboutText = GetPlatform().String(kAboutMenuText);
    // The About item is added only when its string resource is non-empty.
    if (!aboutText.empty()) GetView().AddSystemMenuItem(kAboutCommand, aboutText);
    // Without a socket, message 190 is shown and the window stays up with no tabs or pages.
    if (!CreateControlSocket()) {
        MessageBox(190);
        return true;
    }
    // The flag covers the modal run, so a time-out posted by the discovery dialog's own login is
    // ignored and does not open the dialog a second time.
    m_bSearchRunning = true;
    const int found = m_searchDlg.DoModal(this);
    m_bSearchRunning = false;
    // Anything but OK closes the main window; this includes cancel and a failed discovery socket,
    // which ends that dialog with cancel.
    if (found != ui::kIdOk) {
        PostMessage(ui::kWmClose);
        return true;
    }
    GetView().SetCaption(WindowTitle());
    InsertTabs();
    // Pages exist only after a successful discovery; here only Info and Operation Mode load, and
    // the others load when their tab is clicked.
    m_tabCtrl.CreatePages(*this, kTabControl);
    m_tabCtrl.Info().LoadFromDevice();
    m_tabCtrl.OpMode().LoadFromDevice();
    LoadCommandList();
    // Runs after the login, whose new connection cleared the console, so what it writes stays;
    // ShowConsole then displays it.
    if (m_onStarted) m_onStarted(*this);
    ShowConsole();
    return true;
}

void CMainDlg::InsertTabs()
{
    for (int i = 0; i < CPageTabCtrl::kPageCount; ++i) GetView().TabInsert(kTabControl, i, kTabCaptions[i]);
}

void CMainDlg::OnDestroy() { DeleteConnection(); }

void CMainDlg::OnSysCommand(int commandId)
{
    // The low four bits are masked off, so any id from 16 to 31 opens the about box.
    if ((commandId & ~0xF) != kAboutCommand) return;
    CAboutDlg about(GetPlatform());
    about.DoModal(this);
}

void CMainDlg::OnTabSelChange()
{
    const int selected = GetView().TabCurSel(kTabControl);
    if (selected >= 0) m_tabCtrl.ShowPage(selected);
}

void CMainDlg::OnTabClick()
{
    const int selected = GetView().TabCurSel(kTabControl);
    // Reselecting the current tab does nothing. Because m_nLastPage starts at 0, the first
    // ShowFirstPage does not reload page 0.
    if (selected == m_nLastPage) return;
    m_nLastPage = selected;
    // Both refresh timers stop on every tab change; only Connections has its timer restarted here.
    m_tabCtrl.Connections().StopRefreshTimer();
    m_tabCtrl.Neighborhoods().StopRefreshTimer();
    // A selection of -1 (none) only stops the timers and loads nothing.
    if (selected < 0 || selected >= CPageTabCtrl::kPageCount) return;
    if (selected == CPageTabCtrl::kConnections) {
        CConnectionsPage& page = m_tabCtrl.Connections();
        page.SetTimer(CTimedPage::kRefreshTimer, CTimedPage::kRefreshMilliseconds);
        page.m_bTimerRunning = true;
    }
    m_tabCtrl.Page(selected).LoadFromDevice();
}

void CMainDlg::ShowFirstPage()
{
    GetView().TabSetCurSel(kTabControl, 0);
    // Posting runs both handlers after the current message. The click is posted first, so the page
    // loads before the selection change shows it.
    PostMessage(ui::kWmNotify, {kTabControl, ui::Notification::TabClick});
    PostMessage(ui::kWmNotify, {kTabControl, ui::Notification::TabSelChange});
}

void CMainDlg::OnMessage(int message, const ui::NotifyInfo& info)
{
    switch (message) {
    case WM_APP_LOGIN: OnLoginMessage(); break;
    case WM_APP_RELOGIN: OnReloginMessage(); break;
    case WM_APP_TIMEOUT: OnTimeoutMessage(); break;
    case WM_APP_DISCONNECTED: OnDisconnected(); break;
    default: Dialog::OnMessage(message, info); break;
    }
}

void CMainDlg::OnLoginMessage()
{
    CLoginDlg login(GetPlatform());
    if (login.DoModal(this) != ui::kIdOk) {
        PostMessage(ui::kWmClose);
        return;
    }
    // Uses the fields filled by data exchange, not the Entered copies that OnOK read.
    SetCredentials(login.m_strUser, login.m_strPassword);
    DoLogin();
}

void CMainDlg::OnReloginMessage()
{
    // The console is emptied before the new login; the first tab is then reselected and, unless it
    // was the last clicked, reloaded.
    m_console.Clear();
    DoLogin();
    ShowFirstPage();
}

void CMainDlg::OnTimeoutMessage()
{
    // The discovery dialog is already what a time-out offers: a second time-out while it
    // is open (from its own login, or a page timer) must not open it again.
    if (m_bSearchRunning) return;
    // A page tick inside the dialog would wait for the device that is gone, and the
    // Connections page closes the program when its list goes unanswered.
    m_tabCtrl.Connections().StopRefreshTimer();
    m_tabCtrl.Neighborhoods().StopRefreshTimer();
    m_bSearchRunning = true;
    const int found = m_searchDlg.DoModal(this);
    m_bSearchRunning = false;
    if (found != ui::kIdOk) {
        PostMessage(ui::kWmClose);
        return;
    }
    // After a device is chosen, the title shows its name and address and the first tab is
    // reselected.
    GetView().SetCaption(WindowTitle());
    ShowFirstPage();
}

void CMainDlg::RunDiscoveryDialog()
{
    // Its result is not used: whatever the operator did there, no page is reloaded.
    m_bSearchRunning = true;
    m_searchDlg.DoModal(this);
    m_bSearchRunning = false;
}

void CMainDlg::OnDisconnected()
{
    // OnClose has already dropped the socket's watch before this runs, because it calls here
    // synchronously.
    MessageBox(205);
    PostMessage(ui::kWmClose);
}

}  // namespace quarn
