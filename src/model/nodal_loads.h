#pragma once
// The nodal loads of a model rebuilt from the Loading panel: a load case (none, the project's Last file, a
// constant vertical load, a load along the node normals), a global intensity a, an animated intensity phase
// phi, an optional inversion, and two image fields that scale the loads point by point (the wind
// pressure-coefficient field and the intensity mask).

#include <array>
#include <string>

#include "model/geomlib.h"
#include "model/image_fields.h"
#include "model/orvane_dynamic_model.h"

namespace orvane {

enum class LoadCase { None, FromFile, ConstantZ, Normal };

// The Loading panel's values, as plain numbers.
struct LoadingSettings {
    LoadCase loadCase = LoadCase::None;
    bool superimposeLoadsInFile = false;  // the Last file's loads as a base for the other cases
    bool invertLoads = true;              // reverses the constant Z and normal loads
    bool useCpDistributionImage = true;   // scale by the Cp field
    bool applyIntensityMask = true;       // scale by the intensity mask
    double globalIntensity = 1.0;         // a = global intensity bar position / maximum
    double intensityPhase = 0.0;          // phi = intensity phase bar position / maximum
    double pressureFactor = 10.0;         // scales the normal load
    // The project's Last file; empty when the project names none.
    std::string lastFilePath;
};

// The two image fields the loads are scaled by. The mask's placement origin x is the load position bar's
// position * 0.1 when the mask is applied (the panel writes it into the mask origin edit first).
struct LoadImageFields {
    CpField cp;
    const BmpImage* intensityMask = nullptr;  // no picture: the mask reads 0 everywhere
    ImageFieldPlacement maskPlacement;
};

using NodeNormalArray = std::array<GeomLibVector, OrvaneDynamicModel::MaxNodes + 1>;

// The phase factor cos(2 pi phi) * 0.5 + 1 of the constant and normal loads: 1.5 at phi = 0, 0.5 at 0.5.
double LoadPhaseFactor(double intensityPhase);

// Rebuilds the loads of nodes 1..NumberOfAllNodes of `model` from scratch:
//  - all loads 0; with superimposeLoadsInFile the Last file's loads (read without a console: a missing or
//    unusable file leaves them 0);
//  - None: all loads 0;
//  - FromFile: the Last file's loads (when a path is given) times a * cos(2 pi phi), then the image fields;
//  - ConstantZ: c = a * LoadPhaseFactor(phi), negated when inverted, added to every node's z load on top of
//    what the file gave, then the image fields;
//  - Normal: NormalLoadValue = pressureFactor * a * 0.1 * LoadPhaseFactor(phi) (negated when inverted),
//    every node's load += nodeNormals[node] * NormalLoadValue, then the image fields.
// The image fields multiply all three components of each node's load by the Cp value and then by the mask
// value at the node's x, y, each when its check box is on. Returns NormalLoadValue of a Normal assembly and
// `previousNormalLoadValue` otherwise.
double AssembleNodalLoads(OrvaneDynamicModel& model, const LoadingSettings& settings, const LoadImageFields& fields,
                          const NodeNormalArray& nodeNormals, double previousNormalLoadValue);

}  // namespace orvane
