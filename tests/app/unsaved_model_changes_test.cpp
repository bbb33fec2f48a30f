// A model the user changed since it was last loaded or saved is not thrown away by a window action without a
// question: "Save" saves as the "Save" button does and goes on, "Don't save" goes on, "Cancel" (or a save
// that is cancelled or fails) keeps the model and the window.  Nothing is asked of an unchanged model, of one
// just loaded or saved, nor for what the demo's own steps and animations change; the user's changes to the
// demo's models ask as any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "../converter/file_size_limit.h"
#include "app/demo_steps.h"
#include "app/form1.h"
#include "app/gui_state_commands.h"
#include "app/other_forms.h"
#include "model/globals.h"
#include "model/stored_model_content.h"
#include "shell_fixture.h"
#include "support/egl_test_surface.h"
#include "support/model_file_text.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQuestion = "The model has changes that are not saved. Save them first?";

using testing::ModelFileTextWithoutName;

// The main window and its windows as the program builds them, the guided tour included, on a copy of the
// application folder.
struct UnsavedChanges : ScratchApplicationFolder, ShellFixture {
    UnsavedChanges() : ShellFixture(Path(), kWithGuidedTour), demo(*DemoControllerForm) {
        form().ApplicationFolder = Path() + "/";
        CurrentModel.Clear();
        ReferenceModel.Clear();
        form().ModelChanges.MarkUnchanged();
    }
    TForm1& w() { return form(); }
    std::string File(const std::string& relative) const { return Path() + "/" + relative; }
    // Queues the answer of the next file dialog: a path and the filter chosen at close.
    void Choose(const std::string& path, int filter) {
        services.file_replies.push_back(path);
        services.filter_replies.push_back(filter);
    }
    // The "Arch" project from the library, as the user loads it (nothing to ask: the model is unchanged or
    // the demo's), with the demo controller closed.
    void LoadArch() {
        if (demo.Visible()) demo.Close();
        w().LibraryModels.TeEffectSpeedButton7.ClickByUser();
        ASSERT_GT(CurrentModel.NumberOfTriangles, 1);
    }
    // The "Arch" project changed as tools change it: a node dragged up, a triangle gone.
    void LoadAndChange() {
        LoadArch();
        CurrentModel.NodePositionZ[1] += 0.5;
        CurrentModel.DeleteTriangle(1);
        changed = StoredModelContent::Of(CurrentModel);
        changed_model = std::make_unique<OrvaneDynamicModel>(CurrentModel);
    }
    bool ModelAsChanged() const { return StoredModelContent::Of(CurrentModel) == changed; }
    void ForgetDialogs() {
        services.save_changes_questions.clear();
        services.message_boxes.clear();
        services.file_replies.clear();
        services.filter_replies.clear();
    }

    TDemoControllerForm& demo;
    StoredModelContent changed;
    std::unique_ptr<OrvaneDynamicModel> changed_model;
    bool closed = false;  // what the main window's CloseQuery answered
};

// A window action that throws the model away: the file its own open dialog chooses (none: no such dialog),
// the user's action, and whether it went on.  By default it went on when the model is no longer the changed
// one.
struct WindowAction {
    const char* name;
    const char* opens;  // relative to the application folder
    int filter;         // chosen in the open dialog
    std::function<void(UnsavedChanges&)> act;
    std::function<bool(UnsavedChanges&)> went_on = [](UnsavedChanges& f) { return !f.ModelAsChanged(); };
    // What else "Cancel" keeps, beside the model.
    std::function<void(UnsavedChanges&)> kept = [](UnsavedChanges&) {};
};

