// The horizontal-angle setter and the camera bars of the "View" section (see form1_view.h).

#include <cmath>

#include "app/form1.h"
#include "app/form1_view.h"
#include "platform/number_text.h"
#include "view/view_scene.h"

namespace orvane {

// Keeps the view's horizontal angle in step with its bar and drives the perspective eye from the
// camera bars. The angle and distance bars feed PerspectiveOrbit, which places the eye's x and y
// bars relative to the look-at bars. The handler shared by the position and look-at bars then
// copies their values into the edits, which the frame's camera reads.
void SetViewHorizontalAngle(TForm1& form, float degrees) {
    const float angle = WrapViewAngle(degrees);
    form.ViewHorizontalAngle = angle;
    // The bar holds whole degrees while the field keeps the fraction: after 0.75 the bar shows 0,
    // yet the next orthographic spin step still starts from 0.75.
    form.View.PerspectiveHorizontalAngleTrackBar.SetPosition(static_cast<int>(std::trunc(angle)));
}

float GetViewHorizontalAngle(const TForm1& form) { return form.ViewHorizontalAngle; }

namespace {

// The six bars (tenths) into the six edits (model units, general number text: 300 gives "30").
void CameraPositionXTeTrackBarChange(TForm1& form) {
    ViewSection& v = form.View;
    const std::pair<TrackBar*, LabeledEdit*> pairs[] = {
        {&v.CameraPositionXTeTrackBar, &v.CameraPositionXTeLabeledEdit},
        {&v.CameraPositionYTeTrackBar, &v.CameraPositionYTeLabeledEdit},
        {&v.CameraPositionZTeTrackBar, &v.CameraPositionZTeLabeledEdit},
        {&v.CameraLookAtXTeTrackBar, &v.CameraLookAtXTeLabeledEdit},
        {&v.CameraLookAtYTeTrackBar, &v.CameraLookAtYTeLabeledEdit},
        {&v.CameraLookAtZTeTrackBar, &v.CameraLookAtZTeLabeledEdit},
    };
    // A change of one bar rewrites all six edits, so typed text that differs from its bar's value
    // is lost.
    for (const auto& [bar, edit] : pairs) edit->SetText(FormatGeneral(bar->Position() * 0.1));
}

}  // namespace

void PerspectiveOrbit(TForm1& form) {
    ViewSection& v = form.View;
    const double theta = v.PerspectiveHorizontalAngleTrackBar.Position() * M_PI / 180.0;
    const double d = v.PerspectiveDistanceTrackBar.Position() * 0.1;
    // Bars count tenths, hence the factor 10. With distance bar 300 and angle 90, d is 30 and x
    // lies 300 positions below the look-at bar, y level with it; at angle 0 the two swap.
    v.CameraPositionXTeTrackBar.SetPosition(static_cast<int>(std::trunc(10.0 * (-d * std::sin(theta)))) +
                                            v.CameraLookAtXTeTrackBar.Position());
    v.CameraPositionYTeTrackBar.SetPosition(static_cast<int>(std::trunc(10.0 * (-d * std::cos(theta)))) +
                                            v.CameraLookAtYTeTrackBar.Position());
}

void PerspectiveHorizontalAngleTrackBarChange(TForm1& form) { PerspectiveOrbit(form); }
void PerspectiveDistanceTrackBarChange(TForm1& form) { PerspectiveOrbit(form); }
void OldPerspectiveCameraChangeHiddenButtonClick(TForm1& form) { PerspectiveOrbit(form); }

void InstallCameraControls(TForm1& form) {
    // The handlers keep this pointer, so the form must outlive them.
    TForm1* f = &form;
    ViewSection& v = form.View;
    for (TrackBar* bar : {&v.CameraPositionXTeTrackBar, &v.CameraPositionYTeTrackBar, &v.CameraPositionZTeTrackBar,
                          &v.CameraLookAtXTeTrackBar, &v.CameraLookAtYTeTrackBar, &v.CameraLookAtZTeTrackBar})
        bar->OnChange = [f] { CameraPositionXTeTrackBarChange(*f); };
    v.PerspectiveHorizontalAngleTrackBar.OnChange = [f] { PerspectiveHorizontalAngleTrackBarChange(*f); };
    v.PerspectiveDistanceTrackBar.OnChange = [f] { PerspectiveDistanceTrackBarChange(*f); };
}

}  // namespace orvane
