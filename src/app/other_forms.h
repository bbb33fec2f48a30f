#pragma once
// The windows besides the main window, created at start-up after it: the animation controller TForm3, the
// script server, the library window TForm4, the demo controller, the textile response window, and the splash
// window shown while the program starts.  Each holds the controls other windows read; their own features
// are added in files of their own.

#include <array>
#include <string>

#include "app/script/orvane_script_server_form.h"
#include "app/textile_response_form.h"
#include "controls/controls.h"

namespace orvane {

// The animation controller: a stay-on-top tool window with a timeline of frames, the AVI export and the
// key-frame curves of the camera path.  Handlers: animation_controller.cpp (timeline, export, frame count and
// rate) and animation_key_frame_handlers.cpp (key frames, fits, per-frame values, graph); the curve
// arithmetic is animation_key_frames.h.
class TForm3 : public Form {
  public:
    TForm3();

    // The timeline holds at most this many frames (the capacity of FrameValues).
    static constexpr int kMaxFrames = 1000;

    // [SECTION] Timeline and export ------------------------------------------------------------------------
    Panel MainPanel{this, "MainPanel"};
    Panel AnimationTypePanel{&MainPanel, "AnimationTypePanel"};
    RadioButton CyclicSpinAnimationRadioButton{&AnimationTypePanel, "CyclicSpinAnimationRadioButton",
                                               "Cyclic spin", "AnimationType"};
    RadioButton CameraPathAnimationRadioButton{&AnimationTypePanel, "CameraPathAnimationRadioButton",
                                               "Camera path", "AnimationType"};
    RadioButton CyclicLoadIntensityAnimationRadioButton{&AnimationTypePanel,
                                                        "CyclicLoadIntensityAnimationRadioButton",
                                                        "Cyclic load intensity", "AnimationType"};
    RadioButton LinearLoadPositionAnimationRadioButton{&AnimationTypePanel,
                                                       "LinearLoadPositionAnimationRadioButton",
                                                       "Linear load position", "AnimationType"};
    RadioButton SunPositionAnimationRadioButton{&AnimationTypePanel, "SunPositionAnimationRadioButton",
                                                "Sun position", "AnimationType"};
    RadioButton InteractiveAnimationRadioButton{&AnimationTypePanel, "InteractiveAnimationRadioButton",
                                                "Interactive", "AnimationType"};
    Panel FramesRow{&MainPanel, "FramesRow"};
    LabeledEdit NumberOfFramesEdit{&FramesRow, "NumberOfFramesEdit", "Number of frames:", "32"};
    Button TeSpinButton1Up{&FramesRow, "TeSpinButton1Up", "+"};
    Button TeSpinButton1Down{&FramesRow, "TeSpinButton1Down", "-"};
    LabeledEdit FpsEdit{&FramesRow, "FpsEdit", "fps:", "8"};
    Button UpDown2Up{&FramesRow, "UpDown2Up", "+"};
    Button UpDown2Down{&FramesRow, "UpDown2Down", "-"};
    Label DurationLabel{&MainPanel, "DurationLabel", "Duration:"};
    Panel ViewChecksRow{&MainPanel, "ViewChecksRow"};
    CheckBox UpdateMainDisplayCameraPositionCheckBox{
        &ViewChecksRow, "UpdateMainDisplayCameraPositionCheckBox", "Update display"};
    CheckBox ShowPathsCheckBox{&ViewChecksRow, "ShowPathsCheckBox", "Show paths"};
    Panel ExportRow{&MainPanel, "ExportRow"};
    Button CreateAndSaveAnimationToAviFileButton{&ExportRow, "CreateAndSaveAnimationToAviFileButton",
                                                 "Export AVI video"};
    Edit AviFilenameEdit{&ExportRow, "AviFilenameEdit", "Untitled1.avi"};
    Button CleanUpOldImagesButton{&ExportRow, "CleanUpOldImagesButton", "Clean"};
    Panel SwfRow{&MainPanel, "SwfRow"};
    CheckBox ExportSWFVideoCheckBox{&SwfRow, "ExportSWFVideoCheckBox", "Export SWF video"};
    // Shown only: the converter names its movie itself.
    Edit SwfFilenameEdit{&SwfRow, "SwfFilenameEdit", "Untitled1.swf"};
    TrackBar AnimationTimelineTrackBar{&MainPanel, "AnimationTimelineTrackBar", 1, 32, 1};
    // Phase of the wind and snow particles, advanced by every frame.
    TrackBar SnowWindParticlesTrackBar{&MainPanel, "SnowWindParticlesTrackBar", 0, 100, 0};

