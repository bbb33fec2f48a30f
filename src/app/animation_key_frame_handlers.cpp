// The animation controller's key frames: the update of the control points, the B-spline and TCB fits, the
// per-frame values of the camera path and the graph.  The arithmetic is animation_key_frames.h.

#include <algorithm>
#include <cmath>

#include "app/animation_key_frames.h"
#include "app/form1.h"
#include "app/other_forms.h"
#include "app/script/script_canvas.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

// Size of the plotted picture in pixels. Times 0..1 are spread over the width and the value range
// over the height.
constexpr int kGraphWidth = 164, kGraphHeight = 124;

std::string Num(double v) { return FormatGeneral(v); }

// A pixel coordinate from a real one, truncated; far values are held where the canvas clips them safely.
int Pixel(double v) {
    // NaN gets past std::clamp, and converting it to int is undefined, so it is drawn at 0.
    if (std::isnan(v)) return 0;
    // Clamping before the cast keeps the number within int range: 2.5e9 becomes 1000000.
    // Truncation goes towards zero, so both 0.7 and -0.7 give 0.
    return static_cast<int>(std::trunc(std::clamp(v, -1e6, 1e6)));
}

}  // namespace

// The seven bars, the three method buttons and the update button share one handler, so a change to
// one of them rebuilds the key values and frame rows together.
void TForm3::WireKeyFrameHandlers() {
    for (TrackBar* bar :
         {&TeTrackBar1, &TeTrackBar2, &TeTrackBar3, &TeTrackBar4, &TeTrackBar5, &TeTrackBar6, &TeTrackBar7}) {
        // Bars 1 to 4 supply the key values. Bars 5 to 7 are read only on the spline route, when
        // rows 1 and 2 are filled.
        bar->OnChange = [this] { UpdateControlPointsButtonClick(); };
    }
    for (RadioButton* method :
         {&UseLinearInterpolationRadioButton, &UseBSplineRadioButton, &UseTCBSplineRadioButton}) {
        method->OnClick = [this] { UpdateControlPointsButtonClick(); };
    }
    UpdateControlPointsButton.OnClick = [this] { UpdateControlPointsButtonClick(); };
    BestFitBSplineButton.OnClick = [this] { BestFitBSplineButtonClick(); };
    BestFitTCBSplineButton.OnClick = [this] { BestFitTCBSplineButtonClick(); };
    CreateFrameValuesFromSplinesButton.OnClick = [this] { CreateFrameValuesFromSplinesButtonClick(); };
    CreateFrameValuesUsingLinearInterpolationButton.OnClick = [this] {
        CreateFrameValuesUsingLinearInterpolationButtonClick();
    };
    PlotGraphButton.OnClick = [this] { PlotGraphButtonClick(); };
    UpDown1Up.OnClick = [this] { UpDown1UpClick(); };
    UpDown1Down.OnClick = [this] { UpDown1DownClick(); };
}

// Rebuilds the data in order of dependence: key times, key values, then the curve samples if a
// spline is chosen, then the frame rows.
void TForm3::UpdateControlPointsButtonClick() {
    const int M = AnimationTimelineTrackBar.Max();
    // Runs before any fit because the fits read KeyFrameTime and KeyFrameCount. A maximum of 100
    // gives the key frames 0, 33, 66 and 100.
    KeyFrameCount = PlaceKeyFrames(M, KeyFrameIndex.data(), KeyFrameTime.data());
    // Both camera channels take their key values from the four key bars; every fit writes row 0.
    const int channel = CurrentAnimationChannelComboBox.ItemIndex();
    if (channel == 0 || channel == 1) {
        const TrackBar* bars[4] = {&TeTrackBar1, &TeTrackBar2, &TeTrackBar3, &TeTrackBar4};
        // Four values match the count that PlaceKeyFrames returns.
        for (int k = 0; k < 4; ++k) KeyFrameValue[k] = bars[k]->Position();
        if (UseLinearInterpolationRadioButton.Checked()) {
            // Straight segments are computed from the keys directly, so this route needs no curve
            // samples.
            CreateFrameValuesUsingLinearInterpolationButtonClick();
        } else if (UseTCBSplineRadioButton.Checked()) {
            // The fit fills CurvePointX and CurvePointY, which the next call reads. If the fit is
            // refused, the rows are made from the samples already there.
            BestFitTCBSplineButtonClick();
            CreateFrameValuesFromSplinesButtonClick();
        } else if (UseBSplineRadioButton.Checked()) {
            BestFitBSplineButtonClick();
            CreateFrameValuesFromSplinesButtonClick();
        }
    }
    // Comes last so that it runs with the rebuilt FrameValues.
    AnimationTimelineTrackBarChange();
}