std::vector<WindowAction> WindowActions() {
    const auto demo_shown = [](UnsavedChanges& f) { return f.demo.Visible(); };
    const auto demo_not_started = [](UnsavedChanges& f) {
        EXPECT_EQ(f.demo.DemoStepCounter, 0);
        EXPECT_TRUE(f.w().TopPanel.Visible());
        EXPECT_FALSE(f.w().TopPanel.DemoControllerFormTeSpeedButton.Down());
        EXPECT_EQ(f.w().TopPanel.DemoControllerFormTeSpeedButton.Hint(), "Show demo controller");
    };
    return {
        {"closing the main window", nullptr, 0, [](UnsavedChanges& f) { f.closed = f.w().CloseQuery(); },
         [](UnsavedChanges& f) { return f.closed; }},
        {"\"Demo controller\"", nullptr, 0,
         [](UnsavedChanges& f) { f.w().TopPanel.DemoControllerFormTeSpeedButton.ClickByUser(); }, demo_shown,
         demo_not_started},
        {"\"Demo\"", nullptr, 0, [](UnsavedChanges& f) { f.w().TopPanel.DemoControllerButton.ClickByUser(); },
         demo_shown, demo_not_started},
        {"\"Clear\"", nullptr, 0, [](UnsavedChanges& f) { f.w().TopPanel.TeClearButton.ClickByUser(); }},
        {"\"Load...\" a native model", "Projects/Demo/Ex1.ovm", 2,
         [](UnsavedChanges& f) { f.w().TopPanel.Load1.Click(); }},
        {"\"Load...\" an EIN file", "MiniBug.ein", 3,
         [](UnsavedChanges& f) { f.w().TopPanel.Load1.Click(); }},
        {"\"Load...\" a DRE file", "Projects/Arch/Putz.dre", 4,
         [](UnsavedChanges& f) { f.w().TopPanel.Load1.Click(); }},
        {"\"Load Orvane model...\"", "Projects/Demo/Ex1.ovm", 2,
         [](UnsavedChanges& f) { f.w().TopPanel.LoadOrvanemodel1.Click(); }},
        {"\"Load Ein...\"", "MiniBug.ein", 3, [](UnsavedChanges& f) { f.w().TopPanel.LoadEin1.Click(); }},
        {"\"Import Dre...\"", "Projects/Arch/Putz.dre", 4,
         [](UnsavedChanges& f) { f.w().TopPanel.ImportDre1.Click(); }},
        {"library \"Saddle\"", nullptr, 0,
         [](UnsavedChanges& f) { f.w().LibraryModels.TeEffectSpeedButton3.ClickByUser(); }},
        {"library \"Expressive\"", nullptr, 0,
         [](UnsavedChanges& f) { f.w().LibraryModels.TeEffectSpeedButton4.ClickByUser(); }},
        {"library \"Radial\"", nullptr, 0,
         [](UnsavedChanges& f) { f.w().LibraryModels.TeEffectSpeedButton5.ClickByUser(); }},
        {"library \"Arch\"", nullptr, 0,
         [](UnsavedChanges& f) { f.w().LibraryModels.TeEffectSpeedButton7.ClickByUser(); }},
        {"\"Argv\" with a model file", nullptr, 0,
         [](UnsavedChanges& f) {
             f.app.arguments = {f.File("Sample.ovm")};
             f.w().TopPanel.LoadModelFromArgumentFileButton.ClickByUser();
         }},
        {"\"Argv\" without arguments (the tour)", nullptr, 0,
         [](UnsavedChanges& f) {
             f.app.arguments.clear();
             f.w().TopPanel.LoadModelFromArgumentFileButton.ClickByUser();
         },
         demo_shown},
        {"debug \"MiniBug\"", nullptr, 0, [](UnsavedChanges& f) { f.w().Debug.TeButton27.ClickByUser(); }},
        {"\"TFM Mesh\"", nullptr, 0,
         [](UnsavedChanges& f) { f.w().ModifyLinkAttributes.TeButton20.ClickByUser(); }},
    };
}

// Loads and changes the "Arch" project, then runs `a` with the question answered `answer` and the save dialog
// (when one opens) answered with `save_path`.
void RunOnAChangedModel(UnsavedChanges& f, const WindowAction& a, SaveChangesAnswer answer,
                        const std::string& save_path = "") {
    f.LoadAndChange();
    f.ForgetDialogs();
    if (a.opens) f.Choose(f.File(a.opens), a.filter);
    if (!save_path.empty()) f.Choose(save_path, 2);
    f.services.save_changes_replies = {answer};
    a.act(f);
    ASSERT_EQ(f.services.save_changes_questions.size(), 1u);
    EXPECT_EQ(f.services.save_changes_questions[0], kQuestion);
}

// What stays when the action does not go on: the model as changed (still counted as changed, so the next
// action asks again), the window, and the demo not started.
void ExpectKept(UnsavedChanges& f, const WindowAction& a) {
    EXPECT_FALSE(a.went_on(f));
    EXPECT_TRUE(f.ModelAsChanged());
    EXPECT_TRUE(f.w().ModelChanges.HasUnsavedChanges());
    EXPECT_FALSE(f.demo.Visible());
    a.kept(f);
}

TEST(UnsavedModelChanges, EachWindowActionThatDiscardsAChangedModelAsksAndCancelKeepsIt) {
    UnsavedChanges f;
    for (const WindowAction& a : WindowActions()) {
        SCOPED_TRACE(a.name);
        RunOnAChangedModel(f, a, SaveChangesAnswer::Cancel);
        ExpectKept(f, a);
    }
}

TEST(UnsavedModelChanges, DontSaveGoesOnAndSaveWritesTheChangedModelFirst) {
    UnsavedChanges f;
    const std::string reference = fs::absolute("reference.ovm").string();
    int n = 0;
    for (const WindowAction& a : WindowActions()) {
        SCOPED_TRACE(a.name);
        RunOnAChangedModel(f, a, SaveChangesAnswer::DontSave);
        EXPECT_TRUE(a.went_on(f)) << "after \"Don't save\"";
        EXPECT_TRUE(f.services.message_boxes.empty());

        const std::string saved = fs::absolute("saved_" + std::to_string(++n) + ".ovm").string();
        RunOnAChangedModel(f, a, SaveChangesAnswer::Save, saved);
        ASSERT_TRUE(f.changed_model->SaveToFile(reference, 1, nullptr));
        ASSERT_TRUE(fs::is_regular_file(saved));
        EXPECT_EQ(ModelFileTextWithoutName(saved), ModelFileTextWithoutName(reference))
            << "the changed model";
        EXPECT_TRUE(a.went_on(f)) << "after \"Save\"";
        EXPECT_TRUE(f.services.message_boxes.empty());
    }
}

