#pragma once
// The Server Mode dialog: the default data port, the keep-socket flag, the keep-alive
// time-out, and the table of Bluetooth devices bound to TCP ports.

#include "modes/mode_dialog.h"

#include <string>

namespace quarn {

class CServerModeDlg final : public CModeDlg {
public:
    static constexpr int kTemplate = 134;
    static constexpr int kDefaultPortEdit = 1001;
    static constexpr int kApplyButton = 1075;
    static constexpr int kKeepAliveEdit = 1102;
    static constexpr int kKeepSocketCheck = 1019;
    static constexpr int kDeviceList = 1007;
    static constexpr int kAddButton = 1015;
    static constexpr int kDeleteButton = 1016;
    static constexpr int kModifyButton = 1017;
    static constexpr int kPortMaxLength = 4;

    CServerModeDlg(ui::Platform& platform, DeviceSession& session);

    // The row of the last item-changed notification of the list.
    int m_nSelectedRow = -1;
    // Columns 1 and 2 of the row being modified.
    std::string m_strSelectedName;
    std::string m_strSelectedPort;
    std::string m_strDefaultPort;
    int m_bKeepSocket = 0;
    std::string m_strKeepAlive;

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnApply();
    void OnAdd();
    void OnDelete();
    void OnModify();

    // The rows of the device list as it stands.
    std::vector<TableRow> Rows() const { return ListRows(kDeviceList); }

private:
    // The opening's reads; false where the opening stops.
    bool ReadDefaultPort();
    bool ReadKeepSocket();
    void ReadKeepAlive();
    void ReadBindings();
    // Apply's writes.
    bool WriteDefaultPort();
    void WriteKeepSocket();
    void WriteKeepAlive();
};

}  // namespace quarn
