/*
 * Plays the animation while the reboot window is shown and stops it when the window is destroyed.
 */
#include "pages/reboot_wait_dlg.h"

namespace quarn {

bool CRebootWaitDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    GetView().AnimationPlay(kAnimation);
    GetView().ShowWindow(true);
    return true;
}

void CRebootWaitDlg::OnDestroy()
{
    if (HasView()) GetView().AnimationStop(kAnimation);
}

}  // namespace quarn
