#pragma once
// What the model files keep of a model, in a form that compares cheaply: it tells whether a model changed
// since it was last loaded or saved.
//
// Kept: the eight counts; per node its key, position and three freedom flags; per link its end nodes, L0, q
// and EA; per T-element its reference nodes and weights; per triangle its corners, each up to its count
// (clamped to the record's capacity).  Not kept, since no model file holds them: the name, the selection
// flags, nodal loads and residuals, EPS, MaxOuterIterations and the imported mesh.  Real values are compared
// by their bits, so a value that is not a number equals itself.

#include <cstdint>
#include <vector>

#include "model/orvane_dynamic_model.h"

namespace orvane {

class StoredModelContent {
  public:
    // No content: equal only to another value made this way.
    StoredModelContent() = default;
    // The content of `model` as it is now; a copy, independent of the model afterwards.
    static StoredModelContent Of(const OrvaneDynamicModel& model);

    bool operator==(const StoredModelContent& other) const { return values_ == other.values_; }
    bool operator!=(const StoredModelContent& other) const { return !(*this == other); }

  private:
    std::vector<std::uint64_t> values_;
};

}  // namespace orvane
