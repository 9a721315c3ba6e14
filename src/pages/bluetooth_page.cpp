/*
 * Reads the Bluetooth settings one query at a time and writes them back one command at a time,
 * each through Step with its reply test, and fills the Local Devices list from the "Stat" reply.
 * The Read methods store values in the members that DoDataExchange ties to the controls, and
 * UpdateData(false) shows them. OnApply first takes the controls into the members with
 * UpdateData(true). A failed query or write ends its whole sequence.
 */
#include "pages/bluetooth_page.h"


#include <array>
#include <optional>
#include <vector>

namespace quarn {

namespace {

// Header texts and pixel widths of the Local Devices list.
struct Column {
    const char* title;
    int width;
};
constexpr std::array<Column, 6> kLocalDeviceColumns = {{
    {"idx", 30},
    {"         BDAddr", 120},
    {"     Tx", 70},
    {"     Rx", 70},
    {" Tx_Err", 60},
    {" Rx_Err", 60},
}};

// The link time-out spin runs from 1 to 30 and starts at 30; the MaxDT spin gets its 0 to 14 range
// only in LoadFromDevice.
constexpr int kLinkTimeoutLowest = 1;
constexpr int kLinkTimeoutHighest = 30;
constexpr int kMaxDtLowest = 0;
constexpr int kMaxDtHighest = 14;

// The link time-out sits between a 17-character lead and a 4-character unit.
std::string LinkTimeoutValue(const std::string& reply) { return CutBetween(TrimmedReply(reply), 17, 4); }
// The reply already passed TrimmedStartsWithOk, so the characters skipped are "+OK" and the one
// after it.
std::string AfterFour(const std::string& reply) { return CutAt(TrimmedReply(reply), 4); }
std::string AfterEight(const std::string& reply) { return CutAt(TrimmedReply(reply), 8); }

}  // namespace

CBluetoothPage::CBluetoothPage(ui::Platform& platform, DeviceSession& session) : CDevicePage(kTemplate, platform, session)
{
    BindClick(kRefreshButton, [this] { OnRefresh(); });
    BindClick(kApplyButton, [this] { OnApply(); });
}

void CBluetoothPage::ForgetStoredTexts()
{
    m_strName.clear();
    m_strPinCode.clear();
    m_strMaxDT.clear();
}

bool CBluetoothPage::OnInitDialog()
{
    CDevicePage::OnInitDialog();
    ui::View& view = GetView();
    for (std::size_t i = 0; i < kLocalDeviceColumns.size(); ++i) {
        view.ListInsertColumn(kLocalDevicesList, static_cast<int>(i), kLocalDeviceColumns[i].title, kLocalDeviceColumns[i].width,
                              ui::Align::Left);
    }
    view.ListSetFullRowSelect(kLocalDevicesList, true, true);
    view.ListSetFont(kLocalDevicesList, "SYSTEM_FIXED_FONT", 9);
    view.ComboClear(kSecurityCombo);
    view.ComboAdd(kSecurityCombo, "low");
    view.ComboAdd(kSecurityCombo, "high");
    view.ComboSetCurSel(kSecurityCombo, 0);
    m_nSecurity = 0;
    view.SpinSetBuddy(kLinkTimeoutSpin, kLinkTimeoutEdit);
    view.SpinSetRange(kLinkTimeoutSpin, kLinkTimeoutLowest, kLinkTimeoutHighest);
    view.SpinSetPos(kLinkTimeoutSpin, kLinkTimeoutHighest);
    // The edit shows the spin's position; the value follows it so that a refresh of the
    // controls before the first load does not blank it.
    m_strLinkTimeout = view.GetText(kLinkTimeoutEdit);
    return true;
}

void CBluetoothPage::DoDataExchange(ui::DataExchange& dx)
{
    dx.Text(kNameEdit, m_strName);
    dx.Text(kMaxDtEdit, m_strMaxDT);
    dx.Text(kLinkTimeoutEdit, m_strLinkTimeout);
    dx.ComboIndex(kSecurityCombo, m_nSecurity);
    dx.Text(kPinEdit, m_strPinCode, kPinMaxLength);
    dx.Check(kPairableCheck, m_bPairable);
    dx.Check(kConnectableCheck, m_bConnectable);
    dx.Check(kDiscoverableCheck, m_bDiscoverable);
}

// A query of one setting: its value cut from a reply that begins with "+OK".
bool CBluetoothPage::Query(const char* command, int timeout, int timeoutText, int failureText,
                           std::string (*cut)(const std::string& reply), std::string& value)
{
    const std::optional<std::string> reply = Step({command, timeout, ReplyTest::TrimmedStartsWithOk, timeoutText, failureText});
    if (!reply) return false;
    // value is assigned only on success, so a failed query leaves the member as it was.
    value = cut(*reply);
    return true;
}

bool CBluetoothPage::ReadName()
{
    if (!Query("BTName\r\n", 10, 144, 145, AfterFour, m_strName)) return false;
    UpdateData(false);
    return true;
}

bool CBluetoothPage::ReadMaxDt()
{
    if (!Query("Maxdt\r\n", 0, 146, 147, AfterEight, m_strMaxDT)) return false;
    UpdateData(false);
    return true;
}

bool CBluetoothPage::ReadLinkTimeout()
{
    if (!Query("Linkto\r\n", 0, 148, 149, LinkTimeoutValue, m_strLinkTimeout)) return false;
    UpdateData(false);
    return true;
}

bool CBluetoothPage::ReadScan()
{
    std::string value;
    if (!Query("Scan\r\n", 0, 150, 151, AfterFour, value)) return false;
    // The texts must match exactly, spaces included; any other answer leaves both check boxes
    // unchanged. The check boxes are shown only by the caller's UpdateData.
    if (value == "inquiry ") {
        m_bDiscoverable = 1;
        m_bConnectable = 0;
    } else if (value == " page") {
        m_bConnectable = 1;
        m_bDiscoverable = 0;
    } else if (value == "inquiry page") {
        m_bDiscoverable = 1;
        m_bConnectable = 1;
    } else if (value == "noscan") {
        m_bDiscoverable = 0;
        m_bConnectable = 0;
    }
    return true;
}

bool CBluetoothPage::ReadSecurity()
{
    std::string value;
    if (!Query("Secu\r\n", 0, 152, 153, AfterFour, value)) return false;
    if (value == "low") m_nSecurity = 0;
    else if (value == "high") m_nSecurity = 1;
    return true;
}

bool CBluetoothPage::ReadPairable()
{
    std::string value;
    if (!Query("Pair\r\n", 0, 154, 155, AfterFour, value)) return false;
    if (value == "on") m_bPairable = 1;
    else if (value == "off") m_bPairable = 0;
    return true;
}

void CBluetoothPage::LoadFromDevice()
{
    // The first failed read skips the rest; ReadName, ReadMaxDt and ReadLinkTimeout have already
    // shown their own values, but scan, security and pairing appear only through the UpdateData
    // below.
    if (!ReadName() || !ReadMaxDt() || !ReadLinkTimeout() || !ReadScan() || !ReadSecurity() || !ReadPairable()) return;
    UpdateData(false);
    if (!ReadLocalDevices()) return;
    // Reached only when the radios list was read completely.
    GetView().SpinSetBuddy(kMaxDtSpin, kMaxDtEdit);
    GetView().SpinSetRange(kMaxDtSpin, kMaxDtLowest, kMaxDtHighest);
}

void CBluetoothPage::OnRefresh()
{
    if (!ReadName() || !ReadMaxDt() || !ReadScan() || !ReadSecurity() || !ReadPairable()) return;
    UpdateData(false);
}

// "Stat" answers one line per radio, "index|address|Tx|Rx|Tx errors|Rx errors", and a
// closing "+OK" line. False when the list could not be read completely.
bool CBluetoothPage::ReadLocalDevices()
{
    ui::View& view = GetView();
    // Emptied before the query, so the list stays empty when the query fails.
    view.ListDeleteAll(kLocalDevicesList);
    const std::optional<std::string> reply = Step({"Stat\r\n", 10, ReplyTest::NotRefused, 156, 157});
    if (!reply) return false;
    m_nLocalDeviceCount = 0;
    const ListLines list = SplitListLines(*reply);
    for (const std::string& line : list.lines) {
        // Missing separators leave middle columns empty: "1|addr" puts "1" first, four empty
        // fields, and "addr" in the last column.
        const std::vector<std::string> fields = SplitFieldsRestToLast(line, 6);
        const int row = view.ListInsertItem(kLocalDevicesList, m_nLocalDeviceCount, fields[0]);
        for (int column = 1; column < 6; ++column) {
            view.ListSetItemText(kLocalDevicesList, row, column, fields[static_cast<std::size_t>(column)]);
        }
        ++m_nLocalDeviceCount;
    }
    ReportDroppedRows(list.dropped);
    // Rows already inserted stay when the reply was cut short; 158 is shown and the load stops.
    if (list.end != LineWalkEnd::Complete) {
        MessageBox(158);
        return false;
    }
    return true;
}

// A setting written: the device must answer exactly "+OK".
bool CBluetoothPage::Send(const char* stem, int timeout, int timeoutText, int failureText, const std::string& value)
{
    // Example: stem "Pair " and value "on" send "Pair on\r\n"; only "+OK" plus two trailing
    // characters passes.
    return Step({stem + value + "\r\n", timeout, ReplyTest::TrimmedIsOk, timeoutText, failureText}).has_value();
}

void CBluetoothPage::OnApply()
{
    const ui::View& view = GetView();
    const bool noName = view.GetText(kNameEdit).empty();
    const bool noMaxDt = view.GetText(kMaxDtEdit).empty();
    const bool noLinkTimeout = view.GetText(kLinkTimeoutEdit).empty();
    int problem = 0;
    // All three empty gives one combined message. Otherwise the first empty edit in the order
    // MaxDT, name, link time-out is named. The PIN may stay empty.
    if (noMaxDt && noName && noLinkTimeout) problem = 123;
    else if (noMaxDt) problem = 124;
    else if (noName) problem = 125;
    else if (noLinkTimeout) problem = 126;
    if (problem != 0) {
        MessageBox(problem);
        return;
    }

    if (!UpdateData(true)) return;
    // Without a selected item the text last sent is sent again.
    const std::string security = m_nSecurity == 0 ? "low" : m_nSecurity == 1 ? "high" : m_strSecurityText;

    // Writes stop at the first failure; settings written before it stay on the device.
    if (!Send("BTName ", 10, 127, 128, m_strName)) return;
    if (!Send("Maxdt ", 0, 129, 130, m_strMaxDT)) return;
    if (!Send("Linkto ", 0, 131, 132, m_strLinkTimeout)) return;
    // Stored before the write, so even a refused "Secu" text is the one sent again later.
    m_strSecurityText = security;
    if (!Send("Secu ", 0, 133, 134, security)) return;
    if (!m_strPinCode.empty() && !Send("Pin ", 0, 135, 136, m_strPinCode)) return;
    if (!Send("Pair ", 0, 137, 138, m_bPairable == 1 ? "on" : "off")) return;

    const char* scan = "noscan";
    int scanFailure = 143;
    if (m_bDiscoverable == 1 && m_bConnectable == 1) {
        scan = "Inquiry page";
        scanFailure = 140;
    } else if (m_bDiscoverable == 1) {
        scan = "Inquiry";
        scanFailure = 141;
    } else if (m_bConnectable == 1) {
        scan = "Page";
        scanFailure = 142;
    }
    if (!Send("Scan ", 0, 139, scanFailure, scan)) return;

    // Reached only after every write succeeded. The PIN is then cleared from the member and the
    // edit, so a later Apply sends it only when it is typed again.
    NameApplied = true;
    m_strPinCode.clear();
    GetView().SetText(kPinEdit, "");
}

}  // namespace quarn