// "Save" whose save fails (a folder that does not exist; a disk that is full) or whose dialog is cancelled:
// the failure is shown, and the model and the window stay.
TEST(UnsavedModelChanges, ASaveThatFailsOrIsCancelledKeepsEverything) {
    UnsavedChanges f;
    for (const WindowAction& a : WindowActions()) {
        SCOPED_TRACE(a.name);
        RunOnAChangedModel(f, a, SaveChangesAnswer::Save, fs::absolute("no_such_folder/model.ovm").string());
        ExpectKept(f, a);
        EXPECT_EQ(f.services.message_boxes.size(), 1u) << "the failure, in a box";
        {
            // A write cut short as a full disk cuts it (the program ignores the file-size signal).
            vodrel::FileSizeLimit limit(16, vodrel::FileSizeLimit::kAsTheProgramLeftIt);
            RunOnAChangedModel(f, a, SaveChangesAnswer::Save, fs::absolute("full_disk.ovm").string());
        }
        ExpectKept(f, a);
        EXPECT_EQ(f.services.message_boxes.size(), 1u) << "the failure, in a box";
        EXPECT_FALSE(fs::exists("full_disk.ovm"));

        RunOnAChangedModel(f, a, SaveChangesAnswer::Save);  // the save dialog cancelled
        ExpectKept(f, a);
        EXPECT_TRUE(f.services.message_boxes.empty());
    }
}

// Nothing is asked of a model that was not changed, was just loaded or was just saved (with "Save", "OVM"),
// nor when it was changed back to what it was.
TEST(UnsavedModelChanges, NothingIsAskedOfAnUnchangedJustLoadedOrJustSavedModel) {
    UnsavedChanges f;
    struct Case {
        const char* what;
        std::function<void()> make;  // brings the model into the state named
    };
    const Case cases[] = {
        {"just loaded", [] {}},
        {"changed back",
         [&] {
             CurrentModel.NodePositionZ[1] += 0.5;
             CurrentModel.NodePositionZ[1] -= 0.5;
         }},
        {"selected, not changed", [&] { f.w().SelectAllLinksButtonClick(); }},
        {"saved with \"Save\"",
         [&] {
             CurrentModel.NodePositionZ[1] += 0.5;
             f.Choose(fs::absolute("saved.ein").string(), 3);
             f.w().TopPanel.TeSaveButton.ClickByUser();
         }},
        {"saved with \"OVM\"",
         [&] {
             CurrentModel.NodePositionZ[1] += 0.5;
             f.w().TopPanel.Button4.ClickByUser();
         }},
        {"cleared", [&] { f.w().TopPanel.TeClearButton.ClickByUser(); }},
    };
    for (const Case& c : cases) {
        for (const WindowAction& a : WindowActions()) {
            SCOPED_TRACE(std::string(c.what) + ", then " + a.name);
            f.LoadArch();
            c.make();
            f.ForgetDialogs();
            if (a.opens) f.Choose(f.File(a.opens), a.filter);
            a.act(f);
            EXPECT_TRUE(f.services.save_changes_questions.empty());
            if (std::string(a.name) != "\"Load...\" a DRE file" &&
                std::string(a.name) != "\"Import Dre...\"") {
                EXPECT_TRUE(a.went_on(f) || !f.ModelAsChanged());
            }
        }
    }
}

// Changes made with the window's tools count: form-finding, the force-density slider, a node moved.
TEST(UnsavedModelChanges, ChangesMadeByToolsCount) {
    UnsavedChanges f;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"form-finding", [&] { f.w().Basicequilibriumformfinding1Click(); }},
        {"scaled force densities",
         [&] {
             f.w().SelectAllLinksButtonClick();
             f.w().ModifyLinkAttributes.DemoScaleForceDensitiesTrackBar.SetPosition(50);
         }},
        {"a node moved", [&] { CurrentModel.NodePositionX[2] += 1e-3; }},
        {"a link's stiffness", [&] { CurrentModel.LinkStiffness[1] += 1; }},
        {"a node freed", [&] { CurrentModel.NodeFreeZ[1] = 1 - CurrentModel.NodeFreeZ[1]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.LoadArch();
        EXPECT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
        c.change();
        EXPECT_TRUE(f.w().ModelChanges.HasUnsavedChanges());
    }
}

// The window with a view drawing into an off-screen surface, so the frame loop runs the view's animations
// (the demo's node translations with their form-finding) as on screen.
struct UnsavedChangesWithView : UnsavedChanges {
    UnsavedChangesWithView() : surface(w().OglPanel1) {
        EXPECT_NE(surface.context, nullptr) << surface.error;
        w().OglPanel1.SetWidth(160);
        w().OglPanel1.SetHeight(120);
        w().OglPanel1.AttachSurface(&surface);
    }
    // Frames until the view's animations have reached their targets; the number drawn.  After `frames`
    // frames one more frame with "Skip" ticked takes them to their targets, as the demo's "Skip" does.
    int RunAnimations(int frames) {
        int drawn = 0;
        for (; drawn < frames && demo.IsViewAnimationRunning(); ++drawn) w().RenderAndPresentFrame();
        if (demo.IsViewAnimationRunning()) {
            demo.FastModeCheckBox.SetChecked(true);
            w().RenderAndPresentFrame();
            demo.FastModeCheckBox.SetChecked(false);
            ++drawn;
        }
        return drawn;
    }
    void DrawFrames(int frames) {
        for (int k = 0; k < frames; ++k) w().RenderAndPresentFrame();
    }
    testing::EglTestSurface surface;
};

