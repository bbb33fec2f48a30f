/*
 * Defines the global window pointers and lays out the animation controller, library, demo
 * controller and splash windows. The controls are members already built when a constructor body
 * runs, so the bodies only set sizes, flow, visibility and handlers. The pointers start null and
 * are not set here, so code using them must allow for a window that does not exist.
 */
#include "app/other_forms.h"

#include "app/form1.h"

namespace orvane {

TForm3* Form3 = nullptr;
TOrvaneScriptServerForm* OrvaneScriptServerForm = nullptr;
TForm4* Form4 = nullptr;
TDemoControllerForm* DemoControllerForm = nullptr;
TTextileResponseForm* TextileResponseForm = nullptr;
TSplashForm* SplashForm = nullptr;

namespace {
void MakeToolWindow(Form& form, int client_width, int client_height) {
    form.SetStayOnTop(true);
    form.SetToolWindow(true);
    form.SetClientSize(client_width, client_height);
}
}  // namespace

TForm3::TForm3() : Form("Form3", "Animation Controller") {
    MakeToolWindow(*this, 295, 234);
    SetChildFlow(Flow::Row);
    // This equals the client width set above, so in the row flow the key-frame panel beside it
    // starts outside the window's initial client area.
    MainPanel.SetWidth(295);
    for (Panel* row : {&FramesRow, &ViewChecksRow, &ExportRow, &SwfRow, &KeyValueBarsRow, &MethodRow,
                       &DegreeRow, &DebugRow, &KeyFrameButtonsRow}) {
        row->SetChildFlow(Flow::Row);
    }
    CyclicSpinAnimationRadioButton.SetChecked(true);
    ExportSWFVideoCheckBox.SetChecked(true);
    SnowWindParticlesTrackBar.SetCaption("Particles");
    for (TrackBar* bar :
         {&TeTrackBar1, &TeTrackBar2, &TeTrackBar3, &TeTrackBar4, &TeTrackBar5, &TeTrackBar7, &TeTrackBar6}) {
        bar->SetOrientation(Orientation::Vertical);
    }
    NumberOfOutputPointsTeTrackBar.Hide();
    TimelineGraphPanel.SetWidth(164);
    TimelineGraphPanel.SetHeight(124);
    Image1.SetAlign(Align::Client);
    Image1.SetWidth(164);
    Image1.SetHeight(124);
    // The graph is not scaled, so the image size must stay equal to the panel's 164 by 124.
    Image1.SetStretch(false);
    WireAnimationHandlers();
    WireKeyFrameHandlers();
    FormCreate();
}

TForm4::TForm4() : Form("Form4", "Library") {
    MakeToolWindow(*this, 127, 446);
    DisplayPanel.SetAlign(Align::Client);
}

TDemoControllerForm::TDemoControllerForm() : Form("DemoControllerForm", "Zandrel Orvane Demo Controller") {
    MakeToolWindow(*this, 1016, 39);
    SetChildFlow(Flow::Row);
    DemoLabelPanel.SetWidth(750);
    DemoLabel.SetAlign(Align::Client);
    DemoLabel.SetFontColor(0xFFFFFF);
    // The hidden bar goes with the wide caption of 750 set above; change the two together.
    DemoTrackBar.Hide();
    StopAutorunButton.Hide();
    Animate1.Hide();
    FastModeCheckBox.SetHint("Skip animations");
    RefreshIntervalTrackBar.SetHint("Refresh interval");
    RefreshIntervalTrackBar.OnChange = [this] { RefreshIntervalTrackBarChange(); };
}

void TDemoControllerForm::RefreshIntervalTrackBarChange() {
    // Without a main window the move has no effect on any timer.
    if (Form1) Form1->Timer1.SetInterval(RefreshIntervalTrackBar.Position());
}

TSplashForm::TSplashForm() : Form("SplashForm", "Splash") {
    SetStayOnTop(true);
    SetBorderless(true);
    SetClientSize(556, 243);
    // The labels stand one under the other at x = 333 in silver 19-pixel Verdana, over a deep blue ground
    // that keeps them readable; the product's name stands below at the left.
    SetColor(0x6B411F);
    SetChildFlow(Flow::Placed);
    // Each label takes the current top before it advances by 24, which gives 79, 103 and 127.
    int top = 79;
    for (Label* label : {&DoublyCurvedLabel, &StructuralDesignLabel, &WithLabel}) {
        label->SetFontColor(0xC0C0C0);  // silver
        label->SetFont("Verdana", 19);
        label->SetLeft(333);
        label->SetTop(top);
        top += 24;
    }
    ProductLabel.SetFontColor(0xFFFFFF);
    ProductLabel.SetFont("Verdana", 19);
    ProductLabel.SetLeft(24);
    ProductLabel.SetTop(200);
}

}  // namespace orvane
