/*
 * Login dialog with OK and Cancel bound to their handlers. OnOK copies the edits' current texts
 * into the Entered fields before the base OK handling runs.
 */
#include "app/login_dlg.h"

namespace quarn {

CLoginDlg::CLoginDlg(ui::Platform& platform) : Dialog(kTemplate, platform)
{
    BindClick(kOkButton, [this] { OnOK(); });
    BindClick(kCancelButton, [this] { OnCancel(); });
}

void CLoginDlg::DoDataExchange(ui::DataExchange& dx)
{
    dx.Text(kUserEdit, m_strUser);
    dx.Text(kPasswordEdit, m_strPassword);
}

void CLoginDlg::OnOK()
{
    m_strUserEntered = GetView().GetText(kUserEdit);
    m_strPasswordEntered = GetView().GetText(kPasswordEdit);
    Dialog::OnOK();
}

}  // namespace quarn