// The tour's steps and the animations they start never make a model count as changed: over every step of
// the tour (autorun, the demo bar moved on its steps), with every animation run frame by frame to its end,
// the model never counts as changed and nothing is asked.
TEST(UnsavedModelChanges, TheDemoTourAndItsAnimationsNeverCount) {
    UnsavedChangesWithView f;
    f.w().ShowForm();  // started without arguments: demo mode, the tour at step 1
    ASSERT_TRUE(f.demo.Visible());
    f.demo.StartAutorunButton.ClickByUser();
    std::set<int> steps_run;
    int frames = 0;
    for (int tick = 0; tick < 400 && (steps_run.empty() || f.demo.DemoStepCounter != 1); ++tick) {
        steps_run.insert(f.demo.DemoStepCounter);
        frames += f.RunAnimations(12);
        ASSERT_FALSE(f.demo.IsViewAnimationRunning()) << "step " << f.demo.DemoStepCounter;
        EXPECT_FALSE(f.w().ModelChanges.HasUnsavedChanges()) << "after step " << f.demo.DemoStepCounter;
        if (f.demo.DemoStepCounter == 111) {
            f.demo.DemoTrackBar.SetPosition(f.demo.DemoTrackBar.Max());
            EXPECT_FALSE(f.w().ModelChanges.HasUnsavedChanges()) << "the demo bar on step 111";
        }
        f.demo.AutoRunTimer.Tick();
    }
    EXPECT_EQ(f.demo.DemoStepCounter, 1) << "the tour ran to its end and started again";
    EXPECT_GT(steps_run.size(), 100u);
    EXPECT_GT(frames, 100) << "the tour's animations ran frame by frame";
    EXPECT_TRUE(f.w().CloseQuery());
    EXPECT_TRUE(f.services.save_changes_questions.empty());
}

// What the user changes on a model the demo loaded counts, as on any other model: closing asks, after the
// default start (the tour at its first step) and after the tour ran to a step that loads a model.
TEST(UnsavedModelChanges, TheUsersChangesToTheDemosModelAsk) {
    const struct {
        const char* what;
        std::function<void(UnsavedChangesWithView&)> change;
    } changes[] = {
        {"form-finding", [](UnsavedChangesWithView& f) { f.w().Basicequilibriumformfinding1Click(); }},
        {"force densities scaled",
         [](UnsavedChangesWithView& f) {
             f.w().SelectAllLinksButtonClick();
             f.w().ModifyLinkAttributes.ScaleFactorForceDensitiesEdit.SetText("2");
             f.w().ScaleForceDensitiesButtonClick();
         }},
        {"a node moved as a drag moves it",
         [](UnsavedChangesWithView&) { CurrentModel.NodePositionZ[CurrentModel.NumberOfAllNodes] += 1.0; }},
        {"the node translation started by the user",
         [](UnsavedChangesWithView& f) {
             TasksMiscSection& m = f.w().TasksMisc;
             const int n = CurrentModel.NumberOfAllNodes;
             m.AnimateToTranslateNodePositionIndexEdit.SetText(std::to_string(n));
             m.AnimateToTranslateNodePositionXEdit.SetText(
                 std::to_string(int(CurrentModel.NodePositionX[n] * 10)));
             m.AnimateToTranslateNodePositionYEdit.SetText(
                 std::to_string(int(CurrentModel.NodePositionY[n] * 10)));
             m.AnimateToTranslateNodePositionZEdit.SetText(
                 std::to_string(int(CurrentModel.NodePositionZ[n] * 10) + 20));
             m.AnimateToTranslateNodePositionCheckBox.ClickByUser();
             f.RunAnimations(12);
         }},
        {"a script the user ran",
         [](UnsavedChangesWithView& f) {
             // The exchange files lie in the current folder: the scratch folder for this run.
             const fs::path home = fs::current_path();
             fs::current_path(f.Path());
             ScriptingSection& s = f.w().Scripting;
             s.LocalScriptMemo.Lines().Clear();
             for (const char* line : {"var m = new Model();", "m.LoadFromFile('ScriptInputModel.ein');",
                                      "m.Translate(0, 0, 1);", "m.SaveToFile('ScriptOutputModel.ein');"})
                 s.LocalScriptMemo.Lines().Add(line);
             s.ScriptPlaySpeedButton.ClickByUser();
             fs::current_path(home);
         }},
        {"a command the user ran",
         [](UnsavedChangesWithView& f) {
             const int n = CurrentModel.NumberOfAllNodes;
             SetGuiStateCommandIntVector(f.w(), "AnimateToTranslateNodePositionZ", CurrentModel.NodeKey[n],
                                         int(CurrentModel.NodePositionZ[n] * 10) + 20, 0);
             f.RunAnimations(12);
         }},
    };
    for (const int step : {1, 30}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(c.what) + ", the tour at step " + std::to_string(step));
            UnsavedChangesWithView f;
            f.w().ShowForm();  // demo mode
            ASSERT_TRUE(f.demo.Visible());
            while (f.demo.DemoStepCounter < step) {
                f.RunAnimations(12);
                f.demo.NextButton.ClickByUser();
            }
            f.RunAnimations(12);
            f.demo.Close();
            ASSERT_GT(CurrentModel.NumberOfAllNodes, 0);
            ASSERT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
            c.change(f);
            EXPECT_TRUE(f.w().ModelChanges.HasUnsavedChanges());
            f.services.save_changes_replies = {SaveChangesAnswer::Cancel};
            EXPECT_FALSE(f.w().CloseQuery());
            EXPECT_EQ(f.services.save_changes_questions.size(), 1u);
        }
    }
}

