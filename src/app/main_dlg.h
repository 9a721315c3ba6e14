#pragma once
// The main window: six tab pages above the log console, the control connection and
// the one command/reply transaction, and the handling of the private messages.

#include "app/control_socket.h"
#include "session/messages.h"
#include "app/page_tab_ctrl.h"
#include "app/search_dlg.h"
#include "net/command_channel.h"
#include "net/console.h"
#include "session/device_session.h"
#include "ui/dialog.h"

#include <functional>
#include <string>

namespace quarn {

class CMainDlg final : public ui::Dialog, public DeviceSession {
public:
    static constexpr int kTemplate = 102;
    static constexpr int kTabControl = 1000;
    static constexpr int kConsole = 1036;
    static constexpr int kAboutCommand = 16;
    static constexpr int kAboutMenuText = 101;

    explicit CMainDlg(ui::Platform& platform);
    ~CMainDlg() override;

    // The device session of the pages and dialogs.
    std::string SendCommand(std::string_view command, int timeout) override { return m_channel.SendCommand(command, timeout); }
    bool SupportsCommand(std::string_view name) const override { return m_channel.SupportsCommand(name); }
    void AppendLog(std::string_view text) override { m_console.AppendLog(text); }
    CommandChannel& Channel() override { return m_channel; }
    int FirmwareVersion() const override { return m_nFirmwareVersion; }
    void SetFirmwareVersion(int version) override { m_nFirmwareVersion = version; }
    DeviceRecord Device() const override { return m_searchDlg.Record(); }
    unsigned ConnectionGeneration() const override { return m_nConnectionGeneration; }
    void PostToMainWindow(int message) override { PostMessage(message); }
    ui::Dialog& MainWindow() override { return *this; }
    void SetTitleProgress(std::string progress) override;
    void RunDiscoveryDialog() override;
    void CloseConnection() override { m_channel.CloseConnection(); }
    bool CreateConnection() override { return CreateControlSocket() != nullptr; }
    bool ConnectToDevice(std::chrono::milliseconds limit) override;

    void LoadCommandList() { m_channel.LoadCommandList(); }
    Console& GetConsole() { return m_console; }

    // The connection object.
    bool HasConnection() const { return m_channel.GetConnection() != nullptr; }
    // Makes a new connection object in place of the old one; null when none can be made.
    CControlSocket* CreateControlSocket();
    void DeleteConnection() { m_channel.CloseConnection(); }
    // Puts a connection in place of the current one (tests script the device with it).
    void SetConnection(std::unique_ptr<Connection> connection);

    // The login sequence with the stored user name and password; reports the silences
    // itself (messages 203 and 204, then the time-out message).
    bool DoLogin();
    void SetCredentials(std::string user, std::string password);
    void ForgetBluetoothTexts() { m_tabCtrl.Bluetooth().ForgetStoredTexts(); }

    // Selects the first tab, then has it loaded (unless it was the last clicked) and shown.
    void ShowFirstPage();
    // "Velmo-Quarn software : " + friendly name + " - " + IP address, followed by
    // " - " + the progress text while a long sequence runs.
    std::string WindowTitle() const;
    const std::string& TitleProgress() const { return m_strTitleProgress; }
    // A command of the system menu; 16 opens the about box.
    void OnSysCommand(int commandId) override;
    // Every repaint writes the title anew.
    void OnPaint() override;

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnMessage(int message, const ui::NotifyInfo& info) override;

    int m_nLastPage = 0;
    CSearchDlg m_searchDlg;
    std::string m_strUser;
    std::string m_strPassword;
    int m_nFirmwareVersion = 0x100;
    CPageTabCtrl m_tabCtrl;
    // Called at the end of a successful start-up.
    std::function<void(CMainDlg&)> m_onStarted;

private:
    void OnTabClick();
    void OnTabSelChange();
    void OnTimeoutMessage();
    void OnLoginMessage();
    void OnReloginMessage();
    void OnDisconnected();
    void ShowConsole();
    void InsertTabs();

    Console m_console;
    CommandChannel m_channel{m_console};
    bool m_bSearchRunning = false;
    unsigned m_nConnectionGeneration = 0;
    std::string m_strTitleProgress;
};

}  // namespace quarn
