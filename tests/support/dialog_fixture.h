#pragma once
// The frame of the tests of every page and dialog that talks to the device: a main window
// that is not opened (the device session), whose connection is a scripted device; pages
// realised in memory as the tab control would, modal dialogs run through the script.
// The platform also records what is posted to the main window and can let its clock run
// (real time, or a step on every reading).

#include "app/main_dlg.h"
#include "scripted_connection.h"
#include "scripted_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn::testing {

class DialogPlatform : public ScriptedPlatform {
public:
    enum class Clock { Virtual, PlusRealTime, StepPerReading };

    void PostMessage(ui::Dialog& target, int message, const ui::NotifyInfo& info = {}) override
    {
        posted.push_back({&target, message});
        ScriptedPlatform::PostMessage(target, message, info);
    }

    std::chrono::milliseconds Now() const override
    {
        switch (clock) {
        case Clock::Virtual: break;
        case Clock::PlusRealTime:
            return ScriptedPlatform::Now() +
                   std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
        case Clock::StepPerReading: stepped_ += step; return ScriptedPlatform::Now() + stepped_;
        }
        return ScriptedPlatform::Now();
    }

    void FrozenSleep(std::chrono::milliseconds duration) override
    {
        if (onSleep) onSleep();
        ScriptedPlatform::FrozenSleep(duration);
    }

    // The messages posted to target, in order.
    std::vector<int> PostedTo(const ui::Dialog& target) const
    {
        std::vector<int> messages;
        for (const auto& [to, message] : posted) {
            if (to == &target) messages.push_back(message);
        }
        return messages;
    }

    std::vector<std::pair<const ui::Dialog*, int>> posted;
    Clock clock = Clock::Virtual;
    std::chrono::milliseconds step{1000};
    std::function<void()> onSleep;

private:
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    mutable std::chrono::milliseconds stepped_{0};
};

// A main window whose device is a ScriptedConnection that answers each command with the
// next scripted reply ("" = silence).
class DeviceDialogTest : public ::testing::Test {
protected:
    DeviceDialogTest()
    {
        auto connection = std::make_unique<ScriptedConnection>();
        device = connection.get();
        main.SetConnection(std::move(connection));
    }

    // Realises a page of the main window as the tab control would, and shows it.
    ui::MemoryView& Realise(ui::Dialog& page)
    {
        platform.CreateModeless(page, main, 0);
        ui::MemoryView& view = platform.ViewOf(page);
        view.ShowWindow(true);
        return view;
    }

    // Runs a modal dialog of the test, driven by act (which must end it); its result.
    int RunModal(ui::Dialog& dialog, ScriptedPlatform::ModalAct act)
    {
        platform.ExpectModal(dialog.TemplateId(), std::move(act));
        return dialog.DoModal(&main);
    }

    // The device's next answer; "" stays silent.
    void Answer(const std::string& reply)
    {
        device->reactions.push_back(reply.empty() ? std::deque<Step>{Quiet()} : std::deque<Step>{Bytes(reply)});
    }
    void Answer(std::initializer_list<std::string> replies)
    {
        for (const std::string& reply : replies) Answer(reply);
    }

    // The time-out of every command's wait: -1 for the unbounded single read.
    std::vector<int> CommandWaits() const
    {
        std::vector<int> waits;
        for (int wait : device->waits) {
            if (wait != 0) waits.push_back(wait);  // the zero waits drain stale bytes
        }
        return waits;
    }

    std::vector<int> MessageIds() const
    {
        std::vector<int> ids;
        for (const auto& message : platform.Messages()) ids.push_back(message.stringId);
        return ids;
    }

    DialogPlatform platform;
    CMainDlg main{platform};
    ScriptedConnection* device = nullptr;
};

}  // namespace quarn::testing
