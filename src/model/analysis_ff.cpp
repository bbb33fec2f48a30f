// Equilibrium (form-finding) solver: outer Newton-type iterations with a matrix-free, Jacobi-preconditioned
// conjugate-gradient inner loop.  Notation: P node positions, F loads, R residual (F minus link forces),
// D tangent diagonal (then the scaling factor S = 1/√D), Z search direction, Q = -K·Z, I position
// increment; per link d = P_A - P_B, L = |d|, q the stored force density, EA, L0, and in the elastic branch
// f = EA·L/(q·L + EA), q_eff = q - EA·(L0 - f)/f², k = EA/L³.  T-element j owns link ntl + j, whose node B
// (the dependent node) lies at w1·P_T1 + w2·P_T2.
//
// Layout for speed.  Per-node quantities keep x, y and z in three arrays, and the inner step works on
// blocks of eight consecutive free nodes side by side, one node a vector lane.  An inner step makes two
// sweeps over the blocks.  The first gathers the product Q = -K·Z block by block over each block's
// neighbour slots (slot s holds every lane's s-th link; where the lanes' neighbours lie at one index
// distance, as along the rows and columns of a net, one unaligned read fetches them all), and just ahead
// of the gather finishes the previous step's search direction at each node (Z := R·S + β·Z); the
// T-element links hand their terms on afterwards.  The second advances R and I (R += α·Q·S, I += α·Z) and
// sums |R|².  Each node's Q sums its terms in link order, as a pass over the links does.  The sums over all nodes (Zᵀ·K·Z and |R|²) run in eight
// partial sums per component, one per lane (nodes 1, 9, 17, ... in the first), added up lane after lane
// and then x + y + z; their last bits may therefore differ from those of one running sum.  On x86-64 the
// sweeps also come in AVX2 and AVX-512 versions, chosen at run time; every version computes the same
// numbers.

#include "model/analysis_ff.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/number_text.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORVANE_SOLVER_VECTOR_SWEEPS 1
#include <immintrin.h>
#endif

namespace orvane {

CAnalysisFF FormFindingAnalysis;

namespace {

const char kErrorLine[] = "Model.Equilibrium: Error.";

// Smallest tangent diagonal that is scaled; smaller ones (zero included) stay as they are.
constexpr double kSmallestScaledDiagonal = 1e-12;

std::string IterationLine(int j, double energy) {
    return "Model.Equilibrium: Iteration: " + std::to_string(j) + "   Energy: " + FormatGeneral(energy);
}

bool InNodeRange(int32_t index, int32_t nodeCount) { return index >= 1 && index <= nodeCount; }

// ---------------------------------------------------------------------------------------------------------
// The inner step's sweeps over blocks of free nodes, written once over vectors of W doubles (W = 2 for the
// portable code, 4 for AVX2, 8 for AVX-512) that take a block of eight lanes in 8 / W parts.  Every
// version does the same IEEE operations lane by lane, so all compute the same numbers.

constexpr int kLanes = CAnalysisFF::kLanes;

// The vector helpers below are always inlined, so no vector crosses a call (the warning about the calling
// convention of wide vectors does not apply).
#pragma GCC diagnostic ignored "-Wpsabi"

// Row m: all bits set in the lanes whose bit is set in m.
struct LaneMasks {
    alignas(64) int64_t keep[1 << kLanes][kLanes];
    constexpr LaneMasks() : keep() {
        for (int m = 0; m < (1 << kLanes); ++m)
            for (int l = 0; l < kLanes; ++l) keep[m][l] = (m >> l & 1) ? -1 : 0;
    }
};
constexpr LaneMasks kLaneMasks;

// Vectors of W doubles, aligned or not, and of W 64-bit lane masks.
template <int W>
struct VectorTypes;
#define ORVANE_SOLVER_VECTOR_TYPES(W)                                                         \
    template <>                                                                               \
    struct VectorTypes<W> {                                                                   \
        typedef double V __attribute__((vector_size(8 * W), may_alias));                      \
        typedef double UnalignedV __attribute__((vector_size(8 * W), aligned(8), may_alias)); \
        typedef int64_t Bits __attribute__((vector_size(8 * W), may_alias));                  \
    };
ORVANE_SOLVER_VECTOR_TYPES(2)
ORVANE_SOLVER_VECTOR_TYPES(4)
ORVANE_SOLVER_VECTOR_TYPES(8)
#undef ORVANE_SOLVER_VECTOR_TYPES

// The layout of the node fields: component c of node n of field f (R, S, Z, I, Q in this order, S being
// the scaling factors held in D) at fields[f·kFieldSize + c·kFieldStride + n].
constexpr int kFieldStride = (kLanes - 1 + OrvaneDynamicModel::MaxNodes + 1 + 3 * kLanes - 1) / kLanes * kLanes;
constexpr int kFieldSize = 3 * kFieldStride;
enum Field { kR, kS, kZ, kI, kQ };

// What the sweeps read and write: the node fields and the neighbour slots of the blocks.
struct SweepArgs {
    int nFree, blocks, reach;
    bool pending;  // the previous step's Z := R·S + β·Z is still to be done
    double alpha, beta;
    double* fields;
    const int32_t *firstSlot, *slot, *gatherNodes;
    const uint8_t *plain, *uniform;
    const double* slotQ;
    const double* q;
    const int32_t *firstElasticSlot, *elasticSlot, *elasticGatherNodes;
    const double* elastic;
};

template <int W>
struct Sweeps {
    static constexpr int P = kLanes / W;
    typedef typename VectorTypes<W>::V V;
    typedef typename VectorTypes<W>::UnalignedV UnalignedV;
    typedef typename VectorTypes<W>::Bits Bits;

