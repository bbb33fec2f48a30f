// Equilibrium (form-finding) solver: outer Newton-type iterations with a matrix-free, Jacobi-preconditioned
// conjugate-gradient inner loop.  Notation: P node positions, F loads, R residual (F minus link forces),
// D tangent diagonal (then the scaling factor S = 1/√D), Z search direction, Q = -K·Z, I position
// increment; per link d = P_A - P_B, L = |d|, q the stored force density, EA, L0, and in the elastic branch
// f = EA·L/(q·L + EA), q_eff = q - EA·(L0 - f)/f², k = EA/L³.  T-element j owns link ntl + j, whose node B
// (the dependent node) lies at w1·P_T1 + w2·P_T2.
//
// Layout for speed.  Per-node vectors hold x, y, z in one 32-byte vector, and each vector operation does
// for the three components exactly what the scalar arithmetic would.  An inner step makes two sweeps over
// the free nodes.  The first gathers the product Q = -K·Z node by node over each free node's own list of
// links (no node is written by more than one link, so nothing waits on a store), and just ahead of the
// gather finishes the previous step at each node (I += α·Z, Z := R·S + β·Z); the T-element links hand
// their terms on afterwards.  The second advances R and sums |R|².  Each node's Q sums its terms in link
// order, as a pass over the links does; the sums over all nodes (Zᵀ·K·Z, |R|²) run in several partial
// sums side by side, so their last bits may differ from one running sum.  On x86-64 the two sweeps also
// come in an AVX2 version, chosen at run time; it computes the same numbers.

#include "model/analysis_ff.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/number_text.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORVANE_SOLVER_SWEEP __attribute__((target_clones("avx2", "default")))
#else
#define ORVANE_SOLVER_SWEEP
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

}  // namespace

CAnalysisFF::CAnalysisFF() : w_(std::make_unique<WorkArea>()) {}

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
// from a node to itself appears twice), and how far above a node its lists reach among the free nodes.
// Needs the topology taken over.
void CAnalysisFF::BuildIncidences(const OrvaneDynamicModel& m) {
    WorkArea& W = *w_;
    Incidences& E = W.inc;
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
        E.link[e] = i;
        E.other[e] = otherEnd;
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
}

