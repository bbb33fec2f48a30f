// Equilibrium (form-finding) solver: outer Newton-type iterations with a matrix-free, Jacobi-preconditioned
// conjugate-gradient inner loop.  Notation: P node positions, F loads, R residual (F minus link forces),
// D tangent diagonal (then the scaling factor 1/√D), Z search direction, Q = -K·Z, I position increment;
// per link d = P_A - P_B, L = |d|, q the stored force density, EA, L0, and in the elastic branch
// f = EA·L/(q·L + EA), q_eff = q - EA·(L0 - f)/f², k = EA/L³.  T-element j owns link ntl + j, whose node B
// (the dependent node) lies at w1·P_T1 + w2·P_T2.
//
// Every node loop runs over one-based slots of fixed arrays; the hot loop (ProductPass) streams the link
// arrays once per inner step with no branch and no division.

#include "model/analysis_ff.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/number_text.h"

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

// One component of an inner step over nodes 1..nFree: R += α·Q·S, I += α·Z, Q := 0.
void AdvanceResidualAndIncrement(int nFree, double alpha, double* __restrict R, const double* __restrict S,
                                 double* __restrict Q, const double* __restrict Z, double* __restrict I) {
    for (int n = 1; n <= nFree; ++n) {
        R[n] += alpha * Q[n] * S[n];
        I[n] += alpha * Z[n];
        Q[n] = 0.0;
    }
}

// One component of the new search direction over nodes 1..nFree: Z := R·S + β·Z.
void UpdateSearchDirection(int nFree, double beta, const double* __restrict R, const double* __restrict S,
                           double* __restrict Z) {
    for (int n = 1; n <= nFree; ++n) Z[n] = R[n] * S[n] + beta * Z[n];
}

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
        if (!InNodeRange(m.TElementNodeA[j], nNodes) || !InNodeRange(m.TElementNodeB[j], nNodes)) return false;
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

bool CAnalysisFF::ComputeResiduals(OrvaneDynamicModel& model, ConsoleSink* console) {
    if (!TopologyIsValid(model)) {
        Report(console, kErrorLine);
        return false;
    }
    TakeOverTopology(model);
    if (!LinkPass<false>(model)) {
        Report(console, kErrorLine);
        return false;
    }
    return true;
}

