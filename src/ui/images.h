#pragma once
// The names of the pictures that list and tree views show (View::ListSetImages,
// TreeSetImages). Both views know them: the widgets paint each as its own picture, the
// in-memory view keeps the names.

namespace quarn::ui::images {

// Signal state of a Bluetooth connection: a square of the colour with a 1-pixel white
// border; "none" is all white.
inline constexpr const char* kSignalGreen = "signal-green";
inline constexpr const char* kSignalYellow = "signal-yellow";
inline constexpr const char* kSignalRed = "signal-red";
inline constexpr const char* kSignalNone = "signal-none";

// Nodes of the repeater topology.
inline constexpr const char* kRepeaterNode = "repeater-node";
inline constexpr const char* kDevice = "device";

}  // namespace quarn::ui::images
