#pragma once
// The discovery dialog: finds devices, lists what they report, and connects and logs
// in to the one the operator picks or types.

#include "net/discovery.h"
#include "net/discovery_socket.h"
#include "ui/dialog.h"

#include <string>

namespace quarn {

class CMainDlg;

class CSearchDlg final : public ui::Dialog {
public:
    static constexpr int kTemplate = 132;
    static constexpr int kDeviceList = 1007;
    static constexpr int kSearchButton = 1008;
    static constexpr int kCancelButton = 1067;
    static constexpr int kIpEdit = 1058;
    static constexpr int kPortEdit = 1023;
    static constexpr int kConnectButton = 1009;
    static constexpr int kDetailMenu = 139;  // its one item: kDetailCommand
    static constexpr int kDetailCommand = 32777;

    CSearchDlg(ui::Platform& platform, CMainDlg& mainWindow);

    // Where Search sends its request at every start of the dialog: the broadcast
    // address unless the program was told otherwise.
    void SetBroadcastDestination(std::string address, std::uint16_t port);

    // The device record, in list-column order; kept between runs.
    std::string m_strFriendlyName;
    std::string m_strModelCode;
    std::string m_strSerialNumber;
    std::string m_strIpAddress;
    std::string m_strControlPort;
    std::string m_strMacAddress;
    std::string m_strProductName;
    std::string m_strBdAddress;

    // The texts of edits 1058 and 1023, and the port as a number.
    std::string m_strIpText;
    std::string m_strPortText;
    int m_nControlPort = 0;
    int m_nLastChangedItem = -1;

    // As last entered in the login dialog.
    std::string m_strUser;
    std::string m_strPassword;

    bool OnInitDialog() override;
    void OnDestroy() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnPreTranslateKey(ui::Key key, int focusedControlId) override;

    // The device record as one value.
    DeviceRecord Record() const;
    // The detail text of the device record, as the Detail Information box shows it.
    std::string DetailInformation() const;

private:
    void OnSearch();
    void OnConnect();
    void OnItemChanged(int item);
    void OnRightClick(int x, int y);
    void OnEditChange();

    void InsertColumns();
    void AddRow(const DeviceRecord& device);
    void CopyRowToRecord(int row);
    bool ConnectAndLogIn();

    CMainDlg& m_mainWindow;
    DiscoverySocket m_socket;
    std::string m_broadcastAddress = kDefaultDiscoveryAddress;
    std::uint16_t m_broadcastPort = kDiscoveryPort;
};

}  // namespace quarn