// R := F - link forces, with the dependent nodes placed and their residual handed on to the reference
// nodes.  WithDiagonal (the first step of an outer iteration) also accumulates the tangent diagonal D and
// k per link, then keeps the link vectors d of the elastic links at the positions the rest of the
// iteration works on (dependent nodes placed).  Needs the topology taken over.  False for a degenerate
// elastic link (q·L + EA = 0, L = 0 or f = 0).
template <bool WithDiagonal>
bool CAnalysisFF::LinkPass(OrvaneDynamicModel& m) {
    WorkArea& W = *w_;
    double* PX = m.NodePositionX.data();
    double* PY = m.NodePositionY.data();
    double* PZ = m.NodePositionZ.data();
    double* RX = m.NodalResidualX.data();
    double* RY = m.NodalResidualY.data();
    double* RZ = m.NodalResidualZ.data();
    double* DX = W.Dx.data();
    double* DY = W.Dy.data();
    double* DZ = W.Dz.data();
    const int nNodes = m.NumberOfAllNodes;
    const int nLinks = m.NumberOfAllLinks;
    const int nEl = m.NumberOfElasticLinks;
    const int nCompr = m.NumberOfCompressiveLinks;
    const int ntl = nLinks - m.NumberOfTElements;

    for (int n = 1; n <= nNodes; ++n) {
        RX[n] = m.NodalLoadX[n];
        RY[n] = m.NodalLoadY[n];
        RZ[n] = m.NodalLoadZ[n];
    }
    for (int i = 1; i <= nLinks; ++i) {
        const int a = W.A[i];
        const int b = W.B[i];
        const double q = m.LinkForceDensity[i];
        double k = 0.0;
        double dx = PX[a] - PX[b];
        double dy = PY[a] - PY[b];
        double dz = PZ[a] - PZ[b];
        const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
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
            RX[a] -= qEff * dx;
            RY[a] -= qEff * dy;
            RZ[a] -= qEff * dz;
            RX[b] += qEff * dx;
            RY[b] += qEff * dy;
            RZ[b] += qEff * dz;
            if constexpr (WithDiagonal) {
                DX[a] += dx * dx * k + qEff;
                DY[a] += dy * dy * k + qEff;
                DZ[a] += dz * dz * k + qEff;
                DX[b] += dx * dx * k + qEff;
                DY[b] += dy * dy * k + qEff;
                DZ[b] += dz * dz * k + qEff;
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
        dx = PX[a] - PX[b];
        dy = PY[a] - PY[b];
        dz = PZ[a] - PZ[b];
        RX[a] -= qEff * dx;
        RY[a] -= qEff * dy;
        RZ[a] -= qEff * dz;
        if constexpr (WithDiagonal) {
            DX[a] += dx * dx * k + qEff;
            DY[a] += dy * dy * k + qEff;
            DZ[a] += dz * dz * k + qEff;
            DX[b] = DY[b] = DZ[b] = 0.0;
        }
        RX[t1] += w1 * RX[b];
        RY[t1] += w1 * RY[b];
        RZ[t1] += w1 * RZ[b];
        RX[t2] += w2 * RX[b];
        RY[t2] += w2 * RY[b];
        RZ[t2] += w2 * RZ[b];
        RX[b] = RY[b] = RZ[b] = 0.0;
        if constexpr (WithDiagonal) {
            const double ax = w1 * dx, ay = w1 * dy, az = w1 * dz;
            const double bx = w2 * dx, by = w2 * dy, bz = w2 * dz;
            RX[t1] += qEff * ax;
            RY[t1] += qEff * ay;
            RZ[t1] += qEff * az;
            DX[t1] += ax * ax * k + w1 * w1 * qEff;
            DY[t1] += ay * ay * k + w1 * w1 * qEff;
            DZ[t1] += az * az * k + w1 * w1 * qEff;
            RX[t2] += qEff * bx;
            RY[t2] += qEff * by;
            RZ[t2] += qEff * bz;
            DX[t2] += bx * bx * k + w2 * w2 * qEff;
            DY[t2] += by * by * k + w2 * w2 * qEff;
            DZ[t2] += bz * bz * k + w2 * w2 * qEff;
        } else {
            RX[t1] += w1 * qEff * dx;
            RY[t1] += w1 * qEff * dy;
            RZ[t1] += w1 * qEff * dz;
            RX[t2] += w2 * qEff * dx;
            RY[t2] += w2 * qEff * dy;
            RZ[t2] += w2 * qEff * dz;
        }
    }
    if constexpr (WithDiagonal) {
        // Positions stay put until the move, so the inner loop and the force-density update share these.
        for (int i = 1; i <= nEl; ++i) {
            W.dx[i] = PX[W.A[i]] - PX[W.B[i]];
            W.dy[i] = PY[W.A[i]] - PY[W.B[i]];
            W.dz[i] = PZ[W.A[i]] - PZ[W.B[i]];
        }
    }
    return true;
}

// One pass over the links: Q := Q - K·Z for the tangent stiffness K (elastic terms k·d·dᵀ, then the stored
// force densities q, not q_eff); returns s = Zᵀ·K·Z.
double CAnalysisFF::ProductPass(const OrvaneDynamicModel& m) {
    WorkArea& W = *w_;
    const double* __restrict ZX = W.Zx.data();
    const double* __restrict ZY = W.Zy.data();
    const double* __restrict ZZ = W.Zz.data();
    double* __restrict QX = W.Qx.data();
    double* __restrict QY = W.Qy.data();
    double* __restrict QZ = W.Qz.data();
    const int32_t* __restrict A = W.A.data();
    const int32_t* __restrict B = W.B.data();
    const double* __restrict q = m.LinkForceDensity.data();
    const int nLinks = m.NumberOfAllLinks;
    const int nEl = m.NumberOfElasticLinks;
    const int ntl = nLinks - m.NumberOfTElements;
    double s = 0.0;

    if (nEl != 0) {
        // Links past the elastic ones have k = 0 and add nothing here.
        const double* __restrict k = W.k.data();
        const double* __restrict DX = W.dx.data();
        const double* __restrict DY = W.dy.data();
        const double* __restrict DZ = W.dz.data();
        const int lastRegular = std::min(nEl, ntl);
        for (int i = 1; i <= lastRegular; ++i) {
            const int a = A[i];
            const int b = B[i];
            const double u = (ZX[a] - ZX[b]) * DX[i] + (ZY[a] - ZY[b]) * DY[i] + (ZZ[a] - ZZ[b]) * DZ[i];
            const double v = u * k[i];
            const double vx = v * DX[i], vy = v * DY[i], vz = v * DZ[i];
            QX[a] -= vx;
            QY[a] -= vy;
            QZ[a] -= vz;
            QX[b] += vx;
            QY[b] += vy;
            QZ[b] += vz;
            s += u * v;
        }
        for (int i = ntl + 1; i <= nEl; ++i) {
            const int j = i - ntl;
            const int a = A[i];
            const int t1 = W.T1[j];
            const int t2 = W.T2[j];
            const double w1 = W.w1[j];
            const double w2 = W.w2[j];
            const double u = (ZX[a] - w1 * ZX[t1] - w2 * ZX[t2]) * DX[i] +
                             (ZY[a] - w1 * ZY[t1] - w2 * ZY[t2]) * DY[i] +
                             (ZZ[a] - w1 * ZZ[t1] - w2 * ZZ[t2]) * DZ[i];
            const double v = u * k[i];
            QX[a] -= v * DX[i];
            QY[a] -= v * DY[i];
            QZ[a] -= v * DZ[i];
            QX[t1] += w1 * v * DX[i];
            QY[t1] += w1 * v * DY[i];
            QZ[t1] += w1 * v * DZ[i];
            QX[t2] += w2 * v * DX[i];
            QY[t2] += w2 * v * DY[i];
            QZ[t2] += w2 * v * DZ[i];
            s += u * v;
        }
    }
    for (int i = 1; i <= ntl; ++i) {
        const int a = A[i];
        const int b = B[i];
        const double ex = ZX[a] - ZX[b];
        const double ey = ZY[a] - ZY[b];
        const double ez = ZZ[a] - ZZ[b];
        const double gx = q[i] * ex, gy = q[i] * ey, gz = q[i] * ez;
        QX[a] -= gx;
        QY[a] -= gy;
        QZ[a] -= gz;
        QX[b] += gx;
        QY[b] += gy;
        QZ[b] += gz;
        s += ex * gx + ey * gy + ez * gz;
    }
    for (int i = ntl + 1; i <= nLinks; ++i) {
        const int j = i - ntl;
        const int a = A[i];
        const int t1 = W.T1[j];
        const int t2 = W.T2[j];
        const double w1 = W.w1[j];
        const double w2 = W.w2[j];
        const double hx = ZX[a] - w1 * ZX[t1] - w2 * ZX[t2];
        const double hy = ZY[a] - w1 * ZY[t1] - w2 * ZY[t2];
        const double hz = ZZ[a] - w1 * ZZ[t1] - w2 * ZZ[t2];
        const double gx = q[i] * hx, gy = q[i] * hy, gz = q[i] * hz;
        QX[a] -= gx;
        QY[a] -= gy;
        QZ[a] -= gz;
        QX[t1] += w1 * gx;
        QY[t1] += w1 * gy;
        QZ[t1] += w1 * gz;
        QX[t2] += w2 * gx;
        QY[t2] += w2 * gy;
        QZ[t2] += w2 * gz;
        s += hx * gx + hy * gy + hz * gz;
    }
    return s;
}

// New force densities of the elastic links from the positions before the move and the increment I: the
// Newton step Δ = g - k·((I_A - I_B)·d), held to 95 % of q when it would lower q, and the slack rule for
// q below 0.01.  False for a degenerate link (q·L + EA = 0 or f = 0).
bool CAnalysisFF::UpdateForceDensities(OrvaneDynamicModel& m) const {
    const WorkArea& W = *w_;
    const int nEl = m.NumberOfElasticLinks;
    for (int i = 1; i <= nEl; ++i) {
        const int a = W.A[i];
        const int b = W.B[i];
        const double dx = W.dx[i], dy = W.dy[i], dz = W.dz[i];
        const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
        double q = m.LinkForceDensity[i];
        const double EA = m.LinkStiffness[i];
        const double L0 = m.LinkUnstressedLength[i];
        const double denominator = q * L + EA;
        if (denominator == 0.0) return false;
        const double f = EA * L / denominator;
        if (f == 0.0) return false;
        const double g = EA * (L0 - f) / (f * f);
        double delta = g - W.k[i] * ((W.Ix[a] - W.Ix[b]) * dx + (W.Iy[a] - W.Iy[b]) * dy +
                                     (W.Iz[a] - W.Iz[b]) * dz);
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
    auto fail = [console]() {
        Report(console, kErrorLine);
        return -1;
    };
    if (!TopologyIsValid(m)) return fail();
    TakeOverTopology(m);

    WorkArea& W = *w_;
    double* PX = m.NodePositionX.data();
    double* PY = m.NodePositionY.data();
    double* PZ = m.NodePositionZ.data();
    double* RX = m.NodalResidualX.data();
    double* RY = m.NodalResidualY.data();
    double* RZ = m.NodalResidualZ.data();
    double* DX = W.Dx.data();
    double* DY = W.Dy.data();
    double* DZ = W.Dz.data();
    double* ZX = W.Zx.data();
    double* ZY = W.Zy.data();
    double* ZZ = W.Zz.data();
    double* IX = W.Ix.data();
    double* IY = W.Iy.data();
    double* IZ = W.Iz.data();
    double* QX = W.Qx.data();
    double* QY = W.Qy.data();
    double* QZ = W.Qz.data();
    const int nNodes = m.NumberOfAllNodes;
    const int nFree = m.NumberOfFreeOrPartiallyFixedNodes;
    const int nLinks = m.NumberOfAllLinks;
    const int nT = m.NumberOfTElements;
    const int ntl = nLinks - nT;

    for (int n = 1; n <= nNodes; ++n) {
        DX[n] = DY[n] = DZ[n] = 0.0;
        ZX[n] = ZY[n] = ZZ[n] = 0.0;
        IX[n] = IY[n] = IZ[n] = 0.0;
    }

    // A model without a single free direction has nothing to solve: its inner loop finds no search
    // direction and the run fails.  A model that has free directions but is already in exact balance
    // in all of them simply takes no step.
    bool anyFreeDirection = false;
    for (int n = 1; n <= nFree && !anyFreeDirection; ++n)
        anyFreeDirection = m.NodeFreeX[n] != 0 || m.NodeFreeY[n] != 0 || m.NodeFreeZ[n] != 0;

    for (int j = 1;; ++j) {
        if (!LinkPass<true>(m)) return fail();

        // Constraints: fixed directions carry neither residual nor stiffness.
        for (int n = 1; n <= nNodes; ++n) {
            if (m.NodeFreeX[n] == 0) RX[n] = DX[n] = 0.0;
            if (m.NodeFreeY[n] == 0) RY[n] = DY[n] = 0.0;
            if (m.NodeFreeZ[n] == 0) RZ[n] = DZ[n] = 0.0;
        }

        // Jacobi scaling S = 1/√D (D kept where it is tiny); energy from the unscaled residual; R := S·R,
        // Z := S·R, rz = |R|².
        double energySum = 0.0;
        double rz = 0.0;
        auto scale = [&](double& D, double& R, double& Z, double& Q) {
            if (D > kSmallestScaledDiagonal) D = 1.0 / std::sqrt(D);
            energySum += R * R;
            R = R * D;
            Z = R * D;
            rz += R * R;
            Q = 0.0;
        };
        for (int n = 1; n <= nFree; ++n) {
            scale(DX[n], RX[n], ZX[n], QX[n]);
            scale(DY[n], RY[n], ZY[n], QY[n]);
            scale(DZ[n], RZ[n], ZZ[n], QZ[n]);
        }

        const double energy = std::sqrt(energySum);
        if (console) console->AppendLine(IterationLine(j, energy));

        if (j > 2 && energy < m.EPS) {
            Report(console, "Model.Equilibrium: Exiting main loop with convergence.");
            if (!LinkPass<false>(m)) return fail();
            return j;
        }

        const int maxInnerSteps = energy < 1.0 ? 200 : 100;
        double tolerance = 0.001 * std::sqrt(rz);
        if (j == 1) tolerance *= 0.0001;
        const double tolerance2 = tolerance * tolerance;

        if (j > m.MaxOuterIterations) {
            Report(console, "Model.Equilibrium: Exiting main loop due to maximum iterations.");
            if (!LinkPass<false>(m)) return fail();
            return j;
        }

        for (int n = nFree + 1; n <= nNodes; ++n) {
            RX[n] = RY[n] = RZ[n] = 0.0;
            DX[n] = DY[n] = DZ[n] = 0.0;
            ZX[n] = ZY[n] = ZZ[n] = 0.0;
            QX[n] = QY[n] = QZ[n] = 0.0;
        }

        // Conjugate gradients on S·K·S, with Z and I in unscaled coordinates.
        const bool inBalance = rz == 0.0 && anyFreeDirection;
        for (int step = 1; step <= maxInnerSteps && !inBalance; ++step) {
            ++lastRunInnerSteps_;
            const double s = ProductPass(m);
            if (s == 0.0) return fail();
            const double alpha = rz / s;
            AdvanceResidualAndIncrement(nFree, alpha, RX, DX, QX, ZX, IX);
            AdvanceResidualAndIncrement(nFree, alpha, RY, DY, QY, ZY, IY);
            AdvanceResidualAndIncrement(nFree, alpha, RZ, DZ, QZ, ZZ, IZ);
            double rr = 0.0;
            for (int n = 1; n <= nFree; ++n) {
                rr += RX[n] * RX[n];
                rr += RY[n] * RY[n];
                rr += RZ[n] * RZ[n];
            }
            if (rz == 0.0) return fail();
            const double beta = rr / rz;
            rz = rr;
            UpdateSearchDirection(nFree, beta, RX, DX, ZX);
            UpdateSearchDirection(nFree, beta, RY, DY, ZY);
            UpdateSearchDirection(nFree, beta, RZ, DZ, ZZ);
            if (rz < tolerance2) break;
        }

        // Dependent nodes follow their reference nodes.
        for (int t = 1; t <= nT; ++t) {
            const int b = W.B[ntl + t];
            const int t1 = W.T1[t];
            const int t2 = W.T2[t];
            IX[b] = W.w1[t] * IX[t1] + W.w2[t] * IX[t2];
            IY[b] = W.w1[t] * IY[t1] + W.w2[t] * IY[t2];
            IZ[b] = W.w1[t] * IZ[t1] + W.w2[t] * IZ[t2];
        }

        if (!UpdateForceDensities(m)) return fail();

        for (int n = 1; n <= nNodes; ++n) {
            PX[n] += IX[n];
            PY[n] += IY[n];
            PZ[n] += IZ[n];
            ZX[n] = ZY[n] = ZZ[n] = 0.0;
            RX[n] = RY[n] = RZ[n] = 0.0;
            DX[n] = DY[n] = DZ[n] = 0.0;
            IX[n] = IY[n] = IZ[n] = 0.0;
        }
    }
}

}  // namespace orvane