void TForm3::BestFitBSplineButtonClick() {
    int32_t degree = 0;
    // On a text that is no whole number, the previous curve samples stay in place.
    if (!ParseInt32(DegreeEdit.Text(), degree)) {
        Report("BestFitBSplineButtonClick: Error! The degree is no whole number: \"" + DegreeEdit.Text() +
               "\".");
        return;
    }
    const bool loop = LoopCheckBox.Checked();
    // The box is negated: ticked, it asks for periodic knots; clear, for open ones.
    const bool open = !OpenCheckBox.Checked();
    const int N = NumberOfOutputPointsTeTrackBar.Position();
    // A refused fit leaves the samples as they were. With four keys the degree must be 1, 2 or 3.
    // Success also guarantees N >= 2, so the division by N - 1 below is never by zero.
    if (!SampleBSplineCurve(KeyFrameTime.data(), KeyFrameValue.data(), KeyFrameCount, degree, loop, open, N,
                            CurvePointX.data(), CurvePointY.data())) {
        return;
    }
    for (int i = 0; i < N; ++i) {
        if (DebugSplineTCheckBox.Checked())
            Report("Spline t: " + std::to_string(i) + "  " + Num(double(i) / (N - 1)));
        if (DebugSplineYCheckBox.Checked())
            Report("Spline y: " + std::to_string(i) + "  " + Num(CurvePointY[i]));
    }
}

void TForm3::BestFitTCBSplineButtonClick() {
    const int N = NumberOfOutputPointsTeTrackBar.Position();
    if (DebugSplineYCheckBox.Checked()) Report("Number of spline points: " + std::to_string(N));
    // Leaves before the division by KeyFrameCount - 1 below; SampleTcbCurve would refuse fewer
    // than four keys as well.
    if (KeyFrameCount < 4) return;
    if (DebugControlCheckBox.Checked()) {
        for (int k = 0; k < KeyFrameCount; ++k) {
            // Prints the spline's knot k / (count - 1) beside the real key time. For four keys the
            // knots are 0, 1/3, 2/3 and 1, whatever the key times are.
            Report("Control t: " + std::to_string(k) + "  " + Num(double(k) / (KeyFrameCount - 1)) + "  " +
                   Num(KeyFrameTime[k]) + "  " + Num(KeyFrameValue[k]));
        }
    }
    if (!SampleTcbCurve(KeyFrameTime.data(), KeyFrameValue.data(), KeyFrameCount, N, CurvePointX.data(),
                        CurvePointY.data())) {
        return;
    }
    for (int i = 0; i < N; ++i) {
        if (DebugSplineTCheckBox.Checked())
            Report("Spline t: " + std::to_string(i) + "  " + Num(double(i) / (N - 1)));
        if (DebugSplineYCheckBox.Checked()) {
            Report("Spline x: " + std::to_string(i) + "  " + Num(CurvePointX[i]));
            Report("Spline y: " + std::to_string(i) + "  " + Num(CurvePointY[i]));
        }
    }
}

// Row 0 is read off the sampled curve; rows 1 and 2 come from the bars alone. A fit must have
// filled the curve samples first.
void TForm3::CreateFrameValuesFromSplinesButtonClick() {
    const int M = AnimationTimelineTrackBar.Max();
    const int N = NumberOfOutputPointsTeTrackBar.Position();
    if (DebugSplineYCheckBox.Checked()) {
        Report("Number of key frames: " + std::to_string(M));
        Report("Number of spline points: " + std::to_string(N));
    }
    std::vector<int> missed;
    // Missed frames keep the value row 0 already had, which is why they are reported.
    FrameValuesFromCurve(CurvePointX.data(), CurvePointY.data(), N, M, FrameValues[0].data(), missed);
    for (int i : missed) Report("Did not find intersection for frame: " + std::to_string(i));
    for (int i = 0; i < M; ++i) {
        // Bar 5 is the start and bar 7 the total change over the timeline. With 101 frames, -400
        // and 1000, frame 50 gets -400 + 1000 * 0.5 = 100.
        FrameValues[1][i] = TeTrackBar5.Position() + TeTrackBar7.Position() * TimelineFraction(i, M);
        FrameValues[2][i] = TeTrackBar6.Position();
    }
}

