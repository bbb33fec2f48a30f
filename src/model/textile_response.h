#pragma once
// The textile response: the warp stress and the weft stress with which a woven membrane answers a pair of
// strains (warp strain, weft strain). It is held as two response surfaces over the strain plane,
// WarpResponseModel and WeftResponseModel: triangulated models whose node x is the warp strain in per cent,
// node y the weft strain in per cent and node z = 0.05 x stress. Both surfaces share one node numbering and
// one triangulation; a lookup finds the triangle of the warp surface under the strain point and interpolates
// the z of both surfaces at the same node indices.
//
// The generating operations (expand, linear, stepped) assume the 9 x 9 response grid: grid row i and column j
// (0..8) hold node 9 i + j + 1, row 0 at the high-strain weft edge, column 0 at the high-strain warp edge.
//
// Every function here works on the models it is given; the window (app/textile_response_form.h) hands it the
// two process-wide surfaces and its memo as the log.

#include <string>

#include "model/orvane_dynamic_model.h"
#include "platform/console_sink.h"

namespace orvane {

// The two process-wide response surfaces, built empty before main() (the warp surface first) and living
// until the process ends.
extern OrvaneDynamicModel WarpResponseModel;
extern OrvaneDynamicModel WeftResponseModel;

// Node z of a response surface per unit of stress (stress = z / 0.05).
constexpr double ResponseHeightPerStress = 0.05;
// Rows and columns of the response grid.
constexpr int ResponseGridSize = 9;
// The node index of grid row `row` and column `column` (0..8 each).
constexpr int ResponseGridNode(int row, int column) { return ResponseGridSize * row + column + 1; }

// The response files, named relative to a folder ("" is the current folder).
constexpr const char* WarpResponseFileName = "WarpResponse.ovm";
constexpr const char* WeftResponseFileName = "WeftResponse.ovm";
constexpr const char* WarpResponseExpandedName = "WarpResponseExp";
constexpr const char* WeftResponseExpandedName = "WeftResponseExp";
constexpr const char* WarpResponseGeneratedName = "WarpResponseGen";
constexpr const char* WeftResponseGeneratedName = "WeftResponseGen";

// Looks up the stresses of the strain pair (warpStrain, weftStrain) (plain strains, 0.01 is 1 %).
// Appends "Strains: " εw ", " εf to `log`, then searches the triangles 1..NumberOfTriangles of `warpSurface`
// in index order for the first whose plan (x, y, single precision) holds the point (100 εw, 100 εf) with
// every barycentric weight >= -0.01 (so points on an edge or just outside it count). Then warpStress and
// weftStress are the weights' blend of the corners' z in `warpSurface` and in `weftSurface` (same node
// indices) divided by 0.05, "Stresses: " σw ", " σf is logged and the result is true. Otherwise the outputs
// are left as they were, "Error! Did not find triangle." is logged and the result is false: no triangle holds
// the point (or the surface has none, or a strain is not finite). Triangles with no area in the plan and
// triangles naming a node the warp surface does not have are never taken. When the found triangle names a
// node the weft surface does not have, the surfaces do not match: "Error! The weft response surface does not
// match the warp surface." is logged and the result is false.
bool LookUpResponseStresses(const OrvaneDynamicModel& warpSurface, const OrvaneDynamicModel& weftSurface,
                            double warpStrain, double weftStrain, double& warpStress, double& weftStress,
                            ConsoleSink* log);

// LookUpResponseStresses over the process-wide surfaces WarpResponseModel and WeftResponseModel.
bool Strains(double warpStrain, double weftStrain, double& warpStress, double& weftStress, ConsoleSink* log);

// Reads folder + "WarpResponse.ovm" into `warpSurface` and folder + "WeftResponse.ovm" into `weftSurface`
// (native model files). A missing file leaves its model as it was and is not reported; a file that exists but
// is refused by the reader also leaves its model as it was, and the reader's error line goes to `log`.
// `folder` is "" or ends with '/'. Returns true when both surfaces were read.
bool LoadResponseModels(const std::string& folder, OrvaneDynamicModel& warpSurface,
                        OrvaneDynamicModel& weftSurface, ConsoleSink* log);

// Writes `warpSurface` as folder + warpName + ".ovm" (native) and + ".ein" (EIN), then `weftSurface` as
// folder + weftName + ".ovm" and ".ein". A file that cannot be written is reported on `log` by the writer;
// the others are still written. Returns true when all four were written.
bool SaveResponseModels(const std::string& folder, const std::string& warpName, const std::string& weftName,
                        OrvaneDynamicModel& warpSurface, OrvaneDynamicModel& weftSurface, ConsoleSink* log);

// Widens the response grid of both surfaces to the strains -10 % .. 20 %: row 0 gets y := 20, row 8 y := -10,
// column 0 x := 20, column 8 x := -10 (a corner takes both); interior nodes and every z stay. Only nodes the
// model has (index <= NumberOfAllNodes) are moved.
void ExpandResponseSurfaces(OrvaneDynamicModel& warpSurface, OrvaneDynamicModel& weftSurface);

// The linear orthotropic law of the linear surfaces: stiffnesses E1 (warp), E2 (weft), Poisson's ratio nu.
struct LinearResponseLaw {
    double E1 = 2000.0;
    double E2 = 1000.0;
    double nu = 0.3;
    bool planeStress =
        true;  // couple the directions through nu; otherwise each stress follows its own strain
};

// The stresses of the strain pair under `law`. With plane stress, d = 1 - nu^2:
// σw = E1 εw / d + E2 εf nu / d and σf = E2 εf / d + E1 εw nu / d; without it σw = E1 εw and σf = E2 εf.
void LinearResponseStresses(const LinearResponseLaw& law, double warpStrain, double weftStrain,
                            double& warpStress, double& weftStress);

// Empty when `law` gives finite stresses; otherwise why not (a value that is not finite, or plane stress with
// |nu| >= 1, where 1 - nu^2 is not positive).
std::string CheckLinearResponseLaw(const LinearResponseLaw& law);

// Sets the z of every grid node n = 1..81 that both surfaces have: with (x, y) of node n of `warpSurface`,
// εw = x * 0.001 and εf = y * 0.001 (a tenth of the strains the grid stands for, the scale the element graph
// and the response-test patches are drawn at), warp z := 0.05 σw and weft z := 0.05 σf of `law`. x and y,
// counts and triangles stay.
void SetLinearResponseHeights(OrvaneDynamicModel& warpSurface, OrvaneDynamicModel& weftSurface,
                              const LinearResponseLaw& law);

// Sets the z of every grid node n = 1..81 that both surfaces have to a step at 5 % strain: warp z := 10
// (stress 200) where x * 0.01 >= 0.05, else 0; weft z likewise from y. x and y, counts and triangles stay.
void SetSteppedResponseHeights(OrvaneDynamicModel& warpSurface, OrvaneDynamicModel& weftSurface);

// The two generating operations as a whole: load the response files (LoadResponseModels), expand the grid and
// save the expanded surfaces as "WarpResponseExp"/"WeftResponseExp", set the heights (linear under `law`, or
// stepped when `law` is null) and save the surfaces as "WarpResponseGen"/"WeftResponseGen", native and EIN.
// A `law` that CheckLinearResponseLaw refuses is reported on `log` as "<operation>: Error! ..." before
// anything is read, changed or written, and false is returned.
bool CreateResponseSurfaces(const std::string& folder, OrvaneDynamicModel& warpSurface,
                            OrvaneDynamicModel& weftSurface, const LinearResponseLaw* law, ConsoleSink* log);

// Replaces `model` by the 9 x 9 response grid spanning lowPercent..highPercent in both strains (row 0 and
// column 0 at highPercent), z 0, key of node n = n, every node fixed, two triangles a cell: (n, n + 1, n + 9)
// and (n + 10, n + 9, n + 1) for the cell whose high-strain corner is node n. No links.
void BuildResponseGrid(OrvaneDynamicModel& model, double lowPercent, double highPercent);

}  // namespace orvane
