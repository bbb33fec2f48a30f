// The demo controller's step machine: "Beginning", "Next >>", autorun, the busy state while view animations
// run, and the demo bar bound to one main-window slider in some steps.

#include "app/demo_controller.h"

#include "app/demo_steps.h"
#include "app/form1.h"
#include "app/gui_state_commands.h"
#include "app/other_forms.h"

namespace orvane {

namespace {

// Highest step number of the tour. It must follow the table in demo_steps.cpp, since a count
// beyond it ends the demo.
constexpr int kLastDemoStep = 199;
// The two caption widths also record whether the demo bar is shown: ToggleDemoTrackBar decides by
// comparing the panel's width with kNarrowCaption.
constexpr int kWideCaption = 750;
constexpr int kNarrowCaption = 600;
constexpr unsigned kWhite = RgbColor(255, 255, 255);

struct DemoModelFile {
    const char* logical;
    const char* file;
};
constexpr DemoModelFile kDemoModelFiles[] = {
    {"Cushion.ovm", "Ex2.ovm"},           {"Arch.ovm", "Ex1.ovm"},
    {"Undragged.ovm", "Ex3.ovm"},         {"Stadium.ovm", "Ex4.ovm"},
    {"SaddleSupport.ovm", "Ex5.ovm"},     {"Saddle.ovm", "Ex6.ovm"},
    {"RadialFixed.ovm", "Ex7.ovm"},       {"ElasticBoundarySaddle.ovm", "Ex8.ovm"},
    {"DoubleArchNoCable.ovm", "Ex9.ovm"},
};

// Gives null when there is no main window, no control of that name or one that is no track bar, so
// callers test the result.
TrackBar* MainSlider(const char* name) {
    return Form1 ? dynamic_cast<TrackBar*>(Form1->FindControl(name)) : nullptr;
}

}  // namespace

std::string MapDemoModelName(const std::string& name) {
    for (const DemoModelFile& f : kDemoModelFiles)
        if (name == f.logical) return f.file;
    return name;
}

// The handlers hold `demo` by reference, so the strip must outlive its own controls' events and
// the hook stored in `form`.
void ConnectDemoController(TForm1& form, TDemoControllerForm& demo) {
    demo.OnShow = [&demo] { demo.FormShow(); };
    demo.BeginningButton.OnClick = [&demo] { demo.BeginningButtonClick(); };
    demo.NextButton.OnClick = [&demo] { demo.NextButtonClick(); };
    demo.StartAutorunButton.OnClick = [&demo] { demo.StartAutorunButtonClick(); };
    demo.StopAutorunButton.OnClick = [&demo] { demo.StopAutorunButtonClick(); };
    demo.AutoRunTimer.OnTimer = [&demo] { demo.AutoRunTimerTimer(); };
    demo.DisableBusyModeTimer.OnTimer = [&demo] { demo.DisableBusyModeTimerTimer(); };
    demo.DemoTrackBar.OnChange = [&demo] { demo.DemoTrackBarChange(); };
    demo.StepIndexLabel.OnClick = [&demo] { demo.StepIndexLabelClick(); };
    form.CommandHooks.enterBusyMode = [&demo] { demo.EnterBusyMode(); };
}

// [SECTION] Handlers of the strip ---------------------------------------------------------------------------

void TDemoControllerForm::FormShow() {
    // Showing the strip starts the tour afresh. While showing_ is set, step 1 replaces the model
    // without the question about unsaved changes.
    DemoStepCounter = 0;
    showing_ = true;
    BeginningButtonClick();
    showing_ = false;
}

void TDemoControllerForm::BeginningButtonClick() {
    if (Form1 && Form1->MakeViewCurrent()) UpdateProjection(*Form1);
    const int was = DemoStepCounter;
    // NextButtonClick adds one before it runs a step, so zero here leads to step 1.
    DemoStepCounter = 0;
    NextButtonClick();
    // Step 1 leaves the counter at 1, so a zero means that no step ran. That is also the case when
    // the press was dropped because a view animation was running.
    if (DemoStepCounter == 0)
        DemoStepCounter = was;  // the question was cancelled: the tour stays where it was
}

// Moves the tour on by one step, for the button, the autorun timer and BeginningButtonClick alike.
// The counter changes only once nothing can stop the step.
void TDemoControllerForm::NextButtonClick() {
    if (!Form1 || IsViewAnimationRunning()) return;  // the press is dropped
    // A step that loads or clears a model first asks about the user's changes to the one shown.  The
    // autorun waits while the question shows, and a "Cancel" ends it (it would only ask again).
    const DemoStep* coming = FindDemoStep(DemoStepCounter + 1);
    // FindDemoStep gives null for the number after the last step, so the end of the tour asks
    // nothing.
    if (coming && !showing_ && StepReplacesModel(*coming) && Form1->ModelChanges.HasUnsavedChanges()) {
        const bool autorun = AutoRunTimer.TimerEnabled();
        AutoRunTimer.SetTimerEnabled(false);
        if (!Form1->AskToSaveModelChanges()) {
            // Uses the button's handler, not just the timer, so that the strip's buttons return to
            // their idle state as well.
            if (autorun) StopAutorunButtonClick();
            return;
        }
        AutoRunTimer.SetTimerEnabled(autorun);
    }
    // The step's changes to the model are the demo's own: they never make it count as changed.
    ModelChangeTracker::DemoStepScope demoStep(Form1->ModelChanges);
    // Advanced before the actions run, because the demo bar's binding chooses its slider by this
    // number.
    ++DemoStepCounter;
    // At 200 the window is put back to preset A with the sun displays off, and the zero makes the
    // next press start again at step 1.
    if (DemoStepCounter > kLastDemoStep) {
        UserDisplayPresetTeButtonAClick(*Form1);
        Form1->EnvironmentalPerformance.ShowSunlightDirectionCheckBox.SetChecked(false);
        Form1->EnvironmentalPerformance.AnimateSunPositionCheckBox.SetChecked(false);
        DemoLabel.SetCaption("End of demo");
        DemoStepCounter = 0;
        return;
    }
    PerformDemoStep(DemoStepCounter);
}

// Runs one row of the table: colour, caption, then the actions from left to right. A number
// without a row does nothing.
void TDemoControllerForm::PerformDemoStep(int number) {
    const DemoStep* step = FindDemoStep(number);
    if (!step || !Form1) return;
    switch (step->colour) {
        case DemoStep::Colour::Annotation:
            DemoLabel.SetFontColor(Form1->Annotations.AnnotationTextColorShape.BrushColor());
            break;
        case DemoStep::Colour::White:
            DemoLabel.SetFontColor(kWhite);
            break;
        case DemoStep::Colour::Keep:
            break;
    }
    // A null caption keeps the previous text, so one sentence can span several steps.
    if (step->caption) DemoLabel.SetCaption(step->caption);
    for (const DemoAction& action : step->actions) RunDemoAction(*Form1, *this, action);
    // One less than the target, as the next press adds one: step 3 names 20, the counter becomes
    // 19 and the press runs step 20. Done after the actions, which still need this step's own
    // number.
    if (step->next != 0) DemoStepCounter = step->next - 1;
}

void TDemoControllerForm::StartAutorunButtonClick() {
    AutoRunTimer.SetTimerEnabled(true);
    StartAutorunButton.Hide();
    BeginningButton.Hide();
    StopAutorunButton.Show();
}

void TDemoControllerForm::StopAutorunButtonClick() {
    AutoRunTimer.SetTimerEnabled(false);
    StartAutorunButton.Show();
    BeginningButton.Show();
    StopAutorunButton.Hide();
}

void TDemoControllerForm::AutoRunTimerTimer() {
    // A tick during an animation changes nothing, because NextButtonClick drops it; the next tick
    // tries again, so no step is skipped.
    if (!IsViewAnimationRunning()) LeaveBusyMode();
    NextButtonClick();
}

// Brings the Next button back once the animations end, also when the autorun is off.
void TDemoControllerForm::DisableBusyModeTimerTimer() {
    if (!IsViewAnimationRunning()) LeaveBusyMode();
}

void TDemoControllerForm::EnterBusyMode() {
    NextButton.Hide();
    Animate1.Show();
}

void TDemoControllerForm::LeaveBusyMode() {
    NextButton.Show();
    Animate1.Hide();
}

// The check boxes double as the running flags: one ticked box is enough to hold the tour. A new
// kind of view animation has to be added to this list to be waited for.
bool TDemoControllerForm::IsViewAnimationRunning() const {
    if (!Form1) return false;
    const TasksMiscSection& m = Form1->TasksMisc;
    for (const CheckBox* box :
         {&m.SpinToHorizontalViewAngleCheckBox, &m.SpinToOrthographicVerticalViewAngleCheckBox,
          &m.AnimateToOrthographicZoomCheckBox, &m.AnimateToOrthographicOffsetXCheckBox,
          &m.AnimateToOrthographicOffsetYCheckBox, &m.SpinToPerspectiveVerticalViewHeightCheckBox,
          &m.SpinToDistanceViewCheckBox, &m.SpinToCameraLookAtCheckBox,
          &m.AnimateToTranslateNodePositionCheckBox, &m.AnimateToTransparencyCheckBox,
          &m.AnimateToTracingImageXCheckBox, &m.AnimateToTracingImageYCheckBox}) {
        if (box->Checked()) return true;
    }
    return false;
}

// [SECTION] The demo bar ------------------------------------------------------------------------------------

void TDemoControllerForm::ToggleDemoTrackBar() { ShowDemoTrackBar(DemoLabelPanel.Width() != kNarrowCaption); }

void TDemoControllerForm::ShowDemoTrackBar(bool shown) {
    DemoLabelPanel.SetWidth(shown ? kNarrowCaption : kWideCaption);
    DemoTrackBar.SetVisible(shown);
}

void TDemoControllerForm::BindDemoTrackBar() {
    // Binding reads the slider; it never writes back, even where the demo bar's scale rounds the position.
    binding_demo_bar_ = true;
    // The range goes first because the position is given on the new scale.
    auto bind = [this](int min, int max, int position) {
        DemoTrackBar.SetRange(min, max);
        DemoTrackBar.SetPosition(position);
    };
    switch (DemoStepCounter) {
        case 111:
            if (Form1) {
                TrackBar& slider = Form1->ModifyLinkAttributes.DemoScaleForceDensitiesTrackBar;
                // Here the slider itself is first set to half its maximum, and the demo bar then
                // copies it.
                slider.SetPosition(slider.Max() / 2);
                bind(slider.Min(), slider.Max(), slider.Position());
            }
            break;
        case 132:
            // The range is a hundredth of the slider's but the position a fiftieth, matching the
            // factor 50 in DemoTrackBarChange: 1000 shows as 20, and 20 sets 1000.
            if (TrackBar* slider = MainSlider("MastBottomInsetTrackBar"))
                bind(slider->Min() / 100, slider->Max() / 100, slider->Position() / 50);
            break;
        case 133:
            if (TrackBar* slider = MainSlider("TieOffsetTrackBar"))
                bind(slider->Min() / 100, slider->Max() / 100, slider->Position() / 100);
            break;
        case 136:
            // Starts at a fixed 200 because step 136 sets the arch sliders to 200 only after it
            // has bound the bar.
            if (TrackBar* slider = MainSlider("ArchMiddleDepthTrackBar")) bind(10, slider->Max(), 200);
            break;
        case 137:
            if (TrackBar* slider = MainSlider("ArchMiddleWidthTrackBar"))
                bind(10, slider->Max(), slider->Position());
            break;
        case 138:
            if (TrackBar* slider = MainSlider("ArchEndsDepthTrackBar"))
                bind(10, slider->Max(), slider->Position());
            break;
        case 139:
            if (TrackBar* slider = MainSlider("ArchEndsWidthTrackBar"))
                bind(10, slider->Max(), slider->Position());
            break;
        case 141:
            // Reads the same slider as step 137; the two steps differ in DemoTrackBarChange, where
            // this one leaves the end width alone.
            if (TrackBar* slider = MainSlider("ArchMiddleWidthTrackBar"))
                bind(10, slider->Max(), slider->Position());
            break;
        default:
            break;
    }
    // The cases break and do not return, so this line is reached each time. Left set, the flag
    // would make DemoTrackBarChange ignore the user.
    binding_demo_bar_ = false;
}

void TDemoControllerForm::DemoTrackBarChange() {
    // SetRange and SetPosition during a binding must not reach the main window's sliders.
    if (binding_demo_bar_ || !Form1) return;
    // Changes made through the demo bar belong to the demo, as those of a step do, so they do not
    // lead to a question about saving.
    ModelChangeTracker::DemoStepScope demoStep(Form1->ModelChanges);
    const int p = DemoTrackBar.Position();
    auto set = [](const char* name, int position) {
        if (TrackBar* slider = MainSlider(name)) slider->SetPosition(position);
    };
    // The cases must match those of BindDemoTrackBar step by step, each with the inverse of the
    // scale used there.
    switch (DemoStepCounter) {
        case 111:
            Form1->ModifyLinkAttributes.DemoScaleForceDensitiesTrackBar.SetPosition(p);
            break;
        case 132:
            set("MastBottomInsetTrackBar", 50 * p);
            break;
        case 133:
            set("TieOffsetTrackBar", 100 * p);
            break;
        // Depth and width first move the middle and the ends together; steps 138, 139 and 141 then
        // move one of them alone.
        case 136:
            set("ArchMiddleDepthTrackBar", p);
            set("ArchEndsDepthTrackBar", p);
            break;
        case 137:
            set("ArchMiddleWidthTrackBar", p);
            set("ArchEndsWidthTrackBar", p);
            break;
        case 138:
            set("ArchEndsDepthTrackBar", p);
            break;
        case 139:
            set("ArchEndsWidthTrackBar", p);
            break;
        case 141:
            set("ArchMiddleWidthTrackBar", p);
            break;
        default:
            break;
    }
}

}  // namespace orvane