    // The entry of node n, component c, of field f.
    static constexpr int At(Field f, int c, int n) { return f * kFieldSize + c * kFieldStride + n; }
    static inline __attribute__((always_inline)) V Load(const double* p) {
        return *reinterpret_cast<const V*>(p);
    }
    static inline __attribute__((always_inline)) V LoadUnaligned(const double* p) {
        return *reinterpret_cast<const UnalignedV*>(p);
    }
    static inline __attribute__((always_inline)) Bits Keep(uint32_t lanes, int part) {
        return *reinterpret_cast<const Bits*>(kLaneMasks.keep[lanes] + W * part);
    }
    static inline __attribute__((always_inline)) V Masked(V v, Bits keep) { return (V)((Bits)v & keep); }
    // Lanes 1 .. W of the pair (lo, hi), and lanes W - 1 .. 2W - 2.
    struct Up {};
    struct Down {};
    template <int First, size_t... L>
    static inline __attribute__((always_inline)) V Lanes(V lo, V hi, std::index_sequence<L...>) {
#if defined(__clang__)
        return __builtin_shufflevector(lo, hi, (First + static_cast<int>(L))...);
#else
        return __builtin_shuffle(lo, hi, Bits{(First + static_cast<int64_t>(L))...});
#endif
    }
    static inline __attribute__((always_inline)) V Shift(V lo, V hi, Up) {
        return Lanes<1>(lo, hi, std::make_index_sequence<W>());
    }
    static inline __attribute__((always_inline)) V Shift(V lo, V hi, Down) {
        return Lanes<W - 1>(lo, hi, std::make_index_sequence<W>());
    }
    // Stores the lanes below `count` of a block's part at p.
    template <typename Count>
    static inline __attribute__((always_inline)) void Store(double* p, V v, int part, Count count) {
        if (count == kLanes) {
            *reinterpret_cast<V*>(p) = v;
            return;
        }
        for (int l = 0; l < W; ++l)
            if (W * part + l < count) p[l] = v[l];
    }
    // Z at the neighbours of the lanes of part p of the block at node `base` in one slot, component c.  In a
    // plain block every slot reads all lanes at its offset.
    template <bool Plain>
    static inline __attribute__((always_inline)) V Neighbours(const double* __restrict fields,
                                                              const int32_t* slot, const int32_t* gatherNodes,
                                                              int base, int p, int c) {
        if (Plain) {
            // The neighbours one node below or above: two aligned reads already near at hand, put together,
            // instead of a read across two cache lines (not in AVX2, whose shifts across its 128-bit halves
            // cost more than the read saves).
            const int n = base + W * p;
            if (W != 4 && slot[0] == 1) return Shift(Load(fields + At(kZ, c, n)), Load(fields + At(kZ, c, n + W)), Up());
            if (W != 4 && slot[0] == -1) return Shift(Load(fields + At(kZ, c, n - W)), Load(fields + At(kZ, c, n)), Down());
            return LoadUnaligned(fields + At(kZ, c, n + slot[0]));
        }
        if (slot[1] < 0) return Masked(LoadUnaligned(fields + At(kZ, c, base + W * p + slot[0])), Keep(slot[2], p));
        const int32_t* nodes = gatherNodes + slot[1] + W * p;
        V z;
#pragma GCC unroll 8
        for (int l = 0; l < W; ++l) z[l] = fields[At(kZ, c, nodes[l])];
        return z;
    }
    // Sum of the lanes, one after the other, per component, then x + y + z.
    static inline __attribute__((always_inline)) double AddUp(const V (&sum)[3][P]) {
        double c[3];
#pragma GCC unroll 8
        for (int i = 0; i < 3; ++i) {
            c[i] = sum[i][0][0];
#pragma GCC unroll 8
            for (int l = 1; l < kLanes; ++l) c[i] += sum[i][l / W][l % W];
        }
        return (c[0] + c[1]) + c[2];
    }