// The tour from step `from` on to step `step`, each step's view animations run to their ends but those of
// `step`, which run `frames` frames; then the demo controller closed, as the user closes it to work on.
void TourTo(UnsavedChangesWithView& f, int from, int step, int frames) {
    f.w().ShowForm();  // demo mode, the tour at step 1
    ASSERT_TRUE(f.demo.Visible());
    f.RunAnimations(12);
    f.demo.DemoStepCounter = from - 1;
    while (f.demo.DemoStepCounter < step) {
        f.RunAnimations(12);
        f.demo.NextButton.ClickByUser();
    }
    ASSERT_EQ(f.demo.DemoStepCounter, step);
    f.DrawFrames(frames);
    f.demo.Close();
}

// The value an edit holds, written as the user may write it: the same number in another text.
void SameValueOtherText(Edit& edit) { edit.SetText(edit.Text() + ",0"); }
void NewValue(Edit& edit, int by) { edit.SetText(std::to_string(std::stoi(edit.Text()) + by)); }

// A value the user sets on an animation the tour started, outside any step of the tour: a new value makes the
// animation the user's, so what its frames change from then on counts (and the node goes to the user's
// target); the value it already held, whatever its text, is no new target: the frames are the tour's, the
// model ends where the tour takes it, and nothing is asked.  Swept over every field of every animation that
// changes the model (the node translation of step 92, the load intensity of step 152, the mask position of
// step 160 with its wind load read through the Cp picture and the intensity mask), and over the model itself:
// once the user saved it or loaded another, what the tour's animation does to it counts.
TEST(UnsavedModelChanges, AValueTheUserSetsOnATourAnimationCounts) {
    struct Setting {
        const char* what;
        int from, step;  // the tour from `from` to `step`, which starts the animation
        std::function<void(UnsavedChangesWithView&)> set;
        bool counts;
    };
    const auto misc = [](UnsavedChangesWithView& f) -> TasksMiscSection& { return f.w().TasksMisc; };
    const auto loading = [](UnsavedChangesWithView& f) -> LoadingSection& { return f.w().Loading; };
    const auto picture = [](const char* file, Image& (*of)(UnsavedChangesWithView&)) {
        return [file, of](UnsavedChangesWithView& f) {
            f.Choose(f.File(std::string("Library/Images/") + file), 1);
            of(f).Click();
        };
    };
    Image& (*cp)(UnsavedChangesWithView&) = [](UnsavedChangesWithView& f) -> Image& {
        return f.w().Loading.CpDistributionImage;
    };
    Image& (*mask)(UnsavedChangesWithView&) = [](UnsavedChangesWithView& f) -> Image& {
        return f.w().Loading.IntensityMaskImage;
    };
    const Setting settings[] = {
        // Step 92 drags corner 4 (X, Y, Z).
        {"another node", 90, 92,
         [&](UnsavedChangesWithView& f) {
             misc(f).AnimateToTranslateNodePositionIndexEdit.SetText(
                 std::to_string(CurrentModel.FindNodeIndex(99000006)));
         },
         true},
        {"a new X target", 90, 92,
         [&](auto& f) { NewValue(misc(f).AnimateToTranslateNodePositionXEdit, 15); }, true},
        {"a new Y target", 90, 92,
         [&](auto& f) { NewValue(misc(f).AnimateToTranslateNodePositionYEdit, -15); }, true},
        {"a new Z target", 90, 92,
         [&](auto& f) { NewValue(misc(f).AnimateToTranslateNodePositionZEdit, 20); }, true},
        {"the model, saved", 90, 92,
         [&](auto& f) {
             f.Choose(f.File("saved.ovm"), 2);
             f.w().TopPanel.TeSaveButton.ClickByUser();
             ASSERT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
         },
         true},
        {"another model, loaded", 90, 92,
         [&](auto& f) {
             f.w().LibraryModels.TeEffectSpeedButton7.ClickByUser();  // "Arch"
             ASSERT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
         },
         true},
        {"the node it moves", 90, 92,
         [&](auto& f) { SameValueOtherText(misc(f).AnimateToTranslateNodePositionIndexEdit); }, false},
        {"the X target it has", 90, 92,
         [&](auto& f) { SameValueOtherText(misc(f).AnimateToTranslateNodePositionXEdit); }, false},
        {"the Y target it has", 90, 92,
         [&](auto& f) { SameValueOtherText(misc(f).AnimateToTranslateNodePositionYEdit); }, false},
        {"the Z target it has", 90, 92,
         [&](auto& f) { SameValueOtherText(misc(f).AnimateToTranslateNodePositionZEdit); }, false},
        // Step 152 varies the intensity of a uniform snow load.
        {"a new global intensity", 151, 152,
         [&](auto& f) { loading(f).GlobalLoadIntensityTrackBar.SetPosition(40); }, true},
        {"loads not inverted", 151, 152, [&](auto& f) { loading(f).InvertLoadsCheckBox.ClickByUser(); },
         true},
        {"a normal load", 151, 152, [&](auto& f) { loading(f).NormalLoadRadioButton.SetChecked(true); },
         true},
        // Step 160 moves the intensity mask over a wind load read from the Cp picture.
        {"a new Cp origin x", 160, 160, [&](auto& f) { NewValue(loading(f).CpDistributionOriginXEdit, 3); },
         true},
        {"a new Cp origin y", 160, 160, [&](auto& f) { NewValue(loading(f).CpDistributionOriginYEdit, -3); },
         true},
        {"a new Cp width", 160, 160, [&](auto& f) { NewValue(loading(f).CpDistributionRealWidthEdit, 5); },
         true},
        {"a new Cp height", 160, 160, [&](auto& f) { NewValue(loading(f).CpDistributionRealHeightEdit, -5); },
         true},
        {"the Cp array", 160, 160, [&](auto& f) { loading(f).UseArrayForCpCheckBox.ClickByUser(); }, true},
        {"a new Cp picture", 160, 160, picture("Grid.bmp", cp), true},
        {"a new Cp width, then the tour's next step before any frame", 160, 160,
         [&](auto& f) {
             NewValue(loading(f).CpDistributionRealWidthEdit, 5);
             f.demo.NextButtonClick();  // as the autorun presses it
             ASSERT_EQ(f.demo.DemoStepCounter, 161);
         },
         true},
        {"a new mask origin y", 160, 160, [&](auto& f) { NewValue(loading(f).IntensityMaskOriginYEdit, 4); },
         true},
        {"a new mask width", 160, 160, [&](auto& f) { NewValue(loading(f).IntensityMaskRealWidthEdit, 6); },
         true},
        {"a new mask height", 160, 160, [&](auto& f) { NewValue(loading(f).IntensityMaskRealHeightEdit, 6); },
         true},
        {"a new mask picture", 160, 160, picture("Grid.bmp", mask), true},
        {"a new global intensity", 160, 160,
         [&](auto& f) { loading(f).GlobalLoadIntensityTrackBar.SetPosition(40); }, true},
        {"the Cp origin x it has", 160, 160,
         [&](auto& f) { SameValueOtherText(loading(f).CpDistributionOriginXEdit); }, false},
        {"the Cp width it has", 160, 160,
         [&](auto& f) { SameValueOtherText(loading(f).CpDistributionRealWidthEdit); }, false},
        {"the mask height it has", 160, 160,
         [&](auto& f) { SameValueOtherText(loading(f).IntensityMaskRealHeightEdit); }, false},
        {"the Cp picture it has", 160, 160, picture("CpDistribution.bmp", cp), false},
        {"the mask picture it has", 160, 160, picture("IntensityMask.bmp", mask), false},
        // The mask's origin x follows the mask position bar: the next frame writes over what the user typed.
        {"a mask origin x", 160, 160, [&](auto& f) { NewValue(loading(f).IntensityMaskOriginXEdit, 4); },
         false},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(std::string(s.what) + " set while step " + std::to_string(s.step) + "'s animation runs");
        UnsavedChangesWithView f;
        TourTo(f, s.from, s.step, 2);
        ASSERT_FALSE(f.w().ModelChanges.HasUnsavedChanges()) << "the tour's own frames";
        TasksMiscSection& m = f.w().TasksMisc;
        const bool translation = s.step == 92;
        ASSERT_EQ(m.AnimateToTranslateNodePositionCheckBox.Checked(), translation) << "the node moves";
        s.set(f);
        if (translation) {
            f.RunAnimations(12);
            const int i = std::stoi(m.AnimateToTranslateNodePositionIndexEdit.Text());
            const double at[3] = {CurrentModel.NodePositionX[i], CurrentModel.NodePositionY[i],
                                  CurrentModel.NodePositionZ[i]};
            const Edit* targets[3] = {&m.AnimateToTranslateNodePositionXEdit,
                                      &m.AnimateToTranslateNodePositionYEdit,
                                      &m.AnimateToTranslateNodePositionZEdit};
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], std::stod(targets[k]->Text()) / 10, 1e-9) << k;
        } else {
            f.DrawFrames(4);
        }
        EXPECT_EQ(f.w().ModelChanges.HasUnsavedChanges(), s.counts);
        f.services.save_changes_replies = {SaveChangesAnswer::Cancel};
        EXPECT_EQ(f.w().CloseQuery(), !s.counts);
        EXPECT_EQ(f.services.save_changes_questions.size(), s.counts ? 1u : 0u);
    }
}

