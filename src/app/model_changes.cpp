#include "app/model_changes.h"

namespace orvane {

ModelChangeTracker::ModelChangeTracker(const OrvaneDynamicModel& model)
    : model_(model), baseline_(StoredModelContent::Of(model)) {}

void ModelChangeTracker::MarkUnchanged() {
    baseline_ = StoredModelContent::Of(model_);
    demos_ = InDemoStep();
}

bool ModelChangeTracker::HasUnsavedChanges() const {
    return !demos_ && StoredModelContent::Of(model_) != baseline_;
}

ModelChangeTracker::DemoStepScope::DemoStepScope(ModelChangeTracker& tracker)
    : tracker_(tracker), changed_before_(tracker.HasUnsavedChanges()) {
    ++tracker_.demo_depth_;
}

ModelChangeTracker::DemoStepScope::~DemoStepScope() {
    --tracker_.demo_depth_;
    // The step's own changes to a model it did not load do not count either.
    if (!changed_before_ && !tracker_.demos_) tracker_.baseline_ = StoredModelContent::Of(tracker_.model_);
}

}  // namespace orvane