    // First sweep: Q := -K·Z at every free node over its block's slots (elastic terms k·d·dᵀ first, then
    // the stored force densities), each block's new Z made far enough ahead (by `reach`) that every Z the
    // gather reads is the new one.  Returns the sum of Z·Q over the free nodes, that is
    // -Zᵀ·K·Z of the regular links (Z is zero at every other node).  The blocks before the last are full,
    // and their code knows it; the lambdas are inlined, so they run in this function's instruction set.
    template <bool WithElastic>
    static inline __attribute__((always_inline)) double Gather(const SweepArgs& a) {
        double* __restrict fields = a.fields;
        const int32_t* __restrict firstSlot = a.firstSlot;
        const uint8_t* __restrict plain = a.plain;
        const uint8_t* __restrict uniform = a.uniform;
        const double* __restrict slotQ = a.slotQ;
        const int32_t* __restrict slot = a.slot;
        const int32_t* __restrict gatherNodes = a.gatherNodes;
        const double* __restrict q = a.q;
        const int32_t* __restrict firstElasticSlot = a.firstElasticSlot;
        const int32_t* __restrict elasticSlot = a.elasticSlot;
        const int32_t* __restrict elasticGatherNodes = a.elasticGatherNodes;
        const double* __restrict elastic = a.elastic;
        const int blocks = a.blocks, fullBlocks = a.nFree / kLanes, lastCount = a.nFree - kLanes * fullBlocks;
        const double beta = a.beta;
        // One block more than the reach asks for, so that no read of the gather overlaps a store of the
        // same iteration still on its way to the cache.
        const int ahead = (a.reach + kLanes - 1) / kLanes + 1;
        typedef std::integral_constant<int, kLanes> Full;

        // Z := R·S + β·Z at the `count` nodes of block b.
        auto finish = [&](int b, auto count) __attribute__((always_inline)) {
            const int base = kLanes * b + 1;
#pragma GCC unroll 8
            for (int c = 0; c < 3; ++c)
#pragma GCC unroll 8
                for (int p = 0; p < P; ++p) {
                    const int n = base + W * p;
                    Store(fields + At(kZ, c, n),
                          Load(fields + At(kR, c, n)) * Load(fields + At(kS, c, n)) + beta * Load(fields + At(kZ, c, n)),
                          p, count);
                }
        };
        V zq[3][P] = {};
        // Q at the `count` nodes of block b, and their Z·Q added to zq; `plainBlock` when the block is plain,
        // `sameQ` when each of its slots has one q in all lanes.
        auto product = [&](int b, auto count, auto plainBlock, auto sameQ) __attribute__((always_inline)) {
            constexpr bool kPlain = decltype(plainBlock)::value, kSameQ = decltype(sameQ)::value;
            const int base = kLanes * b + 1;
            V zn[3][P], qn[3][P];
#pragma GCC unroll 8
            for (int c = 0; c < 3; ++c)
#pragma GCC unroll 8
                for (int p = 0; p < P; ++p) {
                    zn[c][p] = Load(fields + At(kZ, c, base + W * p));
                    qn[c][p] = V{};
                }
            for (int s = firstElasticSlot[b]; WithElastic && s < firstElasticSlot[b + 1]; ++s) {
                const int32_t* head = elasticSlot + 4 * s;
                const double* e = elastic + 4 * kLanes * s;
#pragma GCC unroll 8
                for (int p = 0; p < P; ++p) {
                    V dz[3];
#pragma GCC unroll 8
                    for (int c = 0; c < 3; ++c)
                        dz[c] = Neighbours<kPlain>(fields, head, elasticGatherNodes, base, p, c) - zn[c][p];
                    const V d0 = Load(e + W * p), d1 = Load(e + kLanes + W * p), d2 = Load(e + 2 * kLanes + W * p);
                    const V v = (dz[0] * d0 + dz[1] * d1 + dz[2] * d2) * Load(e + 3 * kLanes + W * p);
                    qn[0][p] += v * d0;
                    qn[1][p] += v * d1;
                    qn[2][p] += v * d2;
                }
            }
            for (int s = firstSlot[b]; s < firstSlot[b + 1]; ++s) {
                const int32_t* head = slot + 4 * s;
#pragma GCC unroll 8
                for (int p = 0; p < P; ++p) {
                    const V qs = kSameQ ? V{} + slotQ[s] : Load(q + kLanes * s + W * p);
#pragma GCC unroll 8
                    for (int c = 0; c < 3; ++c)
                        qn[c][p] += qs * (Neighbours<kPlain>(fields, head, gatherNodes, base, p, c) - zn[c][p]);
                }
            }
#pragma GCC unroll 8
            for (int c = 0; c < 3; ++c)
#pragma GCC unroll 8
                for (int p = 0; p < P; ++p) {
                    Store(fields + At(kQ, c, base + W * p), qn[c][p], p, count);
                    if (count == kLanes) {
                        zq[c][p] += zn[c][p] * qn[c][p];
                    } else {
                        zq[c][p] += Masked(zn[c][p] * qn[c][p], Keep((1u << count) - 1, p));
                    }
                }
        };

        int finished = a.pending ? 0 : blocks;
        for (int b = 0; b < blocks; ++b) {
            for (const int until = std::min(blocks - 1, b + ahead); finished <= until; ++finished) {
                if (finished < fullBlocks) {
                    finish(finished, Full());
                } else {
                    finish(finished, lastCount);
                }
            }
            if (uniform[b]) {
                product(b, Full(), std::true_type(), std::true_type());
            } else if (plain[b]) {
                product(b, Full(), std::true_type(), std::false_type());
            } else if (b < fullBlocks) {
                product(b, Full(), std::false_type(), std::false_type());
            } else {
                product(b, lastCount, std::false_type(), std::false_type());
            }
        }
        return AddUp(zq);
    }