    // [SECTION] Key frames (outside the design-time client area) --------------------------------------------
    Panel KeyFramePanel{this, "KeyFramePanel"};
    Panel KeyValueBarsRow{&KeyFramePanel, "KeyValueBarsRow"};
    TrackBar TeTrackBar1{&KeyValueBarsRow, "TeTrackBar1", -1000, 1000, 0};
    TrackBar TeTrackBar2{&KeyValueBarsRow, "TeTrackBar2", -1000, 1000, 0};
    TrackBar TeTrackBar3{&KeyValueBarsRow, "TeTrackBar3", -1000, 1000, 0};
    TrackBar TeTrackBar4{&KeyValueBarsRow, "TeTrackBar4", -1000, 1000, 0};
    // Start (5) and rise over the timeline (7) of the camera's y; constant camera z (6).
    TrackBar TeTrackBar5{&KeyValueBarsRow, "TeTrackBar5", -1000, 1000, -400};
    TrackBar TeTrackBar7{&KeyValueBarsRow, "TeTrackBar7", -1000, 10, 0};
    TrackBar TeTrackBar6{&KeyValueBarsRow, "TeTrackBar6", -1000, 1000, 200};
    ComboBox CurrentAnimationChannelComboBox{
        &KeyFramePanel,
        "CurrentAnimationChannelComboBox",
        {"Camera X position", "Camera Y position", "Camera Z position", "Look at X position",
         "Look at Y position", "Look at Z position"},
        0};
    Panel MethodRow{&KeyFramePanel, "MethodRow"};
    RadioButton UseLinearInterpolationRadioButton{&MethodRow, "UseLinearInterpolationRadioButton", "Linear",
                                                  "KeyFrameMethod"};
    RadioButton UseBSplineRadioButton{&MethodRow, "UseBSplineRadioButton", "B Spline", "KeyFrameMethod"};
    RadioButton UseTCBSplineRadioButton{&MethodRow, "UseTCBSplineRadioButton", "TCBSpline", "KeyFrameMethod"};
    Panel DegreeRow{&KeyFramePanel, "DegreeRow"};
    LabeledEdit DegreeEdit{&DegreeRow, "DegreeEdit", "Degree: ", "3"};
    Button UpDown1Up{&DegreeRow, "UpDown1Up", "+"};
    Button UpDown1Down{&DegreeRow, "UpDown1Down", "-"};
    CheckBox LoopCheckBox{&DegreeRow, "LoopCheckBox", "Loop"};
    CheckBox OpenCheckBox{&DegreeRow, "OpenCheckBox", "Smooth at ends"};
    // N, the number of curve samples; follows the frame count within its range.
    TrackBar NumberOfOutputPointsTeTrackBar{&KeyFramePanel, "NumberOfOutputPointsTeTrackBar", 2, 200, 32};
    Panel DebugRow{&KeyFramePanel, "DebugRow"};
    CheckBox DebugControlCheckBox{&DebugRow, "DebugControlCheckBox", "Debug Control"};
    CheckBox DebugSplineTCheckBox{&DebugRow, "DebugSplineTCheckBox", "Debug Spline T"};
    CheckBox DebugSplineYCheckBox{&DebugRow, "DebugSplineYCheckBox", "Debug Spline Y"};
    Panel KeyFrameButtonsRow{&KeyFramePanel, "KeyFrameButtonsRow"};
    Button UpdateControlPointsButton{&KeyFrameButtonsRow, "UpdateControlPointsButton",
                                     "Update control points"};
    Button BestFitBSplineButton{&KeyFrameButtonsRow, "BestFitBSplineButton", "b-spline"};
    Button BestFitTCBSplineButton{&KeyFrameButtonsRow, "BestFitTCBSplineButton", "TCB spline"};
    Button CreateFrameValuesFromSplinesButton{&KeyFrameButtonsRow, "CreateFrameValuesFromSplinesButton",
                                              "Create"};
    Button CreateFrameValuesUsingLinearInterpolationButton{
        &KeyFrameButtonsRow, "CreateFrameValuesUsingLinearInterpolationButton", "Linear"};
    Button PlotGraphButton{&KeyFrameButtonsRow, "PlotGraphButton", "Plot graph"};
    Panel TimelineGraphPanel{&KeyFramePanel, "TimelineGraphPanel"};
    Image Image1{&TimelineGraphPanel, "Image1"};
    Label OutputLabel{&KeyFramePanel, "OutputLabel", "Ready"};

