#include "membrane_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace orvane::assets {

namespace {
double Distance(const Point3& a, const Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
}  // namespace

MembraneBuilder::MembraneBuilder(const std::string& name, double eps, int maxOuterIterations)
    : name_(name), eps_(eps), maxOuterIterations_(maxOuterIterations) {}

int MembraneBuilder::NodeOf(int32_t key) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].key == key) return static_cast<int>(i);
    return -1;
}

void MembraneBuilder::AddLayer(const GridLayer& g) {
    const int L = layers_++;
    const int columns = g.closed ? g.columns : g.columns + 1;  // node columns
    std::vector<std::vector<int32_t>> key(g.rows + 1, std::vector<int32_t>(columns));
    for (int r = 0; r <= g.rows; ++r)
        for (int c = 0; c < columns; ++c) {
            int32_t k = g.fixedKey ? g.fixedKey(r, c) : 0;
            const bool fixed = k != 0;
            if (!fixed) {
                k = g.cableEdge && g.cableEdge(r, c) ? 80000000 + 100000 * L + 100 * r + c
                                                     : (4100 + 100 * L + r) * 10000 + 3100 + c;
            }
            key[r][c] = k;
            if (NodeOf(k) < 0) nodes_.push_back({k, g.position(r, c), fixed});
        }
    auto isCableKey = [](int32_t k) { return k >= 80000000; };
    auto link = [&](int32_t a, int32_t b) {
        const bool cable = isCableKey(a) && isCableKey(b);
        links_.push_back({a, b, cable ? g.cableForceDensity : g.textileForceDensity, 0.0, 0.0, 2});
    };
    for (int r = 0; r <= g.rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int cn = (c + 1) % columns;
            const bool rowLink = g.closed || c + 1 < columns;
            const bool bothFixed = [&](int32_t a, int32_t b) {
                return nodes_[NodeOf(a)].fixed && nodes_[NodeOf(b)].fixed;
            }(key[r][c], rowLink ? key[r][cn] : key[r][c]);
            if (rowLink && !bothFixed) link(key[r][c], key[r][cn]);
            if (r < g.rows && !(nodes_[NodeOf(key[r][c])].fixed && nodes_[NodeOf(key[r + 1][c])].fixed))
                link(key[r][c], key[r + 1][c]);
            if (r < g.rows && rowLink) {
                triangles_.push_back({key[r][c], key[r][cn], key[r + 1][cn]});
                triangles_.push_back({key[r][c], key[r + 1][cn], key[r + 1][c]});
            }
        }
}

void MembraneBuilder::AddFixedNode(int32_t key, Point3 p) {
    if (NodeOf(key) < 0) nodes_.push_back({key, p, true});
}

void MembraneBuilder::AddElasticLink(const ElasticLink& l, double stretch) {
    const int a = NodeOf(l.keyA), b = NodeOf(l.keyB);
    if (a < 0 || b < 0) throw std::runtime_error("elastic link to an unknown node");
    links_.push_back(
        {l.keyA, l.keyB, 0.0, l.EA, stretch * Distance(nodes_[a].p, nodes_[b].p), l.compression ? 0 : 1});
}

void MembraneBuilder::MakeCableEdgesElastic(double EA, double stretch) {
    for (Link& l : links_) {
        if (l.cls != 2 || l.a < 80000000 || l.b < 80000000) continue;
        l.cls = 1;
        l.EA = EA;
        l.L0 = stretch * Distance(nodes_[NodeOf(l.a)].p, nodes_[NodeOf(l.b)].p);
    }
}

std::unique_ptr<OrvaneDynamicModel> MembraneBuilder::Build() const {
    auto m = std::make_unique<OrvaneDynamicModel>();
    m->Name = name_;
    m->EPS = eps_;
    m->MaxOuterIterations = maxOuterIterations_;
    std::vector<int> index(nodes_.size());
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (nodes_[i].fixed != (pass == 1)) continue;
            const int n = ++m->NumberOfAllNodes;
            index[i] = n;
            m->NodeKey[n] = nodes_[i].key;
            m->NodePositionX[n] = nodes_[i].p.x;
            m->NodePositionY[n] = nodes_[i].p.y;
            m->NodePositionZ[n] = nodes_[i].p.z;
            const int free = pass == 0 ? 1 : 0;
            m->NodeFreeX[n] = m->NodeFreeY[n] = m->NodeFreeZ[n] = free;
            (pass == 0 ? m->NumberOfFreeOrPartiallyFixedNodes : m->NumberOfFullyFixedNodes)++;
        }
    auto idx = [&](int32_t key) { return index[NodeOf(key)]; };
    for (int cls = 0; cls < 3; ++cls)
        for (const Link& l : links_) {
            if (l.cls != cls) continue;
            const int k = ++m->NumberOfAllLinks;
            m->LinkNodeA[k] = idx(l.a);
            m->LinkNodeB[k] = idx(l.b);
            m->LinkForceDensity[k] = l.q;
            m->LinkStiffness[k] = l.EA;
            m->LinkUnstressedLength[k] = l.L0;
            if (cls == 0) ++m->NumberOfCompressiveLinks;
            if (cls <= 1) ++m->NumberOfElasticLinks;
        }
    for (const auto& t : triangles_) {
        const int k = ++m->NumberOfTriangles;
        m->TriangleNodeA[k] = idx(t[0]);
        m->TriangleNodeB[k] = idx(t[1]);
        m->TriangleNodeC[k] = idx(t[2]);
    }
    return m;
}

}  // namespace orvane::assets
