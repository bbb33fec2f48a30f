#pragma once
// CAnalysisFF: the work area of one equilibrium (form-finding) run over one OrvaneDynamicModel.
//
// The method: outer Newton-type iterations over force-density links, elastic ties, compression struts and
// T-elements; each assembles the residual R and the diagonal of the tangent stiffness K, solves K·ΔP = R for
// the free directions with a matrix-free conjugate-gradient loop preconditioned by the diagonal (Jacobi
// scaling), updates the force densities q of the elastic links and moves the nodes.

#include <array>
#include <cstdint>
#include <memory>

#include "model/orvane_dynamic_model.h"
#include "platform/console_sink.h"

namespace orvane {

class CAnalysisFF {
  public:
    CAnalysisFF();
    ~CAnalysisFF();
    CAnalysisFF(const CAnalysisFF&) = delete;
    CAnalysisFF& operator=(const CAnalysisFF&) = delete;

    // Moves the model's free nodes into equilibrium with its nodal loads.  Returns the outer iteration
    // at which the run stopped (MaxOuterIterations + 1 at the limit), or -1 after an error.
    //
    // Reads positions, freedom flags, loads, links, T-elements, EPS and MaxOuterIterations of `model`;
    // writes back positions (free directions and the dependent nodes of T-elements), the force densities
    // of the elastic links and the residuals (support reactions in the fixed directions).  A model whose
    // links or T-elements name nodes that do not exist, or whose counts exceed the record, is refused
    // before anything changes.  A degenerate link or a vanishing curvature ends the run with -1 and keeps
    // what the completed iterations did.  Errors go to `console` as "Model.Equilibrium: Error."; with a
    // console every iteration also logs its energy.  Allocates nothing.
    int Equilibrium(OrvaneDynamicModel& model, ConsoleSink* console);
    // Residual pass: loads minus link forces into the model's residual arrays; places the dependent node
    // of every T-element on its line and hands its residual to the two reference nodes.  False (with
    // "Model.Equilibrium: Error." on the console) for a model refused as above or a degenerate link;
    // a refused model is left unchanged.
    bool ComputeResiduals(OrvaneDynamicModel& model, ConsoleSink* console);

    // Conjugate-gradient steps made by the last Equilibrium run (for benchmarks and diagnostics).
    long LastRunInnerSteps() const { return lastRunInnerSteps_; }

  private:
    static constexpr int NodeSlots = OrvaneDynamicModel::MaxNodes + 1;
    static constexpr int LinkSlots = OrvaneDynamicModel::MaxLinks + 1;
    static constexpr int TElementSlots = OrvaneDynamicModel::MaxTElements + 1;
    // Every link meets at most two nodes.
    static constexpr int IncidenceSlots = 2 * OrvaneDynamicModel::MaxLinks;

    template <typename T, int N>
    using Slots = std::array<T, N>;

    // One node's vector: x, y, z in lanes 0, 1, 2 and lane 3 unused (kept 0), so that a node is one aligned
    // 32-byte read and one vector operation works on all three components alike.
    typedef double Xyz __attribute__((vector_size(32)));

    // The regular links met by each free node n: entries first[n] .. first[n + 1] - 1, in link order, the
    // elastic links first (up to elasticEnd[n]).  Per entry: the link, the node at its other end, and copies
    // of the link's q, and for the elastic entries of k and d, refreshed every outer iteration so that the
    // product pass reads them in one stream.  No free node's list names a free node more than `reach`
    // indices above it.
    struct Incidences {
        int reach = 0;
        alignas(64) Slots<int32_t, NodeSlots + 1> first;
        alignas(64) Slots<int32_t, NodeSlots> elasticEnd, cursor;
        alignas(64) Slots<int32_t, IncidenceSlots> link, other;
        alignas(64) Slots<double, IncidenceSlots> q, k;
        alignas(64) Slots<Xyz, IncidenceSlots> d;
    };

    // Fixed arrays, indexed like the model (slot 0 unused), allocated once with the object.
    struct WorkArea {
        // Per node.  R the residual; D the tangent diagonal, replaced by the scaling factor; Z the search
        // direction; I the position increment of the outer iteration; Q = -K·Z.
        alignas(64) Slots<Xyz, NodeSlots> R, D, Z, I, Q;
        // Per link: end indices taken over from the model once per run; the elastic term k = EA/L³ of the
        // outer iteration (0 outside the elastic branch); the link vector d = P_A - P_B of the elastic
        // links at the positions the inner loop works on.
        alignas(64) Slots<int32_t, LinkSlots> A, B;
        alignas(64) Slots<double, LinkSlots> k;
        alignas(64) Slots<Xyz, LinkSlots> d;
        // Per T-element: the two reference nodes and their weights.
        alignas(64) Slots<int32_t, TElementSlots> T1, T2;
        alignas(64) Slots<double, TElementSlots> w1, w2;
        // The regular links met by each free node n, in link order, the elastic ones first.
        Incidences inc;
    };

    bool TopologyIsValid(const OrvaneDynamicModel& model) const;
    void TakeOverTopology(const OrvaneDynamicModel& model);
    void BuildIncidences(const OrvaneDynamicModel& model);
    void RefreshIncidences(const OrvaneDynamicModel& model);
    template <bool WithDiagonal>
    bool LinkPass(OrvaneDynamicModel& model);
    void CopyResidualsTo(OrvaneDynamicModel& model) const;
    // The end of an inner step left for the next product pass to do node by node, just before it reads
    // each node: I += α·Z, then Z := R·S + β·Z.
    struct PendingStep {
        double alpha, beta;
    };
    double ProductPass(const OrvaneDynamicModel& model, const PendingStep* pending);
    static double GatherProduct(int nFree, const Incidences& E, const PendingStep* pending, const Xyz* R,
                                const Xyz* S, Xyz* Z, Xyz* I, Xyz* Q);
    static double AdvanceResidual(int nFree, double alpha, Xyz* R, const Xyz* S, const Xyz* Q);
    static void AdvanceIncrement(int nFree, double alpha, const Xyz* Z, Xyz* I);
    bool UpdateForceDensities(OrvaneDynamicModel& model) const;

    std::unique_ptr<WorkArea> w_;
    long lastRunInnerSteps_ = 0;
};

}  // namespace orvane
