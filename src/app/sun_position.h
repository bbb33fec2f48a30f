#pragma once
// The sun's position in model units: the direction of light 0 and of the shadows. (-13, -30, 18) after start-up.

namespace orvane {

extern float SunPosition[3];

}  // namespace orvane
