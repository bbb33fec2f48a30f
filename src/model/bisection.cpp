// Bisection root finding on a bracket whose ends differ in sign.

#include <cmath>

#include "model/geometry_kit.h"

namespace orvane {

bool Bisect(const std::function<float(float)>& f, float x0, float x1, int maxHalvings, float tolerance,
            float& root) {
    float f0 = f(x0);
    root = x0;
    if (std::fabs(f0) <= tolerance) return true;
    float f1 = f(x1);
    root = x1;
    if (std::fabs(f1) <= tolerance) return true;
    if ((f0 > 0.0f && f1 > 0.0f) || (f0 < 0.0f && f1 < 0.0f)) return false;
    for (int level = 0; level < maxHalvings; ++level) {
        const float xm = 0.5f * (x0 + x1);
        const float fm = f(xm);
        root = xm;
        if (std::fabs(fm) <= tolerance) return true;
        if ((f0 < 0.0f && fm > 0.0f) || (f0 > 0.0f && fm < 0.0f)) {
            x1 = xm;
        } else {
            x0 = xm;
            f0 = fm;
        }
    }
    return false;
}

}  // namespace orvane