    // [SECTION] Fields --------------------------------------------------------------------------------------
    // Per-frame values, FrameValues[row][frame] with frame = timeline position - 1.  Rows 0, 1 and 2 are the
    // camera path's x, y and z in the units of the camera position track bars (tenths of a model unit; the
    // scene draws them times 0.1); rows 3 to 7 are reserved.  All zero until a key-frame method fills them.
    std::array<std::array<double, kMaxFrames>, 8> FrameValues{};
    // Key frames: KeyFrameCount in use (0 at creation, 4 after every update), their frame numbers, their
    // times (frame / timeline maximum, 0..1) and values.
    int KeyFrameCount = 0;
    std::array<int, 100> KeyFrameIndex{};
    std::array<double, 100> KeyFrameTime{};
    std::array<double, 100> KeyFrameValue{};
    // The sampled curve: x is time in 0..1, y the value; NumberOfOutputPointsTeTrackBar's position samples.
    std::array<double, 1000> CurvePointX{};
    std::array<double, 1000> CurvePointY{};

    // [SECTION] Window and timeline handlers (animation_controller.cpp) -------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();
    // The timeline step: applies the animation type's change for the timeline position to the main window,
    // redraws the graph, lets pending events run and draws and presents a frame.
    void AnimationTimelineTrackBarChange();
    // "Export AVI video": every frame of the timeline rendered, saved under the application folder's
    // Animation folder and appended to the AVI file; then, when ticked, the SWF conversion.  Each frame is
    // saved, read again and encoded off the window's thread while the window's events run (frame_encoding.h);
    // the view's own frame loop pauses (ExportRunning).  A click during an export is refused; closing the
    // main window (Application::Terminated) abandons the export, and the frame being encoded, at once and
    // writes no video.  A failed export is also shown in a message box with its reason.
    void CreateAndSaveAnimationToAviFileButtonClick();
    // True while an export runs: the main window's idle handler and Timer1 draw nothing then, so the view's
    // own animations advance only with the exported frames.
    bool ExportRunning() const { return export_running_; }
    // "Clean": deletes the frame images Render001.bmp ... of the Animation folder; refused (console line)
    // while an export runs, whose encoding thread reads them back.
    void CleanUpOldImagesButtonClick();
    void NumberOfFramesEditChange();
    void FpsEditChange();
    void TeSpinButton1UpClick();
    void TeSpinButton1DownClick();
    void UpDown2UpClick();
    void UpDown2DownClick();
    // The degree's up and down buttons (1..10).
    void UpDown1UpClick();
    void UpDown1DownClick();
    void UpdateMainDisplayCameraPositionCheckBoxClick();
    void ShowPathsCheckBoxClick();
    // The frame count of the edit, or 0 (after a console report) when it is no whole number in 1..kMaxFrames.
    int ReadFrameCount(const char* operation);
    // The frame rate of the edit, or 0 (after a console report) when it is no whole number in 1..1000.
    int ReadFrameRate(const char* operation, ConsoleSink* to = nullptr);

    // [SECTION] Key-frame handlers (animation_key_frame_handlers.cpp) ---------------------------------------
    void UpdateControlPointsButtonClick();
    void BestFitBSplineButtonClick();
    void BestFitTCBSplineButtonClick();
    void CreateFrameValuesFromSplinesButtonClick();
    void CreateFrameValuesUsingLinearInterpolationButtonClick();
    void PlotGraphButtonClick();

