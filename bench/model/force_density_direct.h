#pragma once
// Force-density equilibrium by a direct sparse solve with Eigen's SimplicialLDLT: the equilibrium solver's
// peer in the benchmarks and an oracle independent of it in the tests.  Every link pulls with its stored
// q (force per unit length), so the equilibrium is the linear system K·P = F of the free coordinates with
// K = Σ q·c·cᵀ over the links, c the link's coefficients on the node positions (+1 at A, -1 at B); the
// dependent node of a T-element is replaced by w1·P_T1 + w2·P_T2 wherever it appears, and its load is
// handed to T1 and T2 with the same weights, as the solver does.

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <vector>

#include "model/orvane_dynamic_model.h"

namespace orvane {

// The linear system K·P = F of a model's free coordinates, as SolveForceDensityDirect sets it up.
struct ForceDensitySystem {
    std::vector<int> unknown;      // row of each node in the system, -1 for a node that is no unknown
    std::vector<int> dependentOf;  // T-element whose dependent node each node is, 0 for none
    Eigen::SparseMatrix<double> K;
    Eigen::MatrixXd F;  // one column per coordinate
};

// Sets up `s` for `m` (the bounds of SolveForceDensityDirect); false, `s` unspecified, outside them.
inline bool AssembleForceDensitySystem(const OrvaneDynamicModel& m, ForceDensitySystem& s) {
    const int nNodes = m.NumberOfAllNodes;
    const int nFree = m.NumberOfFreeOrPartiallyFixedNodes;
    const int nT = m.NumberOfTElements;
    const int ntl = m.NumberOfAllLinks - nT;
    std::vector<int>& dependentOf = s.dependentOf;
    dependentOf.assign(nNodes + 1, 0);
    for (int t = 1; t <= nT; ++t) dependentOf[m.LinkNodeB[ntl + t]] = t;
    for (int t = 1; t <= nT; ++t)
        if (dependentOf[m.TElementNodeA[t]] != 0 || dependentOf[m.TElementNodeB[t]] != 0) return false;
    std::vector<int>& unknown = s.unknown;
    unknown.assign(nNodes + 1, -1);
    int rows = 0;
    for (int n = 1; n <= nFree; ++n) {
        const int flags = m.NodeFreeX[n] + m.NodeFreeY[n] + m.NodeFreeZ[n];
        if (flags != 0 && flags != 3) return false;
        if (flags == 3 && dependentOf[n] == 0) unknown[n] = rows++;
    }
    if (rows == 0) return false;

    struct Term {
        int node;
        double c;
    };
    // Node n with coefficient c, a dependent node spread over its two reference nodes.
    auto expand = [&](int n, double c, Term* out) {
        const int t = dependentOf[n];
        if (t == 0) {
            out[0] = {n, c};
            return 1;
        }
        out[0] = {m.TElementNodeA[t], c * m.TElementWeightA[t]};
        out[1] = {m.TElementNodeB[t], c * m.TElementWeightB[t]};
        return 2;
    };
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(16 * m.NumberOfAllLinks);
    Eigen::MatrixXd& F = s.F;
    F = Eigen::MatrixXd::Zero(rows, 3);
    auto addLoad = [&](int n, double c, int from) {
        if (unknown[n] < 0) return;
        F(unknown[n], 0) += c * m.NodalLoadX[from];
        F(unknown[n], 1) += c * m.NodalLoadY[from];
        F(unknown[n], 2) += c * m.NodalLoadZ[from];
    };
    for (int n = 1; n <= nNodes; ++n) {
        Term terms[2];
        const int count = expand(n, 1.0, terms);
        for (int k = 0; k < count; ++k) addLoad(terms[k].node, terms[k].c, n);
    }
    for (int i = 1; i <= m.NumberOfAllLinks; ++i) {
        Term terms[4];
        int count = expand(m.LinkNodeA[i], 1.0, terms);
        count += expand(m.LinkNodeB[i], -1.0, terms + count);
        const double q = m.LinkForceDensity[i];
        for (int r = 0; r < count; ++r) {
            const int row = unknown[terms[r].node];
            if (row < 0) continue;
            for (int c = 0; c < count; ++c) {
                const double k = q * terms[r].c * terms[c].c;
                const int node = terms[c].node;
                const int column = unknown[node];
                if (column >= 0) {
                    entries.emplace_back(row, column, k);
                } else {
                    F(row, 0) -= k * m.NodePositionX[node];
                    F(row, 1) -= k * m.NodePositionY[node];
                    F(row, 2) -= k * m.NodePositionZ[node];
                }
            }
        }
    }
    s.K.resize(rows, rows);
    s.K.setFromTriplets(entries.begin(), entries.end());
    return true;
}

// Writes the solution P of `s` into the free nodes of `m` and places every dependent node on its line.
inline void PlaceForceDensitySolution(OrvaneDynamicModel& m, const ForceDensitySystem& s,
                                      const Eigen::MatrixXd& P) {
    const int nNodes = m.NumberOfAllNodes;
    const int nT = m.NumberOfTElements;
    const int ntl = m.NumberOfAllLinks - nT;
    for (int n = 1; n <= nNodes; ++n) {
        if (s.unknown[n] < 0) continue;
        m.NodePositionX[n] = P(s.unknown[n], 0);
        m.NodePositionY[n] = P(s.unknown[n], 1);
        m.NodePositionZ[n] = P(s.unknown[n], 2);
    }
    for (int t = 1; t <= nT; ++t) {
        const int b = m.LinkNodeB[ntl + t], t1 = m.TElementNodeA[t], t2 = m.TElementNodeB[t];
        const double w1 = m.TElementWeightA[t], w2 = m.TElementWeightB[t];
        m.NodePositionX[b] = w1 * m.NodePositionX[t1] + w2 * m.NodePositionX[t2];
        m.NodePositionY[b] = w1 * m.NodePositionY[t1] + w2 * m.NodePositionY[t2];
        m.NodePositionZ[b] = w1 * m.NodePositionZ[t1] + w2 * m.NodePositionZ[t2];
    }
}

// Moves the free nodes of `m` (indices 1..NumberOfFreeOrPartiallyFixedNodes) to the force-density
// equilibrium under the nodal loads and places every dependent node on its line; elastic links are read as
// force-density links with their stored q.  Every free node must be free in all three directions or in
// none; a T-element's reference node must not itself be a dependent node.  False, with the model
// unchanged, for a model outside those bounds or a singular system.  Allocates what the solve needs.
inline bool SolveForceDensityDirect(OrvaneDynamicModel& m) {
    ForceDensitySystem s;
    if (!AssembleForceDensitySystem(m, s)) return false;
    const Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt(s.K);
    if (ldlt.info() != Eigen::Success) return false;
    const Eigen::MatrixXd P = ldlt.solve(s.F);
    if (ldlt.info() != Eigen::Success) return false;
    PlaceForceDensitySolution(m, s, P);
    return true;
}

// The same solve for a sequence of models of one topology (a node dragged, loads or q changed between
// solves): the fill-reducing ordering and the symbolic analysis of K are done at the first solve, and again
// only when K's pattern changes; each solve sets up K and F and factorises K numerically.
class ForceDensityDirectSolver {
  public:
    // As SolveForceDensityDirect.
    bool Solve(OrvaneDynamicModel& m) {
        if (!AssembleForceDensitySystem(m, system_)) return false;
        if (!SamePattern()) {
            ldlt_.analyzePattern(system_.K);
            outer_.assign(system_.K.outerIndexPtr(), system_.K.outerIndexPtr() + system_.K.outerSize() + 1);
            inner_.assign(system_.K.innerIndexPtr(), system_.K.innerIndexPtr() + system_.K.nonZeros());
        }
        ldlt_.factorize(system_.K);
        if (ldlt_.info() != Eigen::Success) return false;
        const Eigen::MatrixXd P = ldlt_.solve(system_.F);
        if (ldlt_.info() != Eigen::Success) return false;
        PlaceForceDensitySolution(m, system_, P);
        return true;
    }

  private:
    bool SamePattern() const {
        const Eigen::SparseMatrix<double>& K = system_.K;
        return !outer_.empty() && static_cast<Eigen::Index>(outer_.size()) == K.outerSize() + 1 &&
               static_cast<Eigen::Index>(inner_.size()) == K.nonZeros() &&
               std::equal(outer_.begin(), outer_.end(), K.outerIndexPtr()) &&
               std::equal(inner_.begin(), inner_.end(), K.innerIndexPtr());
    }

    ForceDensitySystem system_;
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt_;
    std::vector<int> outer_, inner_;
};

}  // namespace orvane
