// The textile response surfaces: lookup by barycentric coordinates in the strain plane, the response files,
// and the generating operations over the 9 x 9 response grid (see textile_response.h).

#include "model/textile_response.h"

#include <cmath>
#include <filesystem>

#include "model/geometry_kit.h"
#include "model/surface_measures.h"
#include "platform/number_text.h"

namespace orvane {

// Defined in this order: the warp surface is built first and destroyed last.
OrvaneDynamicModel WarpResponseModel;
OrvaneDynamicModel WeftResponseModel;

namespace {

// A barycentric weight at least this small still counts as inside, so points on an edge are found.
constexpr float kInsideTolerance = -0.01f;

// Model arrays are 1-based, so index 0 names no node, and a slot above the count may hold values
// left from an earlier model. Callers test an index here before they read coordinates or write
// heights.
bool HasNode(const OrvaneDynamicModel& model, int node) {
    return node >= 1 && node <= model.NumberOfAllNodes;
}

// The plan position narrows to single precision to match the lookup point, which is also built
// from floats. Heights stay in double precision and are read separately by Blend.
Vector2f PlanOf(const OrvaneDynamicModel& model, int node) {
    return Vector2f(static_cast<float>(model.NodePositionX[node]),
                    static_cast<float>(model.NodePositionY[node]));
}

// Weights each corner's z and turns the height back into a stress. With weights 0.5, 0.5, 0 and
// heights 1 and 3 the blended height is 2, and 2 / 0.05 gives a stress of 40. The caller must
// already have checked a, b and c against this model.
double Blend(const OrvaneDynamicModel& model, const BarycentricWeights& w, int a, int b, int c) {
    return (w.u * model.NodePositionZ[a] + w.v * model.NodePositionZ[b] + w.w * model.NodePositionZ[c]) /
           ResponseHeightPerStress;
}

// Forwards only the error lines of an operation that is otherwise silent.
class ErrorsOnlyLog : public ConsoleSink {
  public:
    explicit ErrorsOnlyLog(ConsoleSink* log) : log_(log) {}
    // The test is a plain, case-sensitive search for "Error!" anywhere in the line, so an error
    // worded without that exact text is dropped along with the progress messages.
    void AppendLine(const std::string& line) override {
        if (line.find("Error!") != std::string::npos) Report(log_, line);
    }

