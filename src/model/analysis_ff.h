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

    // The code of the inner step's two sweeps over the free nodes: portable code, or the same operations
    // in AVX2 or AVX-512 instructions.  Every version computes the same numbers; a new work area uses the
    // widest version the processor has.  For tests and benchmarks.
    enum class SweepCode { Portable, Avx2, Avx512 };
    static bool ProcessorRuns(SweepCode code);
    // Uses `code` from the next run on; false (and no change) when the processor lacks it.
    bool UseSweepCode(SweepCode code);
    SweepCode CurrentSweepCode() const { return sweepCode_; }

    // Free nodes are handled in blocks of this many consecutive nodes, one lane each.
    static constexpr int kLanes = 8;

  private:
    static constexpr int NodeSlots = OrvaneDynamicModel::MaxNodes + 1;
    static constexpr int LinkSlots = OrvaneDynamicModel::MaxLinks + 1;
    static constexpr int TElementSlots = OrvaneDynamicModel::MaxTElements + 1;
    // Every link meets at most two nodes.
    static constexpr int IncidenceSlots = 2 * OrvaneDynamicModel::MaxLinks;
    static constexpr int BlockSlots = (OrvaneDynamicModel::MaxNodes + kLanes - 1) / kLanes;
    // A block has as many neighbour slots as its node with the most links, so the slots of all blocks
    // together are at most the link ends.
    static constexpr int NeighbourSlots = IncidenceSlots;

    template <typename T, int N>
    using Slots = std::array<T, N>;

    // One per-node quantity, x, y and z each in its own array, indexed like the model's nodes: (*this)[c][n]
    // is component c of node n.  Node 1 starts a 64-byte line, and the arrays reach kLanes - 1 entries
    // before node 0 and 2·kLanes after the last node, so that eight consecutive entries read around any
    // node stay inside them.
    struct NodeField {
        static constexpr int kFront = kLanes - 1;
        static constexpr int kLength = (kFront + NodeSlots + 2 * kLanes + kLanes - 1) / kLanes * kLanes;
        alignas(64) std::array<std::array<double, kLength>, 3> c;
        double* operator[](int component) { return c[component].data() + kFront; }
        const double* operator[](int component) const { return c[component].data() + kFront; }
    };

    // The regular links met by the free nodes, block by block: block b holds nodes kLanes·b + 1 ..
    // kLanes·b + kLanes, one lane each, and slot s of the block holds in each lane the s-th link, in link
    // order, met by that lane's node (link 0 and zero coefficients where the node has fewer).  Per slot
    // four numbers, offset, gather, mask and 0: the slot's neighbours are node n + offset in every lane
    // whose bit is set in mask (the other lanes read 0, as at a fully fixed node), or, when gather >= 0,
    // the nodes listed from gather on in the gathered-node array.  The elastic slots hold the elastic
    // links with d = P_A - P_B (x, y, z) and k, kLanes values each; the others every regular link with its
    // stored q; both are refreshed every outer iteration.  No free node's list names a free node more than
    // `reach` indices above it.
    struct Neighbours {
        int reach = 0;
        int blocks = 0;
        alignas(64) Slots<int32_t, BlockSlots + 1> firstSlot, firstElasticSlot;
        // The full blocks whose every slot reads all lanes at one offset; those of them whose every
        // slot has one q in all lanes, that q.
        Slots<uint8_t, BlockSlots> plain, uniform;
        Slots<double, NeighbourSlots> slotQ;
        alignas(64) Slots<int32_t, 4 * NeighbourSlots> slot, elasticSlot;
        alignas(64) Slots<int32_t, NeighbourSlots * kLanes> link, gatherNodes, elasticLink, elasticGatherNodes;
        alignas(64) Slots<double, NeighbourSlots * kLanes> q;
        alignas(64) Slots<double, 4 * NeighbourSlots * kLanes> elastic;
        // While building: each free node's regular links, the elastic ones first, in link order.
        Slots<int32_t, NodeSlots + 1> first;
        Slots<int32_t, NodeSlots> elasticEnd, cursor;
        Slots<int32_t, IncidenceSlots> listLink, listOther;
    };

    // Fixed arrays, indexed like the model (slot 0 unused), allocated once with the object.
    struct WorkArea {
        // Per node.  R the residual; D the tangent diagonal, replaced by the scaling factor; Z the search
        // direction; I the position increment of the outer iteration; Q = -K·Z.
        NodeField R, D, Z, I, Q;
        // Per link: end indices taken over from the model once per run; the elastic term k = EA/L³ of the
        // outer iteration (0 outside the elastic branch); the link vector d = P_A - P_B of the elastic
        // links at the positions the inner loop works on.
        alignas(64) Slots<int32_t, LinkSlots> A, B;
        alignas(64) Slots<double, LinkSlots> k;
        alignas(64) Slots<std::array<double, 3>, LinkSlots> d;
        // Per T-element: the two reference nodes and their weights.
        alignas(64) Slots<int32_t, TElementSlots> T1, T2;
        alignas(64) Slots<double, TElementSlots> w1, w2;
        Neighbours nb;
    };

    bool TopologyIsValid(const OrvaneDynamicModel& model) const;
    void TakeOverTopology(const OrvaneDynamicModel& model);
    void BuildNeighbours(const OrvaneDynamicModel& model);
    void RefreshNeighbours(const OrvaneDynamicModel& model, bool first);
    template <bool WithDiagonal>
    bool LinkPass(OrvaneDynamicModel& model);
    void CopyResidualsTo(OrvaneDynamicModel& model) const;
    double ProductPass(const OrvaneDynamicModel& model, bool pending, double beta);
    double AdvanceResidual(int nFree, double alpha);
    // D := 1/√D at entries 1..count of one component where D exceeds the smallest scaled diagonal.
    void ScaleDiagonal(double* D, int count) const;
    void SumSquares(int nFree, double& energySum, double& rz) const;
    bool UpdateForceDensities(OrvaneDynamicModel& model) const;

    // The sweeps of one sweep code (gather, advance, scale), chosen once by UseSweepCode.
    struct SweepKernels;
    static const SweepKernels& KernelsFor(SweepCode code);

    std::unique_ptr<WorkArea> w_;
    long lastRunInnerSteps_ = 0;
    SweepCode sweepCode_ = SweepCode::Portable;
    const SweepKernels* kernels_;
};

}  // namespace orvane
