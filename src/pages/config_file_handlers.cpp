#include "pages/config_file_handlers.h"

#include "session/device_session.h"
#include "session/messages.h"
#include "backup/backup.h"
#include "backup/profile_file.h"
#include "backup/restore.h"
#include "pages/info_page.h"

#include <optional>

namespace quarn {

namespace {

// Shows the progress of a sequence in the main window's title and lets the windows
// repaint after each change, since the sequence holds the user-interface thread. The
// title loses the progress again however the sequence ends.
class TitleProgress {
public:
    TitleProgress(DeviceSession& session, ui::Platform& platform) : session_(session), platform_(platform) {}
    ~TitleProgress()
    {
        session_.SetTitleProgress({});
        platform_.KeepPainting();
    }
    TitleProgress(const TitleProgress&) = delete;
    TitleProgress& operator=(const TitleProgress&) = delete;

    void Show(std::string text)
    {
        session_.SetTitleProgress(std::move(text));
        platform_.KeepPainting();
    }

private:
    DeviceSession& session_;
    ui::Platform& platform_;
};

std::string ProgressText(std::string_view what, std::string_view unit, std::size_t number, std::size_t count,
                         std::string_view name)
{
    return std::string(what) + ": " + std::string(unit) + " " + std::to_string(number) + " of " + std::to_string(count) + " (" +
           std::string(name) + ")";
}

// What the window does after a restore, or after its "list" check refused it.
void ShowRestoreOutcome(CInfoPage& page, DeviceSession& session, const RestoreResult& result)
{
    if (result.message != 0) page.MessageBox(result.message);
    if (result.postTimeout) session.PostToMainWindow(WM_APP_TIMEOUT);
    if (result.disableRestore && page.HasView()) page.GetView().Enable(CInfoPage::kRestoreButton, false);
}

}  // namespace

ui::FileDialogRequest BackupFileRequest()
{
    ui::FileDialogRequest request;
    request.save = true;
    request.filter = kConfigFileFilter;
    request.initialName = "*.qcf";
    request.defaultExtension = "qcf";
    return request;
}

ui::FileDialogRequest RestoreFileRequest()
{
    ui::FileDialogRequest request;
    request.save = false;
    request.filter = kConfigFileFilter;
    return request;
}

std::string BackupProgressText(std::size_t section, std::string_view name)
{
    return ProgressText("Back up", "section", section, kBackupSections.size(), name);
}

std::string RestoreProgressText(std::size_t step, std::string_view name)
{
    return ProgressText("Restore", "step", step, kRestoreSteps, name);
}

void BackUpConfiguration(CInfoPage& page, DeviceSession& session)
{
    ui::Platform& platform = page.GetPlatform();
    const std::optional<std::string> path = platform.ChooseFile(&page, BackupFileRequest());
    if (!path) return;

    BackupResult result;
    if (!ResolveBackupTarget(*path, result.error)) {
        result.status = BackupResult::Status::FileFailed;
    } else {
        TitleProgress progress(session, platform);
        result = BackUp(session.Channel(), *path, [&progress](std::size_t section, std::string_view name) {
            progress.Show(BackupProgressText(section, name));
        });
    }
    if (result.status == BackupResult::Status::FileFailed) {
        session.AppendLog(result.error + "\r\n");
        page.MessageBox(kFailedMessage);
        return;
    }
    // A time-out: 182, then the main window offers discovery again.
    if (result.message != 0) page.MessageBox(result.message);
    if (result.postTimeout) session.PostToMainWindow(WM_APP_TIMEOUT);
}

void RestoreConfiguration(CInfoPage& page, DeviceSession& session)
{
    RestoreResult check;
    if (!CheckRestoreAllowed(session.Channel(), check)) {
        ShowRestoreOutcome(page, session, check);
        return;
    }

    ui::Platform& platform = page.GetPlatform();
    const std::optional<std::string> path = platform.ChooseFile(&page, RestoreFileRequest());
    if (!path) return;
    // A file that is missing, unreadable, too large, not a configuration file, or holds a
    // value that would split a set command must not be replayed.
    std::string error;
    const std::optional<ProfileFile> file = LoadConfigurationFile(*path, error);
    if (!file) {
        session.AppendLog(error + "\r\n");
        page.MessageBox(kFailedMessage);
        return;
    }

    RestoreResult result;
    {
        TitleProgress progress(session, platform);
        result = ReplayProfile(session.Channel(), *file, [&progress](std::size_t step, std::string_view name) {
            progress.Show(RestoreProgressText(step, name));
        });
    }
    ShowRestoreOutcome(page, session, result);
}

}  // namespace quarn