void TForm3::CreateFrameValuesUsingLinearInterpolationButtonClick() {
    const int M = AnimationTimelineTrackBar.Max();
    if (DebugSplineYCheckBox.Checked()) Report("Number of key frames: " + std::to_string(M));
    FrameValuesByLinearSegments(KeyFrameTime.data(), KeyFrameValue.data(), KeyFrameCount, M,
                                FrameValues[0].data());
    for (int i = 0; i < M; ++i) {
        // Here the path is fixed: -400 at frame 0 up to 600 at frame M - 1, with row 2 constant.
        // Bars 5 to 7 play no part.
        FrameValues[1][i] = -400.0 + 1000.0 * TimelineFraction(i, M);
        FrameValues[2][i] = 200.0;
    }
}

// Draws from the stored arrays without recomputing them, so it shows the samples and rows left by
// the last fit or update.
void TForm3::PlotGraphButtonClick() {
    const int W = kGraphWidth, H = kGraphHeight;
    const int M = AnimationTimelineTrackBar.Max();
    const int N = NumberOfOutputPointsTeTrackBar.Position();
    ScriptCanvas canvas(W, H);
    canvas.brush.color = RgbColor(50, 50, 50);
    canvas.Clear();
    canvas.pen.color = RgbColor(192, 192, 192);  // silver
    for (int k = 0; k < KeyFrameCount; ++k) {
        const int x = Pixel(KeyFrameTime[k] * W);
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, H);
    }
    // The vertical scale comes from row 0 alone. Curve samples or keys beyond its range land
    // outside the picture.
    double min = 100000, max = -100000;
    for (int i = 0; i < M; ++i) {
        min = std::min(min, FrameValues[0][i]);
        max = std::max(max, FrameValues[0][i]);
    }
    // A flat row would divide by zero; using H instead makes one unit of value one pixel.
    const double range = max - min != 0 ? max - min : H;
    // The smallest value maps to 0 and the largest to 124, so larger values get larger y. For a
    // row from 100 to 300, 200 gives 100 * 124 / 200 = 62.
    auto y_of = [&](double v) { return Pixel((v - min) * H / range); };
    auto circle = [&](int x, int y, int r) { canvas.Ellipse(x - r, y - r, x + r, y + r); };
    if (N > 1) {
        canvas.pen.color = RgbColor(0, 0, 0);
        canvas.MoveTo(Pixel(CurvePointX[0] * W), y_of(CurvePointY[0]));
        for (int i = 1; i < N; ++i) canvas.LineTo(Pixel(CurvePointX[i] * W), y_of(CurvePointY[i]));
        for (int i = 1; i < N; ++i) circle(Pixel(CurvePointX[i] * W), y_of(CurvePointY[i]), 2);
    }
    canvas.pen.color = RgbColor(0, 0, 255);
    canvas.MoveTo(0, y_of(FrameValues[0][0]));
    for (int j = 1; j < M; ++j) canvas.LineTo(Pixel(TimelineFraction(j, M) * W), y_of(FrameValues[0][j]));
    canvas.pen.color = RgbColor(255, 0, 0);
    for (int k = 0; k < KeyFrameCount; ++k) circle(Pixel(KeyFrameTime[k] * W), y_of(KeyFrameValue[k]), 3);
    // The track bar counts from 1 and frames from 0: position 1 marks x = 0 and position M marks x
    // = 164.
    const int now = Pixel(TimelineFraction(AnimationTimelineTrackBar.Position() - 1, M) * W);
    canvas.MoveTo(now, 0);
    canvas.LineTo(now, H);
    Image1.SetPicture(canvas.ToImage());
}

}  // namespace orvane
