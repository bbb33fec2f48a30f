#pragma once
// A headless main window with its sibling windows, built as the program's start-up builds them, with recorded
// desktop services and an application folder of the test's choosing.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/form1.h"
#include "app/startup.h"
#include "support/egl_test_surface.h"
#include "support/recording_services.h"

namespace orvane {

// A surface with no GL behind it: it counts presents and accepts MakeCurrent only when told to.
class FakeSurface : public GlSurface {
public:
    bool MakeCurrent() override { return usable; }
    void Present() override { ++presents; }
    bool usable = false;
    int presents = 0;
};

struct ShellFixture {
    // Whether showing the demo controller starts the guided tour (its first step changes the whole window), as
    // in the program; tests of other features leave it out.
    enum Tour { kWithoutGuidedTour, kWithGuidedTour };
    // `folder` becomes the application folder (the program's path is folder/orvane).
    explicit ShellFixture(const std::string& folder, Tour tour = kWithoutGuidedTour) : app(services) {
        app.exe_name = folder + "/orvane";
        StartupCallbacks callbacks;
        callbacks.form_created = [this](Form& f) { created_order += f.Name() + " "; };
        forms = CreateApplicationForms(app, callbacks);
        if (tour == kWithoutGuidedTour) forms->demo_controller->OnShow = nullptr;
    }
    TForm1& form() { return *forms->form1; }

    RecordingServices services;
    Application app;
    std::string created_order;
    std::unique_ptr<ApplicationForms> forms;
};

// What the frame loop does when every armed view animation has reached its target: each target's box unticked.
inline void FinishViewAnimations(TForm1& form) {
    TasksMiscSection& m = form.TasksMisc;
    for (CheckBox* box : {&m.SpinToHorizontalViewAngleCheckBox, &m.SpinToOrthographicVerticalViewAngleCheckBox,
                          &m.AnimateToOrthographicZoomCheckBox, &m.AnimateToOrthographicOffsetXCheckBox,
                          &m.AnimateToOrthographicOffsetYCheckBox, &m.SpinToPerspectiveVerticalViewHeightCheckBox,
                          &m.SpinToDistanceViewCheckBox, &m.SpinToCameraLookAtCheckBox,
                          &m.AnimateToTranslateNodePositionCheckBox, &m.AnimateToTransparencyCheckBox,
                          &m.AnimateToTracingImageXCheckBox, &m.AnimateToTracingImageYCheckBox})
        box->SetChecked(false);
}

// The folder of the application's data as the build writes it beside the programs.  Tests only read it;
// a test whose window writes into its application folder uses a ScratchApplicationFolder.
inline std::string BuiltApplicationFolder() { return ORVANE_BIN_DIR; }

// A copy of the built application folder (without the orvane program) in a folder of the test's own below the
// current folder, removed again with the object, so that a test's support snapshot, scripts, report views
// or animation frames never land in the folder the build wrote.
class ScratchApplicationFolder {
public:
    ScratchApplicationFolder() {
        namespace fs = std::filesystem;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = (fs::current_path() / ("app_folder_" + std::string(test ? test->test_suite_name() : "suite") + "_" +
                                       (test ? test->name() : "none")))
                    .string();
        fs::remove_all(path_);
        fs::create_directories(path_);
        for (const auto& entry : fs::directory_iterator(BuiltApplicationFolder())) {
            if (entry.path().filename() == "orvane") continue;
            fs::copy(entry.path(), fs::path(path_) / entry.path().filename(), fs::copy_options::recursive);
        }
    }
    ~ScratchApplicationFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchApplicationFolder(const ScratchApplicationFolder&) = delete;
    ScratchApplicationFolder& operator=(const ScratchApplicationFolder&) = delete;
    // The folder, without a trailing "/" (as BuiltApplicationFolder()).
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace orvane