// The tracing image bars re-run form-finding, so the frames of the tour's tracing image animations (steps 101
// and 102) are the tour's work too: when they find the shape again after the tour left it off its
// equilibrium, nothing counts.
TEST(UnsavedModelChanges, TheToursTracingImageFramesThatReFindTheShapeNeverCount) {
    for (const int step : {101, 102}) {
        SCOPED_TRACE("step " + std::to_string(step));
        UnsavedChangesWithView f;
        TourTo(f, step, step, 0);
        TasksMiscSection& m = f.w().TasksMisc;
        ASSERT_TRUE(
            (step == 101 ? m.AnimateToTracingImageXCheckBox : m.AnimateToTracingImageYCheckBox).Checked());
        ASSERT_GT(CurrentModel.NumberOfFreeOrPartiallyFixedNodes, 0);
        {
            ModelChangeTracker::DemoStepScope tour(f.w().ModelChanges);
            CurrentModel.NodePositionZ[1] += 1.0;  // a free node, off its equilibrium
        }
        ASSERT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
        const StoredModelContent left = StoredModelContent::Of(CurrentModel);
        f.RunAnimations(12);
        EXPECT_FALSE(StoredModelContent::Of(CurrentModel) == left) << "the frames found the shape again";
        EXPECT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
        EXPECT_TRUE(f.w().CloseQuery());
        EXPECT_TRUE(f.services.save_changes_questions.empty());
    }
}

