#include "pages/info_page.h"

#include "pages/bluetooth_page.h"
#include "pages/config_file_handlers.h"
#include "session/messages.h"
#include "pages/log_file.h"

namespace quarn {

namespace {

constexpr int kVerTimeout = 1;
constexpr int kListTimeout = 10;
constexpr int kLogTimeout = 10;
// Back up, Log and Restore need firmware 2.2 or later.
constexpr int kFileProceduresVersion = 22;
constexpr int kDefaultFirmware = 0x100;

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

CInfoPage::CInfoPage(ui::Platform& platform, DeviceSession& session, const CBluetoothPage& bluetooth)
    : CDevicePage(kTemplate, platform, session), m_bluetooth(bluetooth)
{
    m_onBackup = [this] { BackUpConfiguration(*this, m_session); };
    m_onRestore = [this] { RestoreConfiguration(*this, m_session); };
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
    const std::string reply = m_session.SendCommand("Ver\r\n", kVerTimeout);
    const std::string version = CutAt(reply, 8);
    // Without both digits the firmware is taken for version 1.0.
    const bool digitsKnown = version.size() >= 3;
    const int number = digitsKnown ? LeadingNumber(std::string{version[0], version[2]}) : 10;

    if (number >= kFileProceduresVersion) {
        GetView().Enable(kBackupButton, true);
        GetView().Enable(kLogButton, true);
        const std::string list = m_session.SendCommand("list\r\n", kListTimeout);
        GetView().Enable(kRestoreButton, list.starts_with("+OK"));
    }
    if (reply.empty()) {
        ReportTimeout(179);
        return;
    }
    if (digitsKnown && ContainsOk(reply)) {
        m_strVersion = version;
        m_session.SetFirmwareVersion(256 * (SignedCode(version[0]) - '0') + ((SignedCode(version[2]) - '0') & 0xFF));
    } else {
        m_strVersion = "1.0";
        m_session.SetFirmwareVersion(kDefaultFirmware);
    }

    const DeviceRecord record = m_session.Device();
    m_strProductName = record.productName;
    m_strModelCode = record.modelCode;
    m_strSerialNumber = record.serialNumber;
    m_strIpAddress = record.ipAddress;
    m_strControlPort = record.controlPort;
    m_strMacAddress = record.macAddress;
    m_strFriendlyName = m_bluetooth.NameApplied ? m_bluetooth.m_strName : record.friendlyName;
    m_strBdAddress = record.bdAddress;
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
    if (!Step({"Reboot\r\n", 0, ReplyTest::TrimmedStartsWithOk, 180, 181})) return;
    m_session.CloseConnection();

    ui::Platform& platform = GetPlatform();
    m_pRebootWaitDlg = std::make_unique<CRebootWaitDlg>(platform);
    platform.CreateModeless(*m_pRebootWaitDlg, m_session.MainWindow(), 0);
    if (!m_pRebootWaitDlg->HasView()) {
        m_pRebootWaitDlg.reset();
        MessageBox(187);
    }

    platform.FrozenSleep(kRebootPause);

    if (!m_session.CreateConnection()) {
        // Nothing more will happen: the wait window must not stay up.
        CloseRebootWaitWindow();
        MessageBox(187);
        return;
    }
    // Attempts follow one another until one connects or 15 s have passed since the
    // first began; each attempt may take only what is left of them (a connect to an
    // address that drops packets would otherwise block for minutes).
    const std::chrono::milliseconds started = platform.Now();
    for (;;) {
        const std::chrono::milliseconds left = kReconnectLimit - (platform.Now() - started);
        if (left > std::chrono::milliseconds::zero() && m_session.ConnectToDevice(left)) break;
        // The attempts block the window; let the wait animation go on turning.
        platform.KeepPainting();
        if (platform.Now() - started >= kReconnectLimit) {
            CloseRebootWaitWindow();
            ReportTimeout(181);
            return;
        }
    }
    CloseRebootWaitWindow();
    m_session.PostToMainWindow(WM_APP_RELOGIN);
}

void CInfoPage::OnLog()
{
    const std::optional<std::string> reply = Step({"log\r\n", kLogTimeout, ReplyTest::AnyAnswer, 186, 0});
    if (!reply) return;
    const std::optional<std::string> directory = PrivateLogDirectory();
    const std::optional<std::string> path = directory ? WriteDeviceLog(*directory, *reply) : std::nullopt;
    if (!path) {
        MessageBox(kFailedMessage);
        return;
    }
    GetPlatform().OpenWithViewer(*path);
}

}  // namespace quarn