  private:
    // The whole number 1..max of `edit`, or 0 after reporting "<operation>Error! <what> must be ..." to `to`
    // (the console when null).
    int ReadWholeNumber(const Edit& edit, int max, const char* operation, const std::string& what,
                        ConsoleSink* to = nullptr);
    // The export itself (CreateAndSaveAnimationToAviFileButtonClick), reporting its lines to `report_to`.
    void ExportVideo(ConsoleSink& report_to);
    void WireAnimationHandlers();
    void WireKeyFrameHandlers();
    // Writes a line to the main window's console (nothing without a main window).
    void Report(const std::string& line);
    bool export_running_ = false;
};

// The script server TOrvaneScriptServerForm: see app/script/orvane_script_server_form.h.

// The library window that receives the library column when it is undocked.
class TForm4 : public Form {
  public:
    TForm4();
    Panel DisplayPanel{this, "DisplayPanel"};
};

// The guided demo's stay-on-top strip.
class TDemoControllerForm : public Form {
  public:
    TDemoControllerForm();
    Label StepIndexLabel{this, "StepIndexLabel"};
    Button BeginningButton{this, "BeginningButton", "Beginning"};
    Button NextButton{this, "NextButton", "Next >>"};
    Panel DemoLabelPanel{this, "DemoLabelPanel"};
    Label DemoLabel{&DemoLabelPanel, "DemoLabel", "Orvane Design System demo"};
    TrackBar DemoTrackBar{this, "DemoTrackBar", 0, 10, 0};
    Button StartAutorunButton{this, "StartAutorunButton", "Autorun"};
    Button StopAutorunButton{this, "StopAutorunButton", "Pause"};
    CheckBox FastModeCheckBox{this, "FastModeCheckBox", "Skip"};
    // The main window's Timer1 interval in milliseconds while the program is active.
    TrackBar RefreshIntervalTrackBar{this, "RefreshIntervalTrackBar", 1, 300, 35};
    Timer AutoRunTimer{this, "AutoRunTimer", 3000, false};
    Timer DisableBusyModeTimer{this, "DisableBusyModeTimer", 500, true};
    // The busy indicator, shown while a step's view animation runs.
    Label Animate1{this, "Animate1", "Working..."};

    // The slider sets the main window's Timer1 interval.
    void RefreshIntervalTrackBarChange();

    // The guided tour (demo_controller.cpp, the steps in demo_steps.cpp).  Every handler acts on the main
    // window Form1 and does nothing without one.
    // The number of the last step performed; 0 before the first.
    int DemoStepCounter = 0;
    // Shown: the tour starts again at step 1.
    void FormShow();
    // Back to step 1 (the view's projection is brought up to date first).
    void BeginningButtonClick();
    // Performs the next step; a press while a view animation runs is dropped.  After the last step the tour
    // ends ("End of demo") and the next press starts it again.
    void NextButtonClick();
    void StartAutorunButtonClick();
    void StopAutorunButtonClick();
    // Autorun: ends the busy state when no view animation runs, then presses "Next >>".
    void AutoRunTimerTimer();
    void DisableBusyModeTimerTimer();
    // The demo bar writes its position to the main-window slider bound to the current step.
    void DemoTrackBarChange();
    void StepIndexLabelClick() {}
    // Busy: "Next >>" hidden and the busy indicator shown while a view animation runs.
    void EnterBusyMode();
    void LeaveBusyMode();
    // True while any of the main window's twelve animation-target check boxes is ticked.
    bool IsViewAnimationRunning() const;
    // Switches between the wide caption (750) with the bar hidden and the narrow caption (600) with the bar.
    void ToggleDemoTrackBar();
    // Shows (narrow caption) or hides (wide caption) the demo bar.
    void ShowDemoTrackBar(bool shown);
    // Sets the demo bar's range and position from the main-window slider of the current step.
    void BindDemoTrackBar();
    // Performs step `step` of the tour (nothing for a number without a step).
    void PerformDemoStep(int step);

  private:
    bool binding_demo_bar_ = false;
    // While the controller is being shown: the window action that showed it has asked about the user's
    // changes to the model already.
    bool showing_ = false;
};

// The textile response window TTextileResponseForm: see app/textile_response_form.h.

// The splash window shown while the program starts; freed at the end of the main window's FormShow.
class TSplashForm : public Form {
  public:
    TSplashForm();
    Label DoublyCurvedLabel{this, "Label1", "Doubly-Curved"};
    Label StructuralDesignLabel{this, "Label2", "Structural Design"};
    Label WithLabel{this, "Label3", "with"};
    Label ProductLabel{this, "ProductLabel", "Zandrel Orvane Designer"};
};

// The windows, set while they exist.
extern TForm3* Form3;
extern TOrvaneScriptServerForm* OrvaneScriptServerForm;
extern TForm4* Form4;
extern TDemoControllerForm* DemoControllerForm;
extern TTextileResponseForm* TextileResponseForm;
extern TSplashForm* SplashForm;

}  // namespace orvane
