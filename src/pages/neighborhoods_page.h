#pragma once
// The Neighborhoods page: starts and stops the device's periodic inquiry and, while it
// runs and the tab is current, shows the Bluetooth devices it found every 2 seconds.

#include "pages/device_page.h"

#include <string>

namespace quarn {

class CNeighborhoodsPage final : public CTimedPage {
public:
    static constexpr int kTemplate = 154;
    static constexpr int kStopButton = 1097;
    static constexpr int kStartButton = 1098;
    static constexpr int kAccessCodeCombo = 1103;
    static constexpr int kNeighbourList = 1104;
    static constexpr int kIntervalEdit = 1105;
    static constexpr int kLengthEdit = 1106;
    // Firmware 1.7 is the first with the periodic inquiry.
    static constexpr int kFirstFirmware = 0x107;

    CNeighborhoodsPage(ui::Platform& platform, DeviceSession& session);

    std::string m_strInterval;
    std::string m_strLength;
    int m_nAccessCode = 0;  // 0 General, 1 Limited

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    // Reads the inquiry's state and settings ("pinq"); starts the refresh when it runs.
    void LoadFromDevice() override;
    void OnStart();
    void OnStop();

private:
    // Reads the devices found ("ngbrh").
    void OnRefreshTick() override;
    // Running: Stop only; idle: Start, the edits and the combo.
    void SetRunningState(bool running);
};

}  // namespace quarn