    // Second sweep: R += α·Q·S and I += α·Z at every free node; returns the new |R|².
    static inline __attribute__((always_inline)) double Advance(const SweepArgs& a) {
        double* __restrict fields = a.fields;
        const int blocks = a.blocks, fullBlocks = a.nFree / kLanes, lastCount = a.nFree - kLanes * fullBlocks;
        const double alpha = a.alpha;
        V rr[3][P] = {};
        auto advance = [&](int b, auto count) __attribute__((always_inline)) {
            const int base = kLanes * b + 1;
#pragma GCC unroll 8
            for (int c = 0; c < 3; ++c)
#pragma GCC unroll 8
                for (int p = 0; p < P; ++p) {
                    const int n = base + W * p;
                    const V r = Load(fields + At(kR, c, n)) +
                                alpha * Load(fields + At(kQ, c, n)) * Load(fields + At(kS, c, n));
                    Store(fields + At(kR, c, n), r, p, count);
                    Store(fields + At(kI, c, n), Load(fields + At(kI, c, n)) + alpha * Load(fields + At(kZ, c, n)), p,
                          count);
                    if (count == kLanes) {
                        rr[c][p] += r * r;
                    } else {
                        rr[c][p] += Masked(r * r, Keep((1u << count) - 1, p));
                    }
                }
        };
        for (int b = 0; b < fullBlocks; ++b) advance(b, std::integral_constant<int, kLanes>());
        if (blocks > fullBlocks) advance(fullBlocks, lastCount);
        return AddUp(rr);
    }
};

// Each version of the gather comes with and without the elastic slots.
double GatherPortable(const SweepArgs& a) {
    return a.firstElasticSlot[a.blocks] ? Sweeps<2>::Gather<true>(a) : Sweeps<2>::Gather<false>(a);
}
double AdvancePortable(const SweepArgs& a) { return Sweeps<2>::Advance(a); }
#if ORVANE_SOLVER_VECTOR_SWEEPS
__attribute__((target("avx2"))) double GatherAvx2(const SweepArgs& a) {
    return a.firstElasticSlot[a.blocks] ? Sweeps<4>::Gather<true>(a) : Sweeps<4>::Gather<false>(a);
}
__attribute__((target("avx2"))) double AdvanceAvx2(const SweepArgs& a) { return Sweeps<4>::Advance(a); }
__attribute__((target("avx512f"))) double GatherAvx512(const SweepArgs& a) {
    return a.firstElasticSlot[a.blocks] ? Sweeps<8>::Gather<true>(a) : Sweeps<8>::Gather<false>(a);
}
__attribute__((target("avx512f"))) double AdvanceAvx512(const SweepArgs& a) { return Sweeps<8>::Advance(a); }
#endif

// The scaling factors of one component: D := 1/√D at entries 1..count where D > kSmallestScaledDiagonal.
// The vector versions take the square root and the quotient of the other entries from 1 and keep D there,
// so no entry raises a floating-point exception the scalar code would not.
void ScalePortable(double* D, int count) {
    for (int n = 1; n <= count; ++n)
        if (D[n] > kSmallestScaledDiagonal) D[n] = 1.0 / std::sqrt(D[n]);
}
#if ORVANE_SOLVER_VECTOR_SWEEPS
__attribute__((target("avx2"))) void ScaleAvx2(double* D, int count) {
    const __m256d smallest = _mm256_set1_pd(kSmallestScaledDiagonal), one = _mm256_set1_pd(1.0);
    int n = 1;
    for (; n + 3 <= count; n += 4) {
        const __m256d d = _mm256_loadu_pd(D + n);
        const __m256d scaled = _mm256_cmp_pd(d, smallest, _CMP_GT_OQ);
        const __m256d s = _mm256_div_pd(one, _mm256_sqrt_pd(_mm256_blendv_pd(one, d, scaled)));
        _mm256_storeu_pd(D + n, _mm256_blendv_pd(d, s, scaled));
    }
    ScalePortable(D + n - 1, count - n + 1);
}
__attribute__((target("avx512f"))) void ScaleAvx512(double* D, int count) {
    const __m512d smallest = _mm512_set1_pd(kSmallestScaledDiagonal), one = _mm512_set1_pd(1.0);
    int n = 1;
    for (; n + 7 <= count; n += 8) {
        const __m512d d = _mm512_loadu_pd(D + n);
        const __mmask8 scaled = _mm512_cmp_pd_mask(d, smallest, _CMP_GT_OQ);
        _mm512_storeu_pd(D + n, _mm512_mask_div_pd(d, scaled, one, _mm512_mask_sqrt_pd(one, scaled, d)));
    }
    ScalePortable(D + n - 1, count - n + 1);
}
#endif

}  // namespace

// The sweeps of one instruction set, chosen with the sweep code.
struct CAnalysisFF::SweepKernels {
    double (*gather)(const SweepArgs&);
    double (*advance)(const SweepArgs&);
    void (*scale)(double*, int);
};

const CAnalysisFF::SweepKernels& CAnalysisFF::KernelsFor(SweepCode code) {
    static const SweepKernels portable{GatherPortable, AdvancePortable, ScalePortable};
#if ORVANE_SOLVER_VECTOR_SWEEPS
    static const SweepKernels avx2{GatherAvx2, AdvanceAvx2, ScaleAvx2};
    static const SweepKernels avx512{GatherAvx512, AdvanceAvx512, ScaleAvx512};
    if (code == SweepCode::Avx512) return avx512;
    if (code == SweepCode::Avx2) return avx2;
#endif
    (void)code;
    return portable;
}

bool CAnalysisFF::ProcessorRuns(SweepCode code) {
#if ORVANE_SOLVER_VECTOR_SWEEPS
    // The process-wide work area asks while static objects are being built.
    __builtin_cpu_init();
#endif
    switch (code) {
        case SweepCode::Portable:
            return true;
#if ORVANE_SOLVER_VECTOR_SWEEPS
        case SweepCode::Avx2:
            return __builtin_cpu_supports("avx2");
        case SweepCode::Avx512:
            return __builtin_cpu_supports("avx512f");
#endif
        default:
            return false;
    }
}

bool CAnalysisFF::UseSweepCode(SweepCode code) {
    if (!ProcessorRuns(code)) return false;
    sweepCode_ = code;
    kernels_ = &KernelsFor(code);
    return true;
}

CAnalysisFF::CAnalysisFF() : w_(new WorkArea), kernels_(&KernelsFor(SweepCode::Portable)) {
    // The neighbour slots are written before they are read; the node fields start cleared, so that every
    // entry a vector read may touch holds a number.
    for (NodeField* field : {&w_->R, &w_->D, &w_->Z, &w_->I, &w_->Q})
        for (auto& component : field->c) component.fill(0.0);
    for (SweepCode code : {SweepCode::Avx2, SweepCode::Avx512}) UseSweepCode(code);
}

CAnalysisFF::~CAnalysisFF() = default;

// Counts within the record and within each other, and every link end and T-element reference naming an
// existing node: only then do the loops below stay inside the arrays.
bool CAnalysisFF::TopologyIsValid(const OrvaneDynamicModel& m) const {
    const int32_t nNodes = m.NumberOfAllNodes;
    const int32_t nLinks = m.NumberOfAllLinks;
    const int32_t nT = m.NumberOfTElements;
    if (nNodes < 0 || nNodes > OrvaneDynamicModel::MaxNodes) return false;
    if (m.NumberOfFreeOrPartiallyFixedNodes < 0 || m.NumberOfFreeOrPartiallyFixedNodes > nNodes) return false;
    if (nLinks < 0 || nLinks > OrvaneDynamicModel::MaxLinks) return false;
    if (nT < 0 || nT > nLinks || nT > OrvaneDynamicModel::MaxTElements) return false;
    if (m.NumberOfElasticLinks > nLinks) return false;
    for (int i = 1; i <= nLinks; ++i) {
        if (!InNodeRange(m.LinkNodeA[i], nNodes) || !InNodeRange(m.LinkNodeB[i], nNodes)) return false;
    }
    for (int j = 1; j <= nT; ++j) {
        if (!InNodeRange(m.TElementNodeA[j], nNodes) || !InNodeRange(m.TElementNodeB[j], nNodes))
            return false;
    }
    return true;
}

void CAnalysisFF::TakeOverTopology(const OrvaneDynamicModel& m) {
    WorkArea& W = *w_;
    std::copy_n(m.LinkNodeA.begin(), m.NumberOfAllLinks + 1, W.A.begin());
    std::copy_n(m.LinkNodeB.begin(), m.NumberOfAllLinks + 1, W.B.begin());
    std::copy_n(m.TElementNodeA.begin(), m.NumberOfTElements + 1, W.T1.begin());
    std::copy_n(m.TElementNodeB.begin(), m.NumberOfTElements + 1, W.T2.begin());
    std::copy_n(m.TElementWeightA.begin(), m.NumberOfTElements + 1, W.w1.begin());
    std::copy_n(m.TElementWeightB.begin(), m.NumberOfTElements + 1, W.w2.begin());
}

// Each free node's list of the regular links that meet it, in link order, the elastic links first (a link
// from a node to itself appears twice), how far above a node its lists reach among the free nodes, and
// from the lists the neighbour slots of the blocks.  Needs the topology taken over.
void CAnalysisFF::BuildNeighbours(const OrvaneDynamicModel& m) {
    WorkArea& W = *w_;
    Neighbours& E = W.nb;
    const int nFree = m.NumberOfFreeOrPartiallyFixedNodes;
    const int ntl = m.NumberOfAllLinks - m.NumberOfTElements;
    const int lastElastic = std::min(m.NumberOfElasticLinks, ntl);
    std::fill_n(E.first.begin(), nFree + 2, 0);
    for (int i = 1; i <= ntl; ++i) {
        if (W.A[i] <= nFree) ++E.first[W.A[i] + 1];
        if (W.B[i] <= nFree) ++E.first[W.B[i] + 1];
    }
    for (int n = 1; n <= nFree; ++n) {
        E.first[n + 1] += E.first[n];
        E.cursor[n] = E.first[n];
    }
    E.reach = 0;
    auto add = [&E, nFree](int i, int end, int otherEnd) {
        if (end > nFree) return;
        const int e = E.cursor[end]++;
        E.listLink[e] = i;
        E.listOther[e] = otherEnd;
        if (otherEnd <= nFree) E.reach = std::max(E.reach, otherEnd - end);
    };
    for (int i = 1; i <= lastElastic; ++i) {
        add(i, W.A[i], W.B[i]);
        add(i, W.B[i], W.A[i]);
    }
    for (int n = 1; n <= nFree; ++n) E.elasticEnd[n] = E.cursor[n];
    for (int i = lastElastic + 1; i <= ntl; ++i) {
        add(i, W.A[i], W.B[i]);
        add(i, W.B[i], W.A[i]);
    }

    // One slot: the s-th list entry of every lane's node (entries first[n] .. end(n) - 1).  Its neighbours
    // are read at one offset when every free one lies at the same index distance from its lane's node (the
    // fully fixed ones read 0 through the mask); otherwise each lane names its node, its own node where it
    // has no entry (with zero coefficients) and node 0 past the free nodes.
    auto makeSlot = [&E, nFree](int base, int s, auto end, int32_t* head, int32_t* link, int32_t* gatherNodes,
                                int& gathered) {
        bool first = true, sameOffset = true;
        int32_t common = 0;
        uint32_t bits = 0;
        for (int l = 0; l < kLanes; ++l) {
            const int n = base + l;
            link[l] = 0;
            if (n > nFree || E.first[n] + s >= end(n)) continue;
            link[l] = E.listLink[E.first[n] + s];
            const int other = E.listOther[E.first[n] + s];
            if (other > nFree) continue;
            if (first) common = other - n;
            first = false;
            sameOffset = sameOffset && other - n == common;
            bits |= 1u << l;
        }
        head[0] = common;
        head[1] = -1;
        head[2] = int32_t(bits);
        head[3] = 0;
        if (sameOffset) return;
        head[0] = head[2] = 0;
        head[1] = gathered;
        for (int l = 0; l < kLanes; ++l) {
            const int n = base + l;
            int32_t node = n <= nFree ? n : 0;
            if (n <= nFree && E.first[n] + s < end(n)) node = E.listOther[E.first[n] + s];
            gatherNodes[gathered + l] = node;
        }
        gathered += kLanes;
    };
    auto elasticEnd = [&E](int n) { return E.elasticEnd[n]; };
    auto listEnd = [&E](int n) { return E.first[n + 1]; };
    E.blocks = (nFree + kLanes - 1) / kLanes;
    int slots = 0, elasticSlots = 0, gathered = 0, elasticGathered = 0;
    for (int b = 0; b < E.blocks; ++b) {
        const int base = kLanes * b + 1;
        int most = 0, mostElastic = 0;
        for (int n = base; n < base + kLanes && n <= nFree; ++n) {
            most = std::max(most, E.first[n + 1] - E.first[n]);
            mostElastic = std::max(mostElastic, E.elasticEnd[n] - E.first[n]);
        }
        E.firstSlot[b] = slots;
        E.firstElasticSlot[b] = elasticSlots;
        // A full block whose every slot reads all lanes at one offset needs neither masks nor gathers.
        auto plainSlot = [](const int32_t* head) { return head[1] < 0 && head[2] == (1 << kLanes) - 1; };
        E.plain[b] = base + kLanes - 1 <= nFree;
        for (int s = 0; s < mostElastic; ++s, ++elasticSlots) {
            makeSlot(base, s, elasticEnd, &E.elasticSlot[4 * elasticSlots], &E.elasticLink[kLanes * elasticSlots],
                     E.elasticGatherNodes.data(), elasticGathered);
            E.plain[b] = E.plain[b] && plainSlot(&E.elasticSlot[4 * elasticSlots]);
        }
        for (int s = 0; s < most; ++s, ++slots) {
            makeSlot(base, s, listEnd, &E.slot[4 * slots], &E.link[kLanes * slots], E.gatherNodes.data(), gathered);
            E.plain[b] = E.plain[b] && plainSlot(&E.slot[4 * slots]);
        }
    }
    E.firstSlot[E.blocks] = slots;
    E.firstElasticSlot[E.blocks] = elasticSlots;
}

// Copies the stored q of every slotted link, and k and d of the elastic ones, as this outer iteration has
// them (zero where a lane has no link).  Only the elastic links change their q during a run, so without
// them the q are copied once, in the first outer iteration.
void CAnalysisFF::RefreshNeighbours(const OrvaneDynamicModel& m, bool first) {
    WorkArea& W = *w_;
    Neighbours& E = W.nb;
    const int lanes = kLanes * E.firstSlot[E.blocks];
    if (first || m.NumberOfElasticLinks > 0) {
        for (int e = 0; e < lanes; ++e) E.q[e] = E.link[e] != 0 ? m.LinkForceDensity[E.link[e]] : 0.0;
        // A plain block whose every slot has one q in all lanes reads that q once per slot.
        for (int b = 0; b < E.blocks; ++b) {
            bool same = E.plain[b] != 0;
            for (int s = E.firstSlot[b]; s < E.firstSlot[b + 1]; ++s) {
                E.slotQ[s] = E.q[kLanes * s];
                for (int l = 1; l < kLanes; ++l) same = same && E.q[kLanes * s + l] == E.slotQ[s];
            }
            E.uniform[b] = same;
        }
    }
    for (int slot = 0; slot < E.firstElasticSlot[E.blocks]; ++slot) {
        for (int l = 0; l < kLanes; ++l) {
            const int i = E.elasticLink[kLanes * slot + l];
            double* e = &E.elastic[4 * kLanes * slot + l];
            e[0] = i != 0 ? W.d[i][0] : 0.0;
            e[kLanes] = i != 0 ? W.d[i][1] : 0.0;
            e[2 * kLanes] = i != 0 ? W.d[i][2] : 0.0;
            e[3 * kLanes] = i != 0 ? W.k[i] : 0.0;
        }
    }
}

bool CAnalysisFF::ComputeResiduals(OrvaneDynamicModel& model, ConsoleSink* console) {
    if (!TopologyIsValid(model)) {
        Report(console, kErrorLine);
        return false;
    }
    TakeOverTopology(model);
    const bool done = LinkPass<false>(model);
    CopyResidualsTo(model);
    if (!done) Report(console, kErrorLine);
    return done;
}

void CAnalysisFF::CopyResidualsTo(OrvaneDynamicModel& m) const {
    const NodeField& R = w_->R;
    for (int n = 1; n <= m.NumberOfAllNodes; ++n) {
        m.NodalResidualX[n] = R[0][n];
        m.NodalResidualY[n] = R[1][n];
        m.NodalResidualZ[n] = R[2][n];
    }
}

// R := F - link forces, with the dependent nodes placed and their residual handed on to the reference
// nodes.  WithDiagonal (the first step of an outer iteration) also accumulates the tangent diagonal D and
// k per link, then keeps the link vectors d of the elastic links at the positions the rest of the
// iteration works on (dependent nodes placed).  Needs the topology taken over.  False for a degenerate
// elastic link (q·L + EA = 0, L = 0 or f = 0).  Once per outer iteration, so plain link order.
template <bool WithDiagonal>
bool CAnalysisFF::LinkPass(OrvaneDynamicModel& m) {
    WorkArea& W = *w_;
    double* PX = m.NodePositionX.data();
    double* PY = m.NodePositionY.data();
    double* PZ = m.NodePositionZ.data();
    NodeField& R = W.R;
    NodeField& D = W.D;
    const int nNodes = m.NumberOfAllNodes;
    const int nLinks = m.NumberOfAllLinks;
    const int nEl = m.NumberOfElasticLinks;
    const int nCompr = m.NumberOfCompressiveLinks;
    const int ntl = nLinks - m.NumberOfTElements;

    std::copy_n(m.NodalLoadX.data() + 1, nNodes, R[0] + 1);
    std::copy_n(m.NodalLoadY.data() + 1, nNodes, R[1] + 1);
    std::copy_n(m.NodalLoadZ.data() + 1, nNodes, R[2] + 1);
    for (int i = 1; i <= nLinks; ++i) {
        const int a = W.A[i];
        const int b = W.B[i];
        const double q = m.LinkForceDensity[i];
        double k = 0.0;
        double d[3] = {PX[a] - PX[b], PY[a] - PY[b], PZ[a] - PZ[b]};
        double qEff = q;
        if (i <= nEl && (q != 0.0 || i <= nCompr)) {
            const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            const double EA = m.LinkStiffness[i];
            const double L0 = m.LinkUnstressedLength[i];
            const double denominator = q * L + EA;
            if (denominator == 0.0) return false;
            if constexpr (WithDiagonal) {
                if (L == 0.0) return false;
                k = EA / (L * L * L);
            }
            const double f = EA * L / denominator;
            if (f == 0.0) return false;
            qEff = q - EA * (L0 - f) / (f * f);
        }
        if constexpr (WithDiagonal) W.k[i] = k;
        if (i <= ntl) {
#pragma GCC unroll 3
            for (int c = 0; c < 3; ++c) {
                R[c][a] -= qEff * d[c];
                R[c][b] += qEff * d[c];
                if constexpr (WithDiagonal) {
                    D[c][a] += d[c] * d[c] * k + qEff;
                    D[c][b] += d[c] * d[c] * k + qEff;
                }
            }
            continue;
        }
        const int j = i - ntl;
        const int t1 = W.T1[j];
        const int t2 = W.T2[j];
        const double w1 = W.w1[j];
        const double w2 = W.w2[j];
        PX[b] = w1 * PX[t1] + w2 * PX[t2];
        PY[b] = w1 * PY[t1] + w2 * PY[t2];
        PZ[b] = w1 * PZ[t1] + w2 * PZ[t2];
        d[0] = PX[a] - PX[b];
        d[1] = PY[a] - PY[b];
        d[2] = PZ[a] - PZ[b];
#pragma GCC unroll 3
        for (int c = 0; c < 3; ++c) {
            R[c][a] -= qEff * d[c];
            if constexpr (WithDiagonal) {
                D[c][a] += d[c] * d[c] * k + qEff;
                D[c][b] = 0.0;
            }
            R[c][t1] += w1 * R[c][b];
            R[c][t2] += w2 * R[c][b];
            R[c][b] = 0.0;
            if constexpr (WithDiagonal) {
                const double da = w1 * d[c], db = w2 * d[c];
                R[c][t1] += qEff * da;
                D[c][t1] += da * da * k + w1 * w1 * qEff;
                R[c][t2] += qEff * db;
                D[c][t2] += db * db * k + w2 * w2 * qEff;
            } else {
                R[c][t1] += w1 * qEff * d[c];
                R[c][t2] += w2 * qEff * d[c];
            }
        }
    }
    if constexpr (WithDiagonal) {
        // Positions stay put until the move, so the inner loop and the force-density update share these.
        for (int i = 1; i <= nEl; ++i) {
            const int a = W.A[i], b = W.B[i];
            W.d[i] = {PX[a] - PX[b], PY[a] - PY[b], PZ[a] - PZ[b]};
        }
    }
    return true;
}

// Q := -K·Z at the free nodes, where it is read, with the last step's new search direction Z := R·S + β·Z
// made first when `pending`; returns s = Zᵀ·K·Z.  The T-element links hand their terms to their three nodes after the gather.
double CAnalysisFF::ProductPass(const OrvaneDynamicModel& m, bool pending, double beta) {
    WorkArea& W = *w_;
    const Neighbours& E = W.nb;
    NodeField& Z = W.Z;
    NodeField& Q = W.Q;
    static_assert(NodeField::kLength == kFieldStride, "the sweeps step from x to y to z by kFieldStride");
    static_assert(sizeof(NodeField) == kFieldSize * sizeof(double) &&
                      offsetof(WorkArea, D) == offsetof(WorkArea, R) + kS * sizeof(NodeField) &&
                      offsetof(WorkArea, Z) == offsetof(WorkArea, R) + kZ * sizeof(NodeField) &&
                      offsetof(WorkArea, I) == offsetof(WorkArea, R) + kI * sizeof(NodeField) &&
                      offsetof(WorkArea, Q) == offsetof(WorkArea, R) + kQ * sizeof(NodeField),
                  "the node fields follow each other in the order the sweeps know");
    SweepArgs a{};
    a.nFree = m.NumberOfFreeOrPartiallyFixedNodes;
    a.blocks = E.blocks;
    a.reach = E.reach;
    a.pending = pending;
    a.beta = beta;
    a.fields = W.R[0];
    a.firstSlot = E.firstSlot.data();
    a.plain = E.plain.data();
    a.uniform = E.uniform.data();
    a.slotQ = E.slotQ.data();
    a.slot = E.slot.data();
    a.gatherNodes = E.gatherNodes.data();
    a.q = E.q.data();
    a.firstElasticSlot = E.firstElasticSlot.data();
    a.elasticSlot = E.elasticSlot.data();
    a.elasticGatherNodes = E.elasticGatherNodes.data();
    a.elastic = E.elastic.data();
    double s = -kernels_->gather(a);

    const int nLinks = m.NumberOfAllLinks;
    const int nEl = m.NumberOfElasticLinks;
    const int ntl = nLinks - m.NumberOfTElements;
    for (int i = ntl + 1; i <= nEl; ++i) {
        const int j = i - ntl;
        const int A = W.A[i], T1 = W.T1[j], T2 = W.T2[j];
        const double w1 = W.w1[j];
        const double w2 = W.w2[j];
        double h[3];
        for (int c = 0; c < 3; ++c) h[c] = Z[c][A] - w1 * Z[c][T1] - w2 * Z[c][T2];
        const std::array<double, 3>& d = W.d[i];
        const double u = h[0] * d[0] + h[1] * d[1] + h[2] * d[2];
        const double v = u * W.k[i];
        for (int c = 0; c < 3; ++c) {
            Q[c][A] -= v * d[c];
            Q[c][T1] += w1 * v * d[c];
            Q[c][T2] += w2 * v * d[c];
        }
        s += u * v;
    }
    for (int i = ntl + 1; i <= nLinks; ++i) {
        const int j = i - ntl;
        const int A = W.A[i], T1 = W.T1[j], T2 = W.T2[j];
        const double w1 = W.w1[j];
        const double w2 = W.w2[j];
        const double q = m.LinkForceDensity[i];
        double hg[3];
        for (int c = 0; c < 3; ++c) {
            const double h = Z[c][A] - w1 * Z[c][T1] - w2 * Z[c][T2];
            const double g = q * h;
            Q[c][A] -= g;
            Q[c][T1] += w1 * g;
            Q[c][T2] += w2 * g;
            hg[c] = h * g;
        }
        s += (hg[0] + hg[1]) + hg[2];
    }
    return s;
}

// Node after node, x, y, z: the sum of R² and of (R·S)² over the free nodes.  A function of its own, so
// that both sums stay in registers.
__attribute__((noinline)) void CAnalysisFF::SumSquares(int nFree, double& energySum, double& rz) const {
    const NodeField& R = w_->R;
    const NodeField& S = w_->D;
    double e = 0.0, z = 0.0;
    for (int n = 1; n <= nFree; ++n) {
        for (int c = 0; c < 3; ++c) {
            const double r = R[c][n], scaled = r * S[c][n];
            e += r * r;
            z += scaled * scaled;
        }
    }
    energySum = e;
    rz = z;
}

void CAnalysisFF::ScaleDiagonal(double* D, int count) const { kernels_->scale(D, count); }

// Second sweep of an inner step over the free nodes: R += α·Q·S, I += α·Z; returns the new |R|².
double CAnalysisFF::AdvanceResidual(int nFree, double alpha) {
    WorkArea& W = *w_;
    SweepArgs a{};
    a.nFree = nFree;
    a.blocks = W.nb.blocks;
    a.alpha = alpha;
    a.fields = W.R[0];
    return kernels_->advance(a);
}

// New force densities of the elastic links from the positions before the move and the increment I: the
// Newton step Δ = g - k·((I_A - I_B)·d), held to 95 % of q when it would lower q, and the slack rule for
// q below 0.01.  False for a degenerate link (q·L + EA = 0 or f = 0).
bool CAnalysisFF::UpdateForceDensities(OrvaneDynamicModel& m) const {
    const WorkArea& W = *w_;
    const NodeField& I = W.I;
    const int nEl = m.NumberOfElasticLinks;
    for (int i = 1; i <= nEl; ++i) {
        const int a = W.A[i], b = W.B[i];
        const double dI[3] = {I[0][a] - I[0][b], I[1][a] - I[1][b], I[2][a] - I[2][b]};
        const std::array<double, 3>& d = W.d[i];
        const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        double q = m.LinkForceDensity[i];
        const double EA = m.LinkStiffness[i];
        const double L0 = m.LinkUnstressedLength[i];
        const double denominator = q * L + EA;
        if (denominator == 0.0) return false;
        const double f = EA * L / denominator;
        if (f == 0.0) return false;
        const double g = EA * (L0 - f) / (f * f);
        double delta = g - W.k[i] * (dI[0] * d[0] + dI[1] * d[1] + dI[2] * d[2]);
        if (delta >= 0.0 && delta > 0.95 * q) delta = 0.95 * q;
        if (q >= 0.01) {
            q = q - delta;
        } else {
            q = 0.0;
            if (g < 0.0) q = 0.1;
        }
        m.LinkForceDensity[i] = q;
    }
    return true;
}

int CAnalysisFF::Equilibrium(OrvaneDynamicModel& m, ConsoleSink* console) {
    lastRunInnerSteps_ = 0;
    if (!TopologyIsValid(m)) {
        Report(console, kErrorLine);
        return -1;
    }
    // After a failure the residual arrays hold the sums the run had reached.
    auto fail = [this, &m, console]() {
        CopyResidualsTo(m);
        Report(console, kErrorLine);
        return -1;
    };
    // Both exits end with the residual pass.
    auto finish = [this, &m, &fail](int j) {
        if (!LinkPass<false>(m)) return fail();
        CopyResidualsTo(m);
        return j;
    };
    TakeOverTopology(m);
    BuildNeighbours(m);

    WorkArea& W = *w_;
    double* P[3] = {m.NodePositionX.data(), m.NodePositionY.data(), m.NodePositionZ.data()};
    NodeField& R = W.R;
    NodeField& D = W.D;
    NodeField& Z = W.Z;
    NodeField& I = W.I;
    NodeField& Q = W.Q;
    const int nNodes = m.NumberOfAllNodes;
    const int nFree = m.NumberOfFreeOrPartiallyFixedNodes;
    const int nLinks = m.NumberOfAllLinks;
    const int nT = m.NumberOfTElements;
    const int ntl = nLinks - nT;

    for (int c = 0; c < 3; ++c) {
        std::fill_n(D[c] + 1, nNodes, 0.0);
        std::fill_n(Z[c] + 1, nNodes, 0.0);
        std::fill_n(I[c] + 1, nNodes, 0.0);
        std::fill_n(Q[c] + 1, nNodes, 0.0);
    }

    // A model without a single free direction has nothing to solve: its inner loop finds no search
    // direction and the run fails.  A model that has free directions but is already in exact balance
    // in all of them simply takes no step.
    bool anyFreeDirection = false;
    for (int n = 1; n <= nFree && !anyFreeDirection; ++n)
        anyFreeDirection = m.NodeFreeX[n] != 0 || m.NodeFreeY[n] != 0 || m.NodeFreeZ[n] != 0;

    for (int j = 1;; ++j) {
        if (!LinkPass<true>(m)) return fail();
        RefreshNeighbours(m, j == 1);

        // Constraints: fixed directions carry neither residual nor stiffness (at the fully fixed nodes
        // both are cleared below, before anything reads them).
        for (int n = 1; n <= nFree; ++n) {
            const int32_t free[3] = {m.NodeFreeX[n], m.NodeFreeY[n], m.NodeFreeZ[n]};
            for (int c = 0; c < 3; ++c) {
                if (free[c] == 0) R[c][n] = D[c][n] = 0.0;
            }
        }
        // Jacobi scaling S = 1/√D (D kept where it is tiny); energy from the unscaled residual; R := S·R,
        // Z := S·R, rz = |R|².  Once per outer iteration, so summed one term after the other.
        for (int c = 0; c < 3; ++c) ScaleDiagonal(D[c], nFree);
        double energySum = 0.0;
        double rz = 0.0;
        SumSquares(nFree, energySum, rz);
        for (int c = 0; c < 3; ++c) {
            double* __restrict Rc = R[c];
            double* __restrict Zc = Z[c];
            double* __restrict Qc = Q[c];
            const double* __restrict Sc = D[c];
            for (int n = 1; n <= nFree; ++n) {
                Rc[n] = Rc[n] * Sc[n];
                Zc[n] = Rc[n] * Sc[n];
                Qc[n] = 0.0;
            }
        }

        const double energy = std::sqrt(energySum);
        if (console) console->AppendLine(IterationLine(j, energy));

        if (j > 2 && energy < m.EPS) {
            Report(console, "Model.Equilibrium: Exiting main loop with convergence.");
            return finish(j);
        }

        const int maxInnerSteps = energy < 1.0 ? 200 : 100;
        double tolerance = 0.001 * std::sqrt(rz);
        if (j == 1) tolerance *= 0.0001;
        const double tolerance2 = tolerance * tolerance;

        if (j > m.MaxOuterIterations) {
            Report(console, "Model.Equilibrium: Exiting main loop due to maximum iterations.");
            return finish(j);
        }

        for (int c = 0; c < 3; ++c) {
            for (NodeField* field : {&R, &D, &Z, &Q}) std::fill((*field)[c] + nFree + 1, (*field)[c] + nNodes + 1, 0.0);
        }

        // Conjugate gradients on S·K·S, with Z and I in unscaled coordinates.  The residual sweep also
        // advances I; each step's new search direction Z := R·S + β·Z is left to the next product pass.
        const bool inBalance = rz == 0.0 && anyFreeDirection;
        double beta = 0.0;
        bool pending = false;
        for (int step = 1; step <= maxInnerSteps && !inBalance; ++step) {
            ++lastRunInnerSteps_;
            const double s = ProductPass(m, pending, beta);
            if (s == 0.0) return fail();
            const double alpha = rz / s;
            const double rr = AdvanceResidual(nFree, alpha);
            if (rz == 0.0) return fail();
            beta = rr / rz;
            rz = rr;
            pending = true;
            if (rz < tolerance2) break;
        }

        // Dependent nodes follow their reference nodes.
        for (int t = 1; t <= nT; ++t) {
            const int B = W.B[ntl + t];
            for (int c = 0; c < 3; ++c) I[c][B] = W.w1[t] * I[c][W.T1[t]] + W.w2[t] * I[c][W.T2[t]];
        }

        if (!UpdateForceDensities(m)) return fail();

        for (int c = 0; c < 3; ++c) {
            for (int n = 1; n <= nNodes; ++n) P[c][n] += I[c][n];
            for (NodeField* field : {&Z, &R, &D, &I}) std::fill_n((*field)[c] + 1, nNodes, 0.0);
        }
    }
}

}  // namespace orvane