// A tour step that loads or clears a model first asks about the user's changes to the one shown, whether the
// step comes from "Next", "Beginning" or the autorun: "Cancel" keeps the model and the tour where they were
// (and ends the autorun), "Don't save" and "Save" go on, "Save" after writing the changed model.  A step that
// keeps the model asks nothing and the user's changes still count.
TEST(UnsavedModelChanges, ATourStepThatReplacesTheModelAsksFirst) {
    enum class Way { Next, Beginning, Autorun };
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"\"Next\"", Way::Next}, {"\"Beginning\"", Way::Beginning}, {"the autorun", Way::Autorun}};
    ASSERT_TRUE(FindDemoStep(1) && StepReplacesModel(*FindDemoStep(1)));
    for (const auto& way : ways) {
        for (const SaveChangesAnswer answer :
             {SaveChangesAnswer::Cancel, SaveChangesAnswer::DontSave, SaveChangesAnswer::Save}) {
            SCOPED_TRACE(std::string(way.name) + ", answer " + std::to_string(int(answer)));
            UnsavedChangesWithView f;
            f.w().ShowForm();  // demo mode, the tour at step 1
            ASSERT_TRUE(f.demo.Visible());
            // On to a step whose next press loads or clears a model.
            for (;;) {
                f.RunAnimations(12);
                const DemoStep* coming = FindDemoStep(f.demo.DemoStepCounter + 1);
                if (coming && StepReplacesModel(*coming)) break;
                f.demo.NextButton.ClickByUser();
                ASSERT_LT(f.demo.DemoStepCounter, 60);
            }
            if (way.way == Way::Autorun) f.demo.StartAutorunButton.ClickByUser();
            const int step = f.demo.DemoStepCounter;
            CurrentModel.NodePositionZ[CurrentModel.NumberOfAllNodes] += 1.0;  // as a drag moves it
            const StoredModelContent changed = StoredModelContent::Of(CurrentModel);
            const std::string reference = fs::absolute("reference.ovm").string();
            ASSERT_TRUE(CurrentModel.SaveToFile(reference, 1, nullptr));
            const std::string saved = fs::absolute("saved.ovm").string();
            if (answer == SaveChangesAnswer::Save) f.Choose(saved, 2);
            f.services.save_changes_replies = {answer};

            if (way.way == Way::Next) f.demo.NextButton.ClickByUser();
            if (way.way == Way::Beginning) f.demo.BeginningButton.ClickByUser();
            if (way.way == Way::Autorun) f.demo.AutoRunTimer.Tick();

            ASSERT_EQ(f.services.save_changes_questions.size(), 1u);
            EXPECT_EQ(f.services.save_changes_questions[0], kQuestion);
            if (answer == SaveChangesAnswer::Cancel) {
                EXPECT_EQ(StoredModelContent::Of(CurrentModel), changed);
                EXPECT_TRUE(f.w().ModelChanges.HasUnsavedChanges());
                EXPECT_EQ(f.demo.DemoStepCounter, step);
                EXPECT_FALSE(f.demo.AutoRunTimer.TimerEnabled());
            } else {
                EXPECT_FALSE(StoredModelContent::Of(CurrentModel) == changed) << "the step loaded its model";
                EXPECT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
                EXPECT_NE(f.demo.DemoStepCounter, step);
                EXPECT_EQ(f.demo.AutoRunTimer.TimerEnabled(), way.way == Way::Autorun);
            }
            if (answer == SaveChangesAnswer::Save) {
                ASSERT_TRUE(fs::is_regular_file(saved));
                EXPECT_EQ(ModelFileTextWithoutName(saved), ModelFileTextWithoutName(reference));
                fs::remove(saved);
            }
            fs::remove(reference);
        }
    }

    // A step that keeps the model: nothing asked, the user's change stays and counts.
    UnsavedChangesWithView f;
    f.w().ShowForm();
    for (;;) {
        f.RunAnimations(12);
        const DemoStep* coming = FindDemoStep(f.demo.DemoStepCounter + 1);
        if (coming && !StepReplacesModel(*coming)) break;
        f.demo.NextButton.ClickByUser();
        ASSERT_LT(f.demo.DemoStepCounter, 60);
    }
    CurrentModel.NodePositionZ[CurrentModel.NumberOfAllNodes] += 1.0;
    const int step = f.demo.DemoStepCounter;
    f.demo.NextButton.ClickByUser();
    EXPECT_NE(f.demo.DemoStepCounter, step);
    EXPECT_TRUE(f.services.save_changes_questions.empty());
    EXPECT_TRUE(f.w().ModelChanges.HasUnsavedChanges());
}

