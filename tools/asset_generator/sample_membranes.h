#pragma once
// The shapes of the sample models (the library's projects and the guided tour share them).

#include <memory>

#include "membrane_builder.h"

namespace orvane::assets {

// A square membrane over the working area 0..20 held at eight points (corners 99000001..99000008, around the
// edge from (0, 0)), alternately high and low; cable edges between them.  `high` and `low` are the heights.
MembraneBuilder EightPointSaddle(const std::string& name, double high, double low);
// The same membrane with a mast (strut from a base 99910001 + n, n = corner number) and two ties to ground
// anchors at each of its eight corners.
MembraneBuilder EightPointSaddleOnMasts(const std::string& name);
// A four-corner hypar over 0..20 whose edges are ties instead of cables.
MembraneBuilder ElasticBoundarySaddle(const std::string& name);
// A radial cone: a ring of `spokes` fixed low points at radius `outer` and a fixed high ring at radius
// `inner` around (10, 10).
MembraneBuilder RadialCone(const std::string& name, int spokes, int rings, double outer, double inner,
                           double top);
// A membrane between two parallel arches (y = 4 and y = 16), free edges without cables.
MembraneBuilder DoubleArch(const std::string& name);
// A membrane over one central arch, with four fixed corners and cable edges.
MembraneBuilder SingleArch(const std::string& name);
// A stadium roof: a ring between a fixed outer compression ring and a fixed inner tension ring.
MembraneBuilder StadiumRing(const std::string& name);
// An air cushion: an upper and a lower layer over a square, sharing their fixed edge.
MembraneBuilder Cushion(const std::string& name);
// A tiny net: one free node in the middle of four fixed corners.
MembraneBuilder MiniNet(const std::string& name);

}  // namespace orvane::assets
