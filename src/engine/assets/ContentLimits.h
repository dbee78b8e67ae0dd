#pragma once
#include <cstddef>

// The ranges content numbers must keep to, checked when the content is read. Each is far
// beyond what any level needs and near enough that the work a number asks for stays bounded
// (a waypoint a billion units away would ask the gun for a billion stitches).
namespace Engine::ContentLimits {

inline constexpr float kDistance = 100.f;       // world units: positions, waypoints, offsets
inline constexpr float kScale = 100.f;          // local scale factors, sizes in world units
inline constexpr float kDegrees = 3600.f;       // Euler angles
inline constexpr float kSeconds = 600.f;        // durations, delays, fades
inline constexpr float kCanvasUnits = 100000.f; // UI positions and sizes (the screen is 1080 x 1920)
inline constexpr int kCount = 10000;            // particles, bursts, vibrato, grid cells a side
inline constexpr std::size_t kWaypoints = 10000;          // per path
inline constexpr std::size_t kTemplateObjects = 20000;    // objects in one template

}  // namespace Engine::ContentLimits
