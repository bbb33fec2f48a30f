#include "model/stored_model_content.h"

#include "model/model_file_common.h"

namespace orvane {

StoredModelContent StoredModelContent::Of(const OrvaneDynamicModel& model) {
    NativeModelText text = NativeModelTextParts(model);
    StoredModelContent content;
    content.allButTriangles_ = std::move(text.allButTriangles);
    content.triangles_ = std::move(text.triangles);
    return content;
}

void StoredModelContent::Take(const StoredModelContent& other, Kept kept) {
    if (kept != Kept::Triangles) allButTriangles_ = other.allButTriangles_;
    if (kept != Kept::AllButTriangles) triangles_ = other.triangles_;
}

}  // namespace orvane
