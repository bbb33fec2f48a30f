#pragma once
// Builds the structural models of the sample projects and the guided tour: membranes on a textile grid, with
// the node keys of the key coding, written through our own model writers.
//
// Grid node (row r, column c) of layer L has the key (4100 + 100 L + r) * 10000 + 3100 + c, so links along a
// row are warp links, links along a column weft links, and the neighbour lookup of the textile elements
// works. Free nodes on a cable edge get 80000000 + 100000 L + 100 r + c (links between two of them, or to a
// fixed node, are cables); fixed nodes get the keys the caller gives them (corners 99000000 + n).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "asset_writer.h"
#include "model/orvane_dynamic_model.h"

namespace orvane::assets {

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// One grid of (rows + 1) x (columns + 1) nodes.
struct GridLayer {
    int rows = 0;
    int columns = 0;
    bool closed = false;  // the last column is linked back to the first (radial grids)
    // The start position of node (r, c).
    std::function<Point3(int r, int c)> position;
    // The key of a fully fixed node (r, c), or 0 for a free node.
    std::function<int32_t(int r, int c)> fixedKey;
    // True for a free node on a cable edge.
    std::function<bool(int r, int c)> cableEdge;
    double textileForceDensity = 1.0;
    double cableForceDensity = 10.0;
    // Fixed nodes shared with an earlier layer (same key) are not added twice.
};

struct ElasticLink {
    int32_t keyA = 0, keyB = 0;
    double EA = 0;
    bool compression = false;  // a strut (else a tie)
};

class MembraneBuilder {
  public:
    MembraneBuilder(const std::string& name, double eps = 0.05, int maxOuterIterations = 60);
    // Adds a layer's nodes, links and triangles.
    void AddLayer(const GridLayer& layer);
    // A fully fixed node outside the grids (mast bases, anchors).
    void AddFixedNode(int32_t key, Point3 p);
    // A strut or tie between two nodes already added; its unstressed length is `stretch` times the distance.
    void AddElasticLink(const ElasticLink& link, double stretch = 1.0);
    // Turns the force-density links along cable edges of the first layer into ties of stiffness EA.
    void MakeCableEdgesElastic(double EA, double stretch);
    // The finished model: free nodes first, fixed nodes after them; links ordered struts, ties, others.
    std::unique_ptr<OrvaneDynamicModel> Build() const;

  private:
    struct Node {
        int32_t key;
        Point3 p;
        bool fixed;
    };
    struct Link {
        int32_t a, b;
        double q, EA, L0;
        int cls;  // 0 strut, 1 tie, 2 force density
    };
    int NodeOf(int32_t key) const;
    std::string name_;
    double eps_;
    int maxOuterIterations_;
    std::vector<Node> nodes_;
    std::vector<Link> links_;
    std::vector<std::array<int32_t, 3>> triangles_;
    int layers_ = 0;
};

}  // namespace orvane::assets
