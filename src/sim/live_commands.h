#pragma once
// What a simulated device shows of its live state: its Bluetooth serial connections, the
// neighbours its periodic inquiry finds, and the repeater topology.

#include "sim/command_table.h"

namespace quarn::sim {

// "List", "disc", "ngbrh", "repeater"; state under "bt.connections", "ngbrh." and
// "repeater.".
void RegisterLiveCommands(CommandTable& table);

// Connections with a good, a fair and a weak signal, traffic that grows between queries,
// neighbours for the inquiry to find and a repeater tree of two levels: what the demo
// devices show a new user. Device 0 gets all of it; the others the neighbours and the
// tree, and device 2 no connection, so that a restore can be tried on it.
void AddDemoLiveState(DeviceState& device, int deviceIndex);

}  // namespace quarn::sim
