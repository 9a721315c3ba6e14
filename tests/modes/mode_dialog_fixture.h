#pragma once
// The frame of the mode dialog tests: the scripted device of the dialog fixture, its
// command list, and a modal showing of a dialog whose opening may raise messages.

#include "dialog_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace quarn::testing {

class ModeDialogTest : public DeviceDialogTest {
protected:
    // The first line of the device's "help" reply, read as the main window reads it.
    void CommandList(const std::string& line)
    {
        Answer(line + "\r\n");
        main.Channel().LoadCommandList();
        Forget();
    }

    // Forgets what was sent and shown so far.
    void Forget()
    {
        device->sent.clear();
        device->waits.clear();
        platform.posted.clear();
    }

    // Shows dialog modally: its opening must raise exactly the messages opening; then act
    // drives it, and Escape closes it when act did not.
    int Show(ui::Dialog& dialog, const std::vector<int>& opening, const std::function<void(ui::MemoryView&)>& act = {})
    {
        platform.ExpectModal(dialog.TemplateId(), [act](ui::Dialog& shown, ui::MemoryView& view) {
            if (act) act(view);
            if (!shown.Ended()) view.PressEscape();
        });
        for (int id : opening) platform.ExpectMessage(id);
        const int result = dialog.DoModal(&main);
        platform.VerifyAllMet();
        return result;
    }

    // The rows of a list, each as its three columns.
    static std::vector<std::vector<std::string>> Rows(const ui::View& view, int listId)
    {
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < view.ListCount(listId); ++row) {
            rows.push_back(
                {view.ListItemText(listId, row, 0), view.ListItemText(listId, row, 1), view.ListItemText(listId, row, 2)});
        }
        return rows;
    }

    std::vector<int> Posted() const { return platform.PostedTo(main); }
};

}  // namespace quarn::testing
