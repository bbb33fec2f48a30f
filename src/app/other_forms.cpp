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
    SnowWindParticlesTrackBar.SetCaption("Particles");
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
    DemoTrackBar.Hide();
    StopAutorunButton.Hide();
    FastModeCheckBox.SetHint("Skip animations");
    RefreshIntervalTrackBar.SetHint("Refresh interval");
    RefreshIntervalTrackBar.OnChange = [this] { RefreshIntervalTrackBarChange(); };
}

void TDemoControllerForm::RefreshIntervalTrackBarChange() {
    if (Form1) Form1->Timer1.SetInterval(RefreshIntervalTrackBar.Position());
}

TSplashForm::TSplashForm() : Form("SplashForm", "Splash") {
    SetStayOnTop(true);
    SetBorderless(true);
    SetClientSize(556, 243);
    for (Label* label : {&DoublyCurvedLabel, &StructuralDesignLabel, &WithLabel}) {
        label->SetFontColor(0xC0C0C0);  // silver
    }
}

}  // namespace orvane
