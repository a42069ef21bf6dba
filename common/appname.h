#pragma once
// The game's name, as the window, the alerts and the per-user folder show it.
inline constexpr const char* kAppName = "Tarnwick";
