// The response-test patches: straight boundary curves and the bilinearly blended Coons patch between them
// (see response_patches.h).

#include "model/response_patches.h"

#include <algorithm>

#include "model/textile_response.h"

namespace orvane {

int32_t ResponsePatchColumns = 0;
int32_t ResponsePatchRows = 0;
std::array<ResponsePatchCurve, 4> ResponsePatchBoundary{};
std::array<ResponsePatch, 2> ResponsePatches{};

namespace {

// Point k of the straight curve from `start` to `end` in `steps` steps.
Vector3f CurvePoint(const Vector3f& start, const Vector3f& end, int k, int steps) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    return start + (end - start) * t;
}

}  // namespace

bool BuildResponsePatchBoundary(int steps, float z00, float z10, float z01, float z11) {
    if (steps < 1 || steps > MaxResponsePatchSteps) return false;
    ResponsePatchColumns = ResponsePatchRows = steps + 1;
    const Vector3f P00(0.0f, 0.0f, z00), P10(1.0f, 0.0f, z10), P01(0.0f, 1.0f, z01), P11(1.0f, 1.0f, z11);
    auto& [C1, C2, C3, C4] = ResponsePatchBoundary;
    for (int k = 0; k <= steps; ++k) {
        C1[k] = CurvePoint(P00, P10, k, steps);
        C2[k] = CurvePoint(P01, P11, k, steps);
        C3[k] = CurvePoint(P00, P01, k, steps);
        C4[k] = CurvePoint(P10, P11, k, steps);
    }
    return true;
}

bool FillResponsePatch(int patch) {
    if (patch != 0 && patch != 1) return false;
    const int rows = ResponsePatchRows, columns = ResponsePatchColumns;
    if (rows < 2 || columns < 2 || rows > MaxResponsePatchPoints || columns > MaxResponsePatchPoints)
        return false;
    const auto& [C1, C2, C3, C4] = ResponsePatchBoundary;
    const int last = columns - 1;
    ResponsePatch& S = ResponsePatches[patch];
    for (int i = 0; i < rows; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(rows - 1);
        for (int j = 0; j < columns; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(columns - 1);
            const Vector3f ruled = C1[j] * (1.0f - v) + C2[j] * v + C3[i] * (1.0f - u) + C4[i] * u;
            const Vector3f corners = C1[0] * ((1.0f - u) * (1.0f - v)) + C1[last] * (u * (1.0f - v)) +
                                     C2[0] * ((1.0f - u) * v) + C2[last] * (u * v);
            S[i][j] = ruled - corners;
        }
    }
    return true;
}

void BuildShapedResponsePatches(float z01) {
    BuildResponsePatchBoundary(8, 0.0f, 0.5f, z01, 0.5f);
    FillResponsePatch(0);
    BuildResponsePatchBoundary(8, 0.0f, 0.25f, 0.5f, 0.5f);
    FillResponsePatch(1);
}

int SetResponsePatchHeightsFromResponse(double strainScale, double stressScale, ConsoleSink* log) {
    int found = 0;
    const int rows = std::min<int>(ResponsePatchRows, MaxResponsePatchPoints);
    const int columns = std::min<int>(ResponsePatchColumns, MaxResponsePatchPoints);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const Vector3f& p = ResponsePatches[0][i][j];
            double warpStress = 0.0, weftStress = 0.0;
            if (Strains(strainScale * p.x, strainScale * p.y, warpStress, weftStress, log)) ++found;
            ResponsePatches[0][i][j].z = static_cast<float>(stressScale * warpStress);
            ResponsePatches[1][i][j].z = static_cast<float>(stressScale * weftStress);
        }
    return found;
}

}  // namespace orvane
