#pragma once
// Force-density equilibrium by a direct sparse solve with Eigen's SimplicialLDLT: the equilibrium solver's
// peer in the benchmarks and an oracle independent of it in the tests.  Every link pulls with its stored
// q (force per unit length), so the equilibrium is the linear system K·P = F of the free coordinates with
// K = Σ q·c·cᵀ over the links, c the link's coefficients on the node positions (+1 at A, -1 at B); the
// dependent node of a T-element is replaced by w1·P_T1 + w2·P_T2 wherever it appears, and its load is
// handed to T1 and T2 with the same weights, as the solver does.

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <vector>

#include "model/orvane_dynamic_model.h"

namespace orvane {

// Moves the free nodes of `m` (indices 1..NumberOfFreeOrPartiallyFixedNodes) to the force-density
// equilibrium under the nodal loads and places every dependent node on its line; elastic links are read as
// force-density links with their stored q.  Every free node must be free in all three directions or in
// none; a T-element's reference node must not itself be a dependent node.  False, with the model
// unchanged, for a model outside those bounds or a singular system.  Allocates what the solve needs.
inline bool SolveForceDensityDirect(OrvaneDynamicModel& m) {
    const int nNodes = m.NumberOfAllNodes;
    const int nFree = m.NumberOfFreeOrPartiallyFixedNodes;
    const int nT = m.NumberOfTElements;
    const int ntl = m.NumberOfAllLinks - nT;
    std::vector<int> dependentOf(nNodes + 1, 0);  // T-element whose dependent node this is
    for (int t = 1; t <= nT; ++t) dependentOf[m.LinkNodeB[ntl + t]] = t;
    for (int t = 1; t <= nT; ++t)
        if (dependentOf[m.TElementNodeA[t]] != 0 || dependentOf[m.TElementNodeB[t]] != 0) return false;
    std::vector<int> unknown(nNodes + 1, -1);  // row of a free node in the system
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
    Eigen::MatrixXd F = Eigen::MatrixXd::Zero(rows, 3);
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
            for (int s = 0; s < count; ++s) {
                const double k = q * terms[r].c * terms[s].c;
                const int node = terms[s].node;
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
    Eigen::SparseMatrix<double> K(rows, rows);
    K.setFromTriplets(entries.begin(), entries.end());
    const Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt(K);
    if (ldlt.info() != Eigen::Success) return false;
    const Eigen::MatrixXd P = ldlt.solve(F);
    if (ldlt.info() != Eigen::Success) return false;

    for (int n = 1; n <= nNodes; ++n) {
        if (unknown[n] < 0) continue;
        m.NodePositionX[n] = P(unknown[n], 0);
        m.NodePositionY[n] = P(unknown[n], 1);
        m.NodePositionZ[n] = P(unknown[n], 2);
    }
    for (int t = 1; t <= nT; ++t) {
        const int b = m.LinkNodeB[ntl + t], t1 = m.TElementNodeA[t], t2 = m.TElementNodeB[t];
        const double w1 = m.TElementWeightA[t], w2 = m.TElementWeightB[t];
        m.NodePositionX[b] = w1 * m.NodePositionX[t1] + w2 * m.NodePositionX[t2];
        m.NodePositionY[b] = w1 * m.NodePositionY[t1] + w2 * m.NodePositionY[t2];
        m.NodePositionZ[b] = w1 * m.NodePositionZ[t1] + w2 * m.NodePositionZ[t2];
    }
    return true;
}

}  // namespace orvane
