#pragma once
// The windows besides the main window, created at start-up after it: the animation controller TForm3, the
// script server, the library window TForm4, the demo controller, the textile response window, and the splash
// window shown while the program starts.  Each holds the controls other windows read; their own features
// are added in files of their own.

#include <array>

#include "app/script/orvane_script_server_form.h"
#include "app/textile_response_form.h"
#include "controls/controls.h"

namespace orvane {

// The animation controller: a stay-on-top tool window.
class TForm3 : public Form {
public:
    TForm3();
    TrackBar AnimationTimelineTrackBar{this, "AnimationTimelineTrackBar", 1, 32, 1};
    CheckBox ShowPathsCheckBox{this, "ShowPathsCheckBox", "Show paths"};
    // Phase of the wind and snow particles, advanced by every frame.
    TrackBar SnowWindParticlesTrackBar{this, "SnowWindParticlesTrackBar", 0, 100, 0};

    // The timeline holds at most this many frames (the capacity of FrameValues).
    static constexpr int kMaxFrames = 1000;
    // Per-frame values, FrameValues[row][frame] with frame = timeline position - 1.  Rows 0, 1 and 2 are the
    // camera path's x, y and z in the units of the camera position track bars (tenths of a model unit; the
    // scene draws them times 0.1); rows 3 to 7 are reserved.  All zero until a key-frame method fills them.
    std::array<std::array<double, kMaxFrames>, 8> FrameValues{};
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

    // The slider sets the main window's Timer1 interval.
    void RefreshIntervalTrackBarChange();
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