// A demo step that changes a model of the user's without loading one does not make it count as changed; one
// the user had changed stays changed, also when the step then loads a model and changes that one.
TEST(UnsavedModelChanges, ADemoStepsOwnChangesDoNotCount) {
    UnsavedChanges f;
    f.LoadArch();
    {
        ModelChangeTracker::DemoStepScope step(f.w().ModelChanges);
        CurrentModel.NodePositionZ[1] += 1;
    }
    EXPECT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
    CurrentModel.NodePositionZ[2] += 1;
    {
        ModelChangeTracker::DemoStepScope step(f.w().ModelChanges);
        CurrentModel.NodePositionZ[1] += 1;
    }
    EXPECT_TRUE(f.w().ModelChanges.HasUnsavedChanges());
    {
        ModelChangeTracker::DemoStepScope step(f.w().ModelChanges);
        f.w().ModelChanges.MarkUnchanged();  // the step loads the demo's model
        CurrentModel.NodePositionZ[1] += 1;  // and goes on with it
    }
    EXPECT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
}

// A save into a file that keeps less than the model (EIN: no triangles; DRE: only the triangles) counts as
// saved for what it keeps only: after such a save of a changed model, the model still counts as changed
// where it differs in what the file leaves out, and closing asks; after a native save nothing is asked.
TEST(UnsavedModelChanges, ASaveIntoAFileThatKeepsLessLeavesTheRestChanged) {
    UnsavedChanges f;
    const struct {
        const char* change;
        std::function<void()> make;
        bool triangles;  // the change lies in the triangles (else in nodes and links)
    } changes[] = {
        {"form-found", [&] { f.w().Basicequilibriumformfinding1Click(); }, false},
        {"a triangle deleted", [] { CurrentModel.DeleteTriangle(1); }, true},
    };
    const struct {
        const char* file;
        int filter;
        bool keeps_triangles, keeps_the_rest;
    } saves[] = {
        {"saved.ovm", 2, true, true},
        {"saved.ein", 3, false, true},
        {"saved.dre", 4, true, false},
    };
    for (const auto& c : changes) {
        for (const auto& save : saves) {
            SCOPED_TRACE(std::string(c.change) + ", saved as " + save.file);
            f.LoadArch();
            c.make();
            ASSERT_TRUE(f.w().ModelChanges.HasUnsavedChanges());
            f.ForgetDialogs();
            f.Choose(fs::absolute(save.file).string(), save.filter);
            f.w().TopPanel.TeSaveButton.ClickByUser();
            ASSERT_TRUE(fs::is_regular_file(save.file));
            const bool kept = c.triangles ? save.keeps_triangles : save.keeps_the_rest;
            EXPECT_EQ(f.w().ModelChanges.HasUnsavedChanges(), !kept);
            f.services.save_changes_replies = {SaveChangesAnswer::Cancel};
            EXPECT_EQ(f.w().CloseQuery(), kept);
            EXPECT_EQ(f.services.save_changes_questions.size(), kept ? 0u : 1u);
            fs::remove(save.file);
        }
    }
}

// Compared is what the native file would hold: re-finding the equilibrium of a saved equilibrium model, or
// scaling its stiffnesses by 1, asks nothing (a save would write the same file).
TEST(UnsavedModelChanges, ReFindingASavedEquilibriumAsksNothing) {
    UnsavedChanges f;
    f.LoadArch();
    for (int i = 0; i < 5; ++i) f.w().Basicequilibriumformfinding1Click();
    const std::string saved = fs::absolute("equilibrium.ovm").string();
    f.Choose(saved, 2);
    f.w().TopPanel.TeSaveButton.ClickByUser();
    f.Choose(saved, 2);
    f.w().TopPanel.LoadOrvanemodel1.Click();  // the saved model opened again
    ASSERT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
    const struct {
        const char* what;
        std::function<void()> act;
    } tools[] = {
        {"Find force equilibrium", [&] { f.w().Basicequilibriumformfinding1Click(); }},
        {"Scale stiffnesses by 1",
         [&] {
             f.w().SelectAllLinksButtonClick();
             f.w().ModifyLinkAttributes.ScaleFactorStiffnessesEdit.SetText("1");
             f.w().ScaleStiffnessesButtonClick();
         }},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.what);
        f.ForgetDialogs();
        t.act();
        EXPECT_FALSE(f.w().ModelChanges.HasUnsavedChanges());
        EXPECT_TRUE(f.w().CloseQuery());
        EXPECT_TRUE(f.services.save_changes_questions.empty());
    }
    fs::remove(saved);
}

}  // namespace
}  // namespace orvane
