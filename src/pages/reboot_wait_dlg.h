#pragma once
// The small window shown while the device reboots: a text and a looping animation.

#include "ui/dialog.h"

namespace quarn {

class CRebootWaitDlg final : public ui::Dialog {
public:
    static constexpr int kTemplate = 143;
    static constexpr int kAnimation = 1078;

    explicit CRebootWaitDlg(ui::Platform& platform) : Dialog(kTemplate, platform) {}

    // Shows the window and starts the animation, repeating without end.
    bool OnInitDialog() override;
    // Stops the animation.
    void OnDestroy() override;

    // The wait cannot be cut short by a key.
    void OnOK() override {}
    void OnCancel() override {}
};

}  // namespace quarn
