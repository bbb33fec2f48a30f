/*
 * Answers whether the model has unsaved changes by comparing its present content with a stored
 * baseline. Marking moves the baseline; the outermost demo scope moves it too when it ends, unless
 * unsaved changes preceded it.
 */
#include "app/model_changes.h"

#include <utility>

namespace orvane {

ModelChangeTracker::ModelChangeTracker(const OrvaneDynamicModel& model)
    : model_(model), baseline_(StoredModelContent::Of(model)) {}

void ModelChangeTracker::MarkUnchanged() {
    baseline_ = StoredModelContent::Of(model_);
    // Inside a demo scope this also makes the scope's end take a new baseline, covering what the
    // demo does after a load.
    changed_before_demo_ = false;
    if (!InDemoStep()) ++user_marks_;
}

void ModelChangeTracker::MarkSaved(StoredModelContent::Kept kept) {
    baseline_.Take(StoredModelContent::Of(model_), kept);
    if (!InDemoStep()) ++user_marks_;
}

bool ModelChangeTracker::HasUnsavedChanges() const { return StoredModelContent::Of(model_) != baseline_; }

void ModelChangeTracker::SetDemoWorkHooks(std::function<void()> began, std::function<void()> ended) {
    demo_work_began_ = std::move(began);
    demo_work_ended_ = std::move(ended);
}

ModelChangeTracker::DemoStepScope::DemoStepScope(ModelChangeTracker& tracker) : tracker_(tracker) {
    // The hook runs at depth 0, so InDemoStep is still false inside it.
    if (tracker_.demo_depth_ == 0 && tracker_.demo_work_began_) tracker_.demo_work_began_();
    if (tracker_.demo_depth_++ == 0) tracker_.changed_before_demo_ = tracker_.HasUnsavedChanges();
}

ModelChangeTracker::DemoStepScope::~DemoStepScope() {
    if (--tracker_.demo_depth_ != 0) return;
    // The demo's own changes to a model without unsaved changes do not count.
    if (!tracker_.changed_before_demo_) tracker_.baseline_ = StoredModelContent::Of(tracker_.model_);
    if (tracker_.demo_work_ended_) tracker_.demo_work_ended_();
}

}  // namespace orvane
