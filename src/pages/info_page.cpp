#include "pages/info_page.h"

#include "app/main_dlg.h"
#include "app/messages.h"
#include "pages/config_file_handlers.h"
#include "pages/log_file.h"

namespace quarn {

namespace {

constexpr int kVerTimeout = 1;
constexpr int kListTimeout = 10;
constexpr int kLogTimeout = 10;
// Back up, Log and Restore need firmware 2.2 or later.
constexpr int kFileProceduresVersion = 22;
constexpr int kDefaultFirmware = 0x100;
// What a log file that cannot be written is reported with.
constexpr int kLogWriteFailed = 122;

// The decimal value of the leading digits; 0 without any.
int LeadingNumber(const std::string& text)
{
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

int SignedCode(char c) { return static_cast<signed char>(c); }

}  // namespace

CInfoPage::CInfoPage(ui::Platform& platform, CMainDlg& mainWindow) : CDevicePage(kTemplate, platform, mainWindow)
{
    m_onBackup = [this] { BackUpConfiguration(*this, m_mainWindow); };
    m_onRestore = [this] { RestoreConfiguration(*this, m_mainWindow); };
    BindClick(kRebootButton, [this] { OnReboot(); });
    BindClick(kLogButton, [this] { OnLog(); });
    BindClick(kBackupButton, [this] {
        if (m_onBackup) m_onBackup();
    });
    BindClick(kRestoreButton, [this] {
        if (m_onRestore) m_onRestore();
    });
}

CInfoPage::~CInfoPage() { CloseRebootWaitWindow(); }

bool CInfoPage::OnInitDialog()
{
    CDevicePage::OnInitDialog();
    GetView().Enable(kRestoreButton, false);
    GetView().Enable(kBackupButton, false);
    GetView().Enable(kLogButton, false);
    return true;
}

void CInfoPage::DoDataExchange(ui::DataExchange& dx)
{
    dx.Text(kProductName, m_strProductName);
    dx.Text(kModelCode, m_strModelCode);
    dx.Text(kVersion, m_strVersion);
    dx.Text(kSerialNumber, m_strSerialNumber);
    dx.Text(kIpAddress, m_strIpAddress);
    dx.Text(kControlPort, m_strControlPort);
    dx.Text(kMacAddress, m_strMacAddress);
    dx.Text(kFriendlyName, m_strFriendlyName);
    dx.Text(kBdAddress, m_strBdAddress);
}

// "Ver" answers "+OK" and a 4-character label, then the version "major.minor...": its
// first and third characters are the two digits.
void CInfoPage::LoadFromDevice()
{
    const std::string reply = m_mainWindow.SendCommand("Ver\r\n", kVerTimeout);
    const std::string version = reply.size() > 8 ? reply.substr(8) : std::string();
    // Without both digits the firmware is taken for version 1.0.
    const bool digitsKnown = version.size() >= 3;
    const int number = digitsKnown ? LeadingNumber(std::string{version[0], version[2]}) : 10;

    if (number >= kFileProceduresVersion) {
        GetView().Enable(kBackupButton, true);
        GetView().Enable(kLogButton, true);
        const std::string list = m_mainWindow.SendCommand("list\r\n", kListTimeout);
        GetView().Enable(kRestoreButton, list.compare(0, 3, "+OK") == 0);
    }
    if (reply.empty()) {
        MessageBox(179);
        m_mainWindow.PostMessage(WM_APP_TIMEOUT);
        return;
    }
    if (digitsKnown && reply.find("+OK") != std::string::npos) {
        m_strVersion = version;
        m_mainWindow.FirmwareVersion = 256 * (SignedCode(version[0]) - '0') + ((SignedCode(version[2]) - '0') & 0xFF);
    } else {
        m_strVersion = "1.0";
        m_mainWindow.FirmwareVersion = kDefaultFirmware;
    }

    const CSearchDlg& record = m_mainWindow.m_searchDlg;
    const CBluetoothPage& bluetooth = m_mainWindow.m_tabCtrl.Bluetooth();
    m_strProductName = record.m_strProductName;
    m_strModelCode = record.m_strModelCode;
    m_strSerialNumber = record.m_strSerialNumber;
    m_strIpAddress = record.m_strIpAddress;
    m_strControlPort = record.m_strControlPort;
    m_strMacAddress = record.m_strMacAddress;
    m_strFriendlyName = bluetooth.NameApplied ? bluetooth.m_strName : record.m_strFriendlyName;
    m_strBdAddress = record.m_strBdAddress;
    UpdateData(false);
}

void CInfoPage::CloseRebootWaitWindow()
{
    if (!m_pRebootWaitDlg) return;
    if (m_pRebootWaitDlg->HasView()) GetPlatform().DestroyModeless(*m_pRebootWaitDlg);
    m_pRebootWaitDlg.reset();
}

void CInfoPage::OnReboot()
{
    const std::string reply = m_mainWindow.SendCommand("Reboot\r\n", 0);
    if (reply.empty()) {
        MessageBox(180);
        m_mainWindow.PostMessage(WM_APP_TIMEOUT);
        return;
    }
    const std::string stripped = TrimmedReply(reply);
    if (stripped.compare(0, 3, "+OK") != 0) {
        MessageBox(181);
        return;
    }
    m_mainWindow.DeleteConnection();

    ui::Platform& platform = GetPlatform();
    m_pRebootWaitDlg = std::make_unique<CRebootWaitDlg>(platform);
    platform.CreateModeless(*m_pRebootWaitDlg, m_mainWindow, 0);
    if (!m_pRebootWaitDlg->HasView()) {
        m_pRebootWaitDlg.reset();
        MessageBox(187);
    }

    platform.FrozenSleep(kRebootPause);

    CControlSocket* socket = m_mainWindow.CreateConnection();
    if (!socket) {
        // Nothing more will happen: the wait window must not stay up.
        CloseRebootWaitWindow();
        MessageBox(187);
        return;
    }
    const CSearchDlg& record = m_mainWindow.m_searchDlg;
    const bool portValid = record.m_nControlPort > 0 && record.m_nControlPort <= 65535;
    // The limit counts from the first attempt, and no attempt outlasts what is left of it.
    const std::chrono::milliseconds firstAttempt = platform.Now();
    const auto connect = [&] {
        const std::chrono::milliseconds timeLeft = kReconnectLimit - (platform.Now() - firstAttempt);
        return portValid && socket->Connect(record.m_strIpText, static_cast<std::uint16_t>(record.m_nControlPort), timeLeft);
    };
    if (!connect()) {
        for (;;) {
            if (connect()) break;
            // The attempts block the window; let the wait animation go on turning.
            platform.KeepPainting();
            if (platform.Now() - firstAttempt >= kReconnectLimit) {
                CloseRebootWaitWindow();
                MessageBox(181);
                m_mainWindow.PostMessage(WM_APP_TIMEOUT);
                return;
            }
        }
    }
    CloseRebootWaitWindow();
    m_mainWindow.PostMessage(WM_APP_RELOGIN);
}

void CInfoPage::OnLog()
{
    const std::string reply = m_mainWindow.SendCommand("log\r\n", kLogTimeout);
    if (reply.empty()) {
        MessageBox(186);
        m_mainWindow.PostMessage(WM_APP_TIMEOUT);
        return;
    }
    const std::optional<std::string> directory = PrivateLogDirectory();
    const std::optional<std::string> path = directory ? WriteDeviceLog(*directory, reply) : std::nullopt;
    if (!path) {
        MessageBox(kLogWriteFailed);
        return;
    }
    GetPlatform().OpenWithViewer(*path);
}

}  // namespace quarn
