#pragma once
// Whether the model the main window shows (CurrentModel) holds changes the user has not saved.
//
// The tracker keeps what the model files hold of the model as it was last loaded, saved or cleared by a
// window (StoredModelContent) and compares the model with it, so no change can slip past, whatever tool made
// it (form-finding, scaling, a node drag, a script's result).  The places that load, save or clear through a
// window call MarkUnchanged; the command language and scripts never do, so a tool that reloads its own
// snapshot through "LoadModel" leaves the comparison with the user's model.
//
// The demo's models: while a demo step runs (DemoStepScope), a model the step loads or clears becomes the
// demo's, and changes to the demo's model never count, until a window loads or saves a model again.  A step
// that changes a model of the user's without loading one leaves it as changed as it was before the step.

#include "model/stored_model_content.h"

namespace orvane {

class ModelChangeTracker {
  public:
    // Follows `model` (which outlives the tracker); its content now counts as unchanged.
    explicit ModelChangeTracker(const OrvaneDynamicModel& model);

    // The model as it is now counts as unchanged: it was just loaded, saved or cleared.  Inside a demo step
    // it becomes the demo's model; otherwise it is the user's.
    void MarkUnchanged();
    // True when the model is the user's and differs from what it was when last marked unchanged.
    bool HasUnsavedChanges() const;
    // True while a demo step runs.
    bool InDemoStep() const { return demo_depth_ > 0; }

    // Marks the run of one demo step (nestable).
    class DemoStepScope {
      public:
        explicit DemoStepScope(ModelChangeTracker& tracker);
        ~DemoStepScope();
        DemoStepScope(const DemoStepScope&) = delete;
        DemoStepScope& operator=(const DemoStepScope&) = delete;

      private:
        ModelChangeTracker& tracker_;
        bool changed_before_;
    };

  private:
    const OrvaneDynamicModel& model_;
    StoredModelContent baseline_;
    bool demos_ = false;
    int demo_depth_ = 0;
};

}  // namespace orvane
