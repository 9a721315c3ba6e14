/*
 * Drives the device's periodic inquiry from a timed page. LoadFromDevice reads the inquiry state
 * with "pinq", fills the edits and combo and starts the refresh timer when the inquiry runs; each
 * tick then replaces the list with the devices "ngbrh" reports. Start sends the settings and
 * reloads; Stop stops the timer and the inquiry.
 */
#include "pages/neighborhoods_page.h"

#include "pages/neighborhoods_table.h"

#include <array>

namespace quarn {

namespace {

struct Column {
    const char* title;
    int width;
};
constexpr std::array<Column, 3> kColumns = {{
    {"BDADDR", 120},
    {"CoD", 100},
    {"Bluetooth Friendly Name", 240},
}};

constexpr int kPinqTimeout = 3;
constexpr int kNgbrhTimeout = 2;
constexpr int kPinqFailedText = 202;

}  // namespace

CNeighborhoodsPage::CNeighborhoodsPage(ui::Platform& platform, DeviceSession& session) : CTimedPage(kTemplate, platform, session)
{
    BindClick(kStartButton, [this] { OnStart(); });
    BindClick(kStopButton, [this] { OnStop(); });
}

bool CNeighborhoodsPage::OnInitDialog()
{
    CTimedPage::OnInitDialog();
    ui::View& view = GetView();
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        view.ListInsertColumn(kNeighbourList, static_cast<int>(i), kColumns[i].title, kColumns[i].width, ui::Align::Left);
    }
    view.ListSetFullRowSelect(kNeighbourList, true, true);
    return true;
}

void CNeighborhoodsPage::DoDataExchange(ui::DataExchange& dx)
{
    dx.Text(kIntervalEdit, m_strInterval);
    dx.Text(kLengthEdit, m_strLength);
    dx.ComboIndex(kAccessCodeCombo, m_nAccessCode);
}

void CNeighborhoodsPage::SetRunningState(bool running)
{
    ui::View& view = GetView();
    for (int id : {kStartButton, kIntervalEdit, kLengthEdit, kAccessCodeCombo}) view.Enable(id, !running);
    view.Enable(kStopButton, running);
}

void CNeighborhoodsPage::LoadFromDevice()
{
    const HandlerRun run(*this);
    // FirmwareVersion holds 256 * major + minor as the Information page sets it, so firmware 1.6
    // gives 0x106 and every control of the page is disabled.
    if (m_session.FirmwareVersion() < kFirstFirmware) {
        // The list stays disabled for the run; a later load enables only the others.
        for (int id : {kStartButton, kStopButton, kIntervalEdit, kLengthEdit, kAccessCodeCombo, kNeighbourList}) {
            GetView().Enable(id, false);
        }
        return;
    }
    const std::optional<std::string> reply =
        Step(DeviceStep("pinq\r\n", kPinqTimeout, ReplyTest::ContainsOk, kPinqFailedText, kPinqFailedText).WithoutPosting());
    if (!reply) return;
    const PeriodicInquiry inquiry = ReadPeriodicInquiry(*reply);
    SetRunningState(inquiry.on);
    // The flag check keeps repeated loads from restarting a running timer; when the inquiry is off
    // the timer is left as it is.
    if (inquiry.on && !m_bTimerRunning) StartRefreshTimer();
    m_strInterval = inquiry.interval;
    m_strLength = inquiry.length;
    m_nAccessCode = inquiry.accessCode;
    UpdateData(false);
}

void CNeighborhoodsPage::OnStart()
{
    const HandlerRun run(*this);
    // Reads the edits and the combo into the members that PinqOnCommand formats.
    UpdateData(true);
    // The device's answer shows in the state the reload reads.
    m_session.SendCommand(PinqOnCommand(m_strInterval, m_strLength, m_nAccessCode), kPinqTimeout);
    LoadFromDevice();
}

void CNeighborhoodsPage::OnStop()
{
    const HandlerRun run(*this);
    // The timer is killed whether or not the flag was set, before "pinq off" goes out; that reply
    // is not checked.
    m_bTimerRunning = false;
    KillTimer(kRefreshTimer);
    m_session.SendCommand("pinq off\r\n", kPinqTimeout);
    SetRunningState(false);
}

void CNeighborhoodsPage::OnRefreshTick()
{
    const std::string reply = m_session.SendCommand("ngbrh\r\n", kNgbrhTimeout);
    // A reply without OK leaves the previous list on screen.
    if (!ContainsOk(reply)) return;
    const Neighbours found = ReadNeighbours(reply);
    ui::View& view = GetView();
    // Rows are inserted in the order ReadNeighbours returns them, from index 0 of the emptied
    // list.
    view.ListDeleteAll(kNeighbourList);
    for (std::size_t i = 0; i < found.rows.size(); ++i) {
        const Neighbour& row = found.rows[i];
        const int at = view.ListInsertItem(kNeighbourList, static_cast<int>(i), row.address);
        view.ListSetItemText(kNeighbourList, at, 1, row.classOfDevice);
        view.ListSetItemText(kNeighbourList, at, 2, row.name);
    }
    ReportDroppedRows(found.dropped);
}

}  // namespace quarn
