#pragma once
// Whether the model the main window shows (CurrentModel) holds changes the user has not saved.
//
// The tracker keeps what the model files hold of the model as it was last loaded, saved or cleared by a
// window (StoredModelContent) and compares the model with it, so no change can slip past, whatever tool made
// it (form-finding, scaling, a node drag, a command, a script's result).  The places that load, save or clear
// through a window call MarkUnchanged (MarkSaved for a file that keeps only part of the model); the command
// language and scripts never do, so a tool that reloads its own snapshot through "LoadModel" leaves the
// comparison with the user's model.
//
// The demo's own work: a demo step, and an animation a step started, run in a DemoStepScope.  What they
// change of a model that had no unsaved changes never counts (whatever model they load or clear becomes the
// unchanged one); what the user changes afterwards counts, on the demo's models as on any other.  Work of the
// demo on a model the user had changed leaves it counted as changed.  Whether an animation's frame is the
// demo's work is the window's to say (it watches what the user sets between two pieces of the demo's work,
// through the hooks below).

#include <functional>

#include "model/stored_model_content.h"

namespace orvane {

class ModelChangeTracker {
  public:
    // Follows `model` (which outlives the tracker); its content now counts as unchanged.
    explicit ModelChangeTracker(const OrvaneDynamicModel& model);

    // The model as it is now counts as unchanged: it was just loaded, saved or cleared.
    void MarkUnchanged();
    // The model was just saved into a file that keeps `kept` of it: what the file keeps counts as unchanged;
    // the model still counts as changed where it differs in what the file leaves out.
    void MarkSaved(StoredModelContent::Kept kept);
    // True when the model differs from what it was when last marked unchanged.
    bool HasUnsavedChanges() const;
    // True while the demo's own work runs.
    bool InDemoStep() const { return demo_depth_ > 0; }
    // How many times the model was marked loaded, saved or cleared outside the demo's work: a change of it
    // says the model shown is now one the user chose or saved.
    int UserMarks() const { return user_marks_; }
    // `began` runs just before each piece of the demo's own work (the outermost DemoStepScope) begins,
    // `ended` just after it ended; either may be empty.  Whatever changed between an `ended` and the next
    // `began` was not the demo's doing.
    void SetDemoWorkHooks(std::function<void()> began, std::function<void()> ended);

    // Marks the run of one demo step, or one frame of an animation the demo started (nestable).
    class DemoStepScope {
      public:
        explicit DemoStepScope(ModelChangeTracker& tracker);
        ~DemoStepScope();
        DemoStepScope(const DemoStepScope&) = delete;
        DemoStepScope& operator=(const DemoStepScope&) = delete;

      private:
        ModelChangeTracker& tracker_;
    };

  private:
    const OrvaneDynamicModel& model_;
    StoredModelContent baseline_;
    int demo_depth_ = 0;
    int user_marks_ = 0;
    std::function<void()> demo_work_began_, demo_work_ended_;
    // Whether the model held unsaved changes when the outermost demo scope began (or when a demo step last
    // loaded or cleared one).
    bool changed_before_demo_ = false;
};

}  // namespace orvane
