#pragma once
// The main window: six tab pages above the log console, the control connection and
// the one command/reply transaction, and the handling of the private messages.

#include "app/control_socket.h"
#include "app/messages.h"
#include "app/page_tab_ctrl.h"
#include "app/search_dlg.h"
#include "net/command_channel.h"
#include "net/console.h"
#include "ui/dialog.h"

#include <functional>
#include <string>

namespace quarn {

class CMainDlg final : public ui::Dialog {
public:
    static constexpr int kTemplate = 102;
    static constexpr int kTabControl = 1000;
    static constexpr int kConsole = 1036;
    static constexpr int kAboutCommand = 16;
    static constexpr int kAboutMenuText = 101;

    explicit CMainDlg(ui::Platform& platform);
    ~CMainDlg() override;

    // The transaction, the console and the command list (every page and dialog uses them).
    std::string SendCommand(std::string_view command, int timeout) { return m_channel.SendCommand(command, timeout); }
    void AppendLog(std::string_view text) { m_console.AppendLog(text); }
    void LoadCommandList() { m_channel.LoadCommandList(); }
    bool SupportsCommand(std::string_view name) const { return m_channel.SupportsCommand(name); }
    Console& GetConsole() { return m_console; }
    // The channel itself, for the sequences that run many transactions (backup, restore).
    CommandChannel& Channel() { return m_channel; }

    // The connection object.
    bool HasConnection() const { return m_channel.GetConnection() != nullptr; }
    CControlSocket* CreateConnection();
    void DeleteConnection() { m_channel.CloseConnection(); }
    // Puts a connection in place of the current one (tests script the device with it).
    void SetConnection(std::unique_ptr<Connection> connection) { m_channel.SetConnection(std::move(connection)); }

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
    // The progress shown in the title ("" for none); the title is written anew at once.
    void SetTitleProgress(std::string progress);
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
    int FirmwareVersion = 0x100;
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
    std::string m_strTitleProgress;
};

}  // namespace quarn