  private:
    ConsoleSink* log_;
};

bool FileExists(const std::string& path) {
    // The overload taking an error code does not throw when the path cannot be examined. It
    // returns false instead, so such a path is treated like a missing file.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// False means either that the file is absent, which is silent, or that the reader refused it,
// which leaves an error line on the log. Callers cannot tell the two apart from the result alone.
bool LoadIfPresent(const std::string& path, OrvaneDynamicModel& model, ConsoleSink* log) {
    if (!FileExists(path)) return false;
    ErrorsOnlyLog errors(log);
    return model.LoadFromOVMFile(path, &errors);
}

// Calls `apply(n)` for the grid nodes n = 1..81 that both surfaces have.
template <typename Apply>
void ForEachSharedGridNode(const OrvaneDynamicModel& warpSurface, const OrvaneDynamicModel& weftSurface,
                           Apply apply) {
    // The last grid node is 9 * 8 + 8 + 1 = 81. Nodes a surface holds beyond that are not visited,
    // and a surface with fewer nodes simply gets fewer calls.
    const int last = ResponseGridNode(ResponseGridSize - 1, ResponseGridSize - 1);
    for (int n = 1; n <= last; ++n)
        if (HasNode(warpSurface, n) && HasNode(weftSurface, n)) apply(n);
}

}  // namespace

bool LookUpResponseStresses(const OrvaneDynamicModel& warpSurface, const OrvaneDynamicModel& weftSurface,
                            double warpStrain, double weftStrain, double& warpStress, double& weftStress,
                            ConsoleSink* log) {
    Report(log, "Strains: " + FormatGeneral(warpStrain) + ", " + FormatGeneral(weftStrain));
    // Node x and y are in per cent while the strains are plain numbers, so a strain of 0.025 is
    // looked up at 2.5.
    const Vector2f P(static_cast<float>(100.0 * warpStrain), static_cast<float>(100.0 * weftStrain));
    for (int t = 1; t <= warpSurface.NumberOfTriangles; ++t) {
        const int A = warpSurface.TriangleNodeA[t], B = warpSurface.TriangleNodeB[t],
                  C = warpSurface.TriangleNodeC[t];
        // The corner indices come from the model's triangle table and may name nodes it lacks, so
        // they are checked before PlanOf uses them to index the node arrays.
        if (!HasNode(warpSurface, A) || !HasNode(warpSurface, B) || !HasNode(warpSurface, C)) continue;
        BarycentricWeights w;
        // A triangle without area in the plan has no weights and is passed over.
        if (!BarycentricCoordinates(PlanOf(warpSurface, A), PlanOf(warpSurface, B), PlanOf(warpSurface, C), P,
                                    w))
            continue;
        // Written as a negated "all inside" test so that a NaN weight, which fails every
        // comparison, rejects the triangle. Where neighbouring triangles both accept a point near
        // their common edge, the lower index wins. A weight slightly below zero extrapolates a
        // little past the edge.
        if (!(w.u >= kInsideTolerance && w.v >= kInsideTolerance && w.w >= kInsideTolerance)) continue;
        // Checked only for the triangle that holds the point, so a mismatch elsewhere in the
        // surfaces does not stop this lookup.
        if (!HasNode(weftSurface, A) || !HasNode(weftSurface, B) || !HasNode(weftSurface, C)) {
            Report(log, "Error! The weft response surface does not match the warp surface.");
            return false;
        }
        warpStress = Blend(warpSurface, w, A, B, C);
        // The weights found in the warp plan are reused on the weft heights. The weft surface's
        // own x and y are not read, so both surfaces must keep the same node numbering and plan
        // positions for this stress to belong to the requested strains.
        weftStress = Blend(weftSurface, w, A, B, C);
        Report(log, "Stresses: " + FormatGeneral(warpStress) + ", " + FormatGeneral(weftStress));
        return true;
    }
    Report(log, "Error! Did not find triangle.");
    return false;
}

bool Strains(double warpStrain, double weftStrain, double& warpStress, double& weftStress, ConsoleSink* log) {
    return LookUpResponseStresses(WarpResponseModel, WeftResponseModel, warpStrain, weftStrain, warpStress,
                                  weftStress, log);
}

bool LoadResponseModels(const std::string& folder, OrvaneDynamicModel& warpSurface,
                        OrvaneDynamicModel& weftSurface, ConsoleSink* log) {
    // Both loads run before the results are combined. Joining the calls directly with && would
    // skip the weft file whenever the warp file failed.
    const bool warp = LoadIfPresent(folder + WarpResponseFileName, warpSurface, log);
    const bool weft = LoadIfPresent(folder + WeftResponseFileName, weftSurface, log);
    return warp && weft;
}

bool SaveResponseModels(const std::string& folder, const std::string& warpName, const std::string& weftName,
                        OrvaneDynamicModel& warpSurface, OrvaneDynamicModel& weftSurface, ConsoleSink* log) {
    bool all = true;
    // The &= operator evaluates its right side even when an earlier save has failed, so the
    // remaining files are still attempted. The numbers 1 and 2 select the native and the EIN
    // format.
    all &= warpSurface.SaveToFile(folder + warpName + ".ovm", 1, log);
    all &= warpSurface.SaveToFile(folder + warpName + ".ein", 2, log);
    all &= weftSurface.SaveToFile(folder + weftName + ".ovm", 1, log);
    all &= weftSurface.SaveToFile(folder + weftName + ".ein", 2, log);
    return all;
}

void ExpandResponseSurfaces(OrvaneDynamicModel& warpSurface, OrvaneDynamicModel& weftSurface) {
    constexpr int last = ResponseGridSize - 1;
    for (OrvaneDynamicModel* surface : {&warpSurface, &weftSurface}) {
        // A null pointer leaves that coordinate alone. Rows set only y and columns only x, so a
        // corner gets both values whatever the order of the calls: node 73 (row 8, column 0) ends
        // at x = 20, y = -10.
        auto set = [surface](int row, int column, double* x, double* y) {
            const int n = ResponseGridNode(row, column);
            if (!HasNode(*surface, n)) return;
            if (x) surface->NodePositionX[n] = *x;
            if (y) surface->NodePositionY[n] = *y;
        };
        double high = 20.0, low = -10.0;
        for (int k = 0; k <= last; ++k) {
            set(0, k, nullptr, &high);
            set(last, k, nullptr, &low);
            set(k, 0, &high, nullptr);
            set(k, last, &low, nullptr);
        }
    }
}

void LinearResponseStresses(const LinearResponseLaw& law, double warpStrain, double weftStrain,
                            double& warpStress, double& weftStress) {
    if (law.planeStress) {
        // With E1 = 2000, nu = 0.3, a warp strain of 0.01 and no weft strain, d is 0.91, the warp
        // stress 20 / 0.91 = 21.98 and the weft stress 6 / 0.91 = 6.59. A nu of 1 or -1 would
        // divide by zero, so CheckLinearResponseLaw must accept the law first.
        const double d = 1.0 - law.nu * law.nu;
        warpStress = law.E1 * warpStrain / d + law.E2 * weftStrain * law.nu / d;
        weftStress = law.E2 * weftStrain / d + law.E1 * warpStrain * law.nu / d;
    } else {
        warpStress = law.E1 * warpStrain;
        weftStress = law.E2 * weftStrain;
    }
}

std::string CheckLinearResponseLaw(const LinearResponseLaw& law) {
    if (!std::isfinite(law.E1)) return "Warp stiffness is not a finite number.";
    if (!std::isfinite(law.E2)) return "Weft stiffness is not a finite number.";
    // Required even without plane stress, although nu then takes no part in the stresses.
    if (!std::isfinite(law.nu)) return "Poisson's ratio is not a finite number.";
    if (law.planeStress && !(std::fabs(law.nu) < 1.0))
        return "Poisson's ratio " + FormatGeneral(law.nu) + " must lie between -1 and 1 for plane stress.";
    return {};
}

void SetLinearResponseHeights(OrvaneDynamicModel& warpSurface, OrvaneDynamicModel& weftSurface,
                              const LinearResponseLaw& law) {
    ForEachSharedGridNode(warpSurface, weftSurface, [&](int n) {
        // The linear surfaces take the law at a tenth of the grid's strains (x * 0.001, not the 0.01 that
        // turns per cent into strain): the heights then stay within the unit box of the element graph and of
        // the response-test patches, which sample strains up to 0.2 and scale stresses by 0.01.
        const double warpStrain = warpSurface.NodePositionX[n] * 0.001;
        // The weft strain also comes from the warp surface, because the lookup locates points in
        // that plan. Node 1 at (20, 20) gives strains of 0.02 each, and the default law then
        // yields a warp height of 0.05 * 50.55 = 2.53.
        const double weftStrain = warpSurface.NodePositionY[n] * 0.001;
        double warpStress = 0.0, weftStress = 0.0;
        LinearResponseStresses(law, warpStrain, weftStrain, warpStress, weftStress);
        warpSurface.NodePositionZ[n] = ResponseHeightPerStress * warpStress;
        weftSurface.NodePositionZ[n] = ResponseHeightPerStress * weftStress;
    });
}

void SetSteppedResponseHeights(OrvaneDynamicModel& warpSurface, OrvaneDynamicModel& weftSurface) {
    ForEachSharedGridNode(warpSurface, weftSurface, [&](int n) {
        warpSurface.NodePositionZ[n] = warpSurface.NodePositionX[n] * 0.01 >= 0.05 ? 10.0 : 0.0;
        weftSurface.NodePositionZ[n] = warpSurface.NodePositionY[n] * 0.01 >= 0.05 ? 10.0 : 0.0;
    });
}

bool CreateResponseSurfaces(const std::string& folder, OrvaneDynamicModel& warpSurface,
                            OrvaneDynamicModel& weftSurface, const LinearResponseLaw* law, ConsoleSink* log) {
    if (law) {
        // Checked before loading, since the later steps overwrite both surfaces and the files on
        // disk.
        const std::string problem = CheckLinearResponseLaw(*law);
        if (!problem.empty()) {
            Report(log, "CreateLinearSurfaces: Error! " + problem + " Nothing was changed.");
            return false;
        }
    }
    // The result is deliberately not tested: a surface whose file is missing goes on with what it
    // already holds in memory, and an empty one stays empty through the steps below.
    LoadResponseModels(folder, warpSurface, weftSurface, log);
    ExpandResponseSurfaces(warpSurface, weftSurface);
    // Saved before the heights are replaced, so the expanded files keep the z values the surfaces
    // had, and only the generated files carry the new ones.
    bool written = SaveResponseModels(folder, WarpResponseExpandedName, WeftResponseExpandedName, warpSurface,
                                      weftSurface, log);
    if (law)
        SetLinearResponseHeights(warpSurface, weftSurface, *law);
    else
        SetSteppedResponseHeights(warpSurface, weftSurface);
    written &= SaveResponseModels(folder, WarpResponseGeneratedName, WeftResponseGeneratedName, warpSurface,
                                  weftSurface, log);
    return written;
}

void BuildResponseGrid(OrvaneDynamicModel& model, double lowPercent, double highPercent) {
    model.Clear();
    constexpr int last = ResponseGridSize - 1;
    for (int row = 0; row <= last; ++row)
        for (int column = 0; column <= last; ++column) {
            const int n = ResponseGridNode(row, column);
            model.NodeKey[n] = n;
            // The product is a double before the division, so no integer truncation occurs. From
            // -10 to 20 the step is 3.75, and column 4 lies at 20 - 30 * 4 / 8 = 5.
            model.NodePositionX[n] = highPercent + (lowPercent - highPercent) * column / last;
            model.NodePositionY[n] = highPercent + (lowPercent - highPercent) * row / last;
            model.NodePositionZ[n] = 0.0;
            model.NodeFreeX[n] = model.NodeFreeY[n] = model.NodeFreeZ[n] = 0;
        }
    model.NumberOfAllNodes = model.NumberOfFullyFixedNodes = ResponseGridSize * ResponseGridSize;
    for (int row = 0; row < last; ++row)
        for (int column = 0; column < last; ++column) {
            const int n = ResponseGridNode(row, column);
            // The cell at node 1 gives (1, 2, 10) and (11, 10, 2). They share the diagonal 2-10
            // and run in the same sense, and all 64 cells together make 128 triangles.
            const int corners[2][3] = {{n, n + 1, n + ResponseGridSize},
                                       {n + ResponseGridSize + 1, n + ResponseGridSize, n + 1}};
            for (const auto& c : corners) {
                const int t = ++model.NumberOfTriangles;
                model.TriangleNodeA[t] = c[0];
                model.TriangleNodeB[t] = c[1];
                model.TriangleNodeC[t] = c[2];
            }
        }
}

}  // namespace orvane
