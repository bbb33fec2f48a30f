#pragma once
// What the model files keep of a model, in a form that compares cheaply: it tells whether a model changed
// since it was last loaded or saved.
//
// The content is the text a native model file written now would hold (NativeModelTextParts), but for its
// name line: the eight counts; per node its key, position and three freedom flags; per link its end nodes'
// keys, L0, q and EA; per T-element its reference nodes' keys and its ratio; per triangle its corners' keys,
// each with the decimals the file writes.  So a change that no file would show (a node moved by a
// millionth, a value multiplied by 1) is none, and nothing the files leave out counts: the name, the
// selection flags, nodal loads and residuals, EPS, MaxOuterIterations and the imported mesh.
//
// Two parts can be taken over one by one, as a file that keeps only one of them (EIN: all but the
// triangles; DRE: the triangles) saves only that part.

#include <string>

#include "model/orvane_dynamic_model.h"

namespace orvane {

class StoredModelContent {
  public:
    // What a file of each kind keeps of a model.
    enum class Kept {
        Everything,       // the native model file
        AllButTriangles,  // the EIN file
        Triangles,        // the DRE file
    };

    // No content: equal only to another value made this way.
    StoredModelContent() = default;
    // The content of `model` as it is now; a copy, independent of the model afterwards.
    static StoredModelContent Of(const OrvaneDynamicModel& model);

    // This content with the part `kept` taken from `other` (what a file keeping that part holds after a
    // save).
    void Take(const StoredModelContent& other, Kept kept);

    bool operator==(const StoredModelContent& other) const {
        return allButTriangles_ == other.allButTriangles_ && triangles_ == other.triangles_;
    }
    bool operator!=(const StoredModelContent& other) const { return !(*this == other); }

  private:
    std::string allButTriangles_;
    std::string triangles_;
};

}  // namespace orvane