// Copies the stored q of every listed link, and k and d of the elastic ones, as this outer iteration has
// them.
void CAnalysisFF::RefreshIncidences(const OrvaneDynamicModel& m) {
    WorkArea& W = *w_;
    Incidences& E = W.inc;
    const int nFree = m.NumberOfFreeOrPartiallyFixedNodes;
    const int count = E.first[nFree + 1];
    for (int e = 0; e < count; ++e) E.q[e] = m.LinkForceDensity[E.link[e]];
    if (m.NumberOfElasticLinks == 0) return;
    for (int n = 1; n <= nFree; ++n) {
        for (int e = E.first[n]; e < E.elasticEnd[n]; ++e) {
            E.k[e] = W.k[E.link[e]];
            E.d[e] = W.d[E.link[e]];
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
    const WorkArea& W = *w_;
    for (int n = 1; n <= m.NumberOfAllNodes; ++n) {
        m.NodalResidualX[n] = W.R[n][0];
        m.NodalResidualY[n] = W.R[n][1];
        m.NodalResidualZ[n] = W.R[n][2];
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
    Xyz* R = W.R.data();
    Xyz* D = W.D.data();
    const int nNodes = m.NumberOfAllNodes;
    const int nLinks = m.NumberOfAllLinks;
    const int nEl = m.NumberOfElasticLinks;
    const int nCompr = m.NumberOfCompressiveLinks;
    const int ntl = nLinks - m.NumberOfTElements;

    for (int n = 1; n <= nNodes; ++n) R[n] = Xyz{m.NodalLoadX[n], m.NodalLoadY[n], m.NodalLoadZ[n], 0.0};
    // Component by component: a link reads and writes single components of its nodes.
    for (int i = 1; i <= nLinks; ++i) {
        const int a = W.A[i];
        const int b = W.B[i];
        const double q = m.LinkForceDensity[i];
        double k = 0.0;
        double d[3] = {PX[a] - PX[b], PY[a] - PY[b], PZ[a] - PZ[b]};
        const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        double qEff = q;
        if (i <= nEl && (q != 0.0 || i <= nCompr)) {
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
            for (int c = 0; c < 3; ++c) {
                R[a][c] -= qEff * d[c];
                R[b][c] += qEff * d[c];
                if constexpr (WithDiagonal) {
                    D[a][c] += d[c] * d[c] * k + qEff;
                    D[b][c] += d[c] * d[c] * k + qEff;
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
        for (int c = 0; c < 3; ++c) {
            R[a][c] -= qEff * d[c];
            if constexpr (WithDiagonal) {
                D[a][c] += d[c] * d[c] * k + qEff;
                D[b][c] = 0.0;
            }
            R[t1][c] += w1 * R[b][c];
            R[t2][c] += w2 * R[b][c];
            R[b][c] = 0.0;
            if constexpr (WithDiagonal) {
                const double da = w1 * d[c], db = w2 * d[c];
                R[t1][c] += qEff * da;
                D[t1][c] += da * da * k + w1 * w1 * qEff;
                R[t2][c] += qEff * db;
                D[t2][c] += db * db * k + w2 * w2 * qEff;
            } else {
                R[t1][c] += w1 * qEff * d[c];
                R[t2][c] += w2 * qEff * d[c];
            }
        }
    }
    if constexpr (WithDiagonal) {
        // Positions stay put until the move, so the inner loop and the force-density update share these.
        for (int i = 1; i <= nEl; ++i) {
            const int a = W.A[i], b = W.B[i];
            W.d[i] = Xyz{PX[a] - PX[b], PY[a] - PY[b], PZ[a] - PZ[b], 0.0};
        }
    }
    return true;
}

// First sweep of an inner step over the free nodes 1..nFree: Q := -K·Z for the regular links, gathered
// node by node (elastic terms k·d·dᵀ first, then the stored force densities q, not q_eff), each node's
// terms in link order: link a-b's term at a is the negation of its term at b, so every node's sum equals
// that of a pass over the links.  With a pending step, each node first finishes it (I += α·Z,
// Z := R·S + β·Z) `reach` nodes ahead of the gather, so that every Z read is the new one.  Returns the sum
// of Z·Q over the free nodes, that is -Zᵀ·K·Z of the regular links (Z is zero at every other node).
ORVANE_SOLVER_SWEEP
double CAnalysisFF::GatherProduct(int nFree, const Incidences& E, const PendingStep* pending,
                                  const Xyz* __restrict R, const Xyz* __restrict S, Xyz* __restrict Z,
                                  Xyz* __restrict I, Xyz* __restrict Q) {
    const int32_t* __restrict other = E.other.data();
    const double* __restrict qE = E.q.data();
    const double* __restrict kE = E.k.data();
    const Xyz* __restrict dE = E.d.data();
    const double alpha = pending ? pending->alpha : 0.0;
    const double beta = pending ? pending->beta : 0.0;
    // The pending step runs `reach` nodes ahead of the gather (no lambdas here: they would not share this
    // function's instruction set).
    const int ahead = pending ? std::min(nFree, E.reach) : nFree;
    for (int n = 1; pending && n <= ahead; ++n) {
        I[n] += alpha * Z[n];
        Z[n] = R[n] * S[n] + beta * Z[n];
    }
    Xyz zq = {};
    for (int n = 1; n <= nFree; ++n) {
        if (const int f = n + ahead; f <= nFree) {
            I[f] += alpha * Z[f];
            Z[f] = R[f] * S[f] + beta * Z[f];
        }
        const Xyz zn = Z[n];
        Xyz qn = {};
        const int elasticEnd = E.elasticEnd[n];
        const int end = E.first[n + 1];
        int e = E.first[n];
        for (; e < elasticEnd; ++e) {
            const Xyz dz = Z[other[e]] - zn;
            const Xyz d = dE[e];
            const double u = dz[0] * d[0] + dz[1] * d[1] + dz[2] * d[2];
            qn += (u * kE[e]) * d;
        }
        e = E.first[n];
        // Four links a node, the common case of a net, without a loop.
        if (end - e == 4 && elasticEnd == e) {
            const Xyz t0 = qE[e] * (Z[other[e]] - zn);
            const Xyz t1 = qE[e + 1] * (Z[other[e + 1]] - zn);
            const Xyz t2 = qE[e + 2] * (Z[other[e + 2]] - zn);
            const Xyz t3 = qE[e + 3] * (Z[other[e + 3]] - zn);
            qn = ((t0 + t1) + t2) + t3;
        } else {
            for (; e < end; ++e) qn += qE[e] * (Z[other[e]] - zn);
        }
        Q[n] = qn;
        zq += zn * qn;
    }
    return (zq[0] + zq[1]) + zq[2];
}

// Q := -K·Z at the free nodes, where it is read, with the pending end of the last step done first;
// returns s = Zᵀ·K·Z.  The T-element links hand their terms to their three nodes after the gather.
double CAnalysisFF::ProductPass(const OrvaneDynamicModel& m, const PendingStep* pending) {
    WorkArea& W = *w_;
    Xyz* Z = W.Z.data();
    Xyz* Q = W.Q.data();
    const int nLinks = m.NumberOfAllLinks;
    const int nEl = m.NumberOfElasticLinks;
    const int ntl = nLinks - m.NumberOfTElements;
    double s = -GatherProduct(m.NumberOfFreeOrPartiallyFixedNodes, W.inc, pending, W.R.data(), W.D.data(), Z,
                              W.I.data(), Q);
    for (int i = ntl + 1; i <= nEl; ++i) {
        const int j = i - ntl;
        const int a = W.A[i];
        const double w1 = W.w1[j];
        const double w2 = W.w2[j];
        const Xyz h = Z[a] - w1 * Z[W.T1[j]] - w2 * Z[W.T2[j]];
        const Xyz d = W.d[i];
        const double u = h[0] * d[0] + h[1] * d[1] + h[2] * d[2];
        const double v = u * W.k[i];
        Q[a] -= v * d;
        Q[W.T1[j]] += w1 * v * d;
        Q[W.T2[j]] += w2 * v * d;
        s += u * v;
    }
    for (int i = ntl + 1; i <= nLinks; ++i) {
        const int j = i - ntl;
        const int a = W.A[i];
        const double w1 = W.w1[j];
        const double w2 = W.w2[j];
        const Xyz h = Z[a] - w1 * Z[W.T1[j]] - w2 * Z[W.T2[j]];
        const Xyz g = m.LinkForceDensity[i] * h;
        Q[a] -= g;
        Q[W.T1[j]] += w1 * g;
        Q[W.T2[j]] += w2 * g;
        const Xyz hg = h * g;
        s += (hg[0] + hg[1]) + hg[2];
    }
    return s;
}

// Second sweep of an inner step over the free nodes 1..nFree: R += α·Q·S; returns the new |R|², summed in
// two partial sums per component.
ORVANE_SOLVER_SWEEP
double CAnalysisFF::AdvanceResidual(int nFree, double alpha, Xyz* __restrict R, const Xyz* __restrict S,
                                    const Xyz* __restrict Q) {
    Xyz rr0 = {}, rr1 = {};
    int n = 1;
    for (; n + 1 <= nFree; n += 2) {
        R[n] += alpha * Q[n] * S[n];
        R[n + 1] += alpha * Q[n + 1] * S[n + 1];
        rr0 += R[n] * R[n];
        rr1 += R[n + 1] * R[n + 1];
    }
    if (n <= nFree) {
        R[n] += alpha * Q[n] * S[n];
        rr0 += R[n] * R[n];
    }
    const Xyz rr = rr0 + rr1;
    return (rr[0] + rr[1]) + rr[2];
}

// The increment of the last inner step over the free nodes 1..nFree: I += α·Z.
void CAnalysisFF::AdvanceIncrement(int nFree, double alpha, const Xyz* __restrict Z, Xyz* __restrict I) {
    for (int n = 1; n <= nFree; ++n) I[n] += alpha * Z[n];
}

// New force densities of the elastic links from the positions before the move and the increment I: the
// Newton step Δ = g - k·((I_A - I_B)·d), held to 95 % of q when it would lower q, and the slack rule for
// q below 0.01.  False for a degenerate link (q·L + EA = 0 or f = 0).
bool CAnalysisFF::UpdateForceDensities(OrvaneDynamicModel& m) const {
    const WorkArea& W = *w_;
    const int nEl = m.NumberOfElasticLinks;
    for (int i = 1; i <= nEl; ++i) {
        const Xyz dI = W.I[W.A[i]] - W.I[W.B[i]];
        const Xyz d = W.d[i];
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
    BuildIncidences(m);

    WorkArea& W = *w_;
    double* PX = m.NodePositionX.data();
    double* PY = m.NodePositionY.data();
    double* PZ = m.NodePositionZ.data();
    Xyz* R = W.R.data();
    Xyz* D = W.D.data();
    Xyz* Z = W.Z.data();
    Xyz* I = W.I.data();
    Xyz* Q = W.Q.data();
    const int nNodes = m.NumberOfAllNodes;
    const int nFree = m.NumberOfFreeOrPartiallyFixedNodes;
    const int nLinks = m.NumberOfAllLinks;
    const int nT = m.NumberOfTElements;
    const int ntl = nLinks - nT;

    for (int n = 1; n <= nNodes; ++n) D[n] = Z[n] = I[n] = Q[n] = Xyz{};

    // A model without a single free direction has nothing to solve: its inner loop finds no search
    // direction and the run fails.  A model that has free directions but is already in exact balance
    // in all of them simply takes no step.
    bool anyFreeDirection = false;
    for (int n = 1; n <= nFree && !anyFreeDirection; ++n)
        anyFreeDirection = m.NodeFreeX[n] != 0 || m.NodeFreeY[n] != 0 || m.NodeFreeZ[n] != 0;

    for (int j = 1;; ++j) {
        if (!LinkPass<true>(m)) return fail();
        RefreshIncidences(m);

        // Constraints: fixed directions carry neither residual nor stiffness.
        for (int n = 1; n <= nNodes; ++n) {
            const int32_t free[3] = {m.NodeFreeX[n], m.NodeFreeY[n], m.NodeFreeZ[n]};
            for (int c = 0; c < 3; ++c) {
                if (free[c] == 0) R[n][c] = D[n][c] = 0.0;
            }
        }

        // Jacobi scaling S = 1/√D (D kept where it is tiny); energy from the unscaled residual; R := S·R,
        // Z := S·R, rz = |R|².  Once per outer iteration, so summed one term after the other.
        double energySum = 0.0;
        double rz = 0.0;
        for (int n = 1; n <= nFree; ++n) {
            for (int c = 0; c < 3; ++c) {
                if (D[n][c] > kSmallestScaledDiagonal) D[n][c] = 1.0 / std::sqrt(D[n][c]);
                energySum += R[n][c] * R[n][c];
                R[n][c] = R[n][c] * D[n][c];
                Z[n][c] = R[n][c] * D[n][c];
                rz += R[n][c] * R[n][c];
            }
            Q[n] = Xyz{};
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

        for (int n = nFree + 1; n <= nNodes; ++n) R[n] = D[n] = Z[n] = Q[n] = Xyz{};

        // Conjugate gradients on S·K·S, with Z and I in unscaled coordinates.  Each step's I += α·Z and
        // Z := R·S + β·Z are left to the next step's product pass; after the last step only I is due.
        const bool inBalance = rz == 0.0 && anyFreeDirection;
        PendingStep pending{0.0, 0.0};
        bool hasPending = false;
        for (int step = 1; step <= maxInnerSteps && !inBalance; ++step) {
            ++lastRunInnerSteps_;
            const double s = ProductPass(m, hasPending ? &pending : nullptr);
            if (s == 0.0) return fail();
            const double alpha = rz / s;
            const double rr = AdvanceResidual(nFree, alpha, R, D, Q);
            if (rz == 0.0) return fail();
            const double beta = rr / rz;
            rz = rr;
            pending = {alpha, beta};
            hasPending = true;
            if (rz < tolerance2) break;
        }
        if (hasPending) AdvanceIncrement(nFree, pending.alpha, Z, I);

        // Dependent nodes follow their reference nodes.
        for (int t = 1; t <= nT; ++t) I[W.B[ntl + t]] = W.w1[t] * I[W.T1[t]] + W.w2[t] * I[W.T2[t]];

        if (!UpdateForceDensities(m)) return fail();

        for (int n = 1; n <= nNodes; ++n) {
            PX[n] += I[n][0];
            PY[n] += I[n][1];
            PZ[n] += I[n][2];
            Z[n] = R[n] = D[n] = I[n] = Xyz{};
        }
    }
}

}  // namespace orvane
