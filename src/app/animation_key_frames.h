#pragma once
// The key-frame curves of the animation controller, as plain arrays in and out: where the key frames lie on
// the timeline, a uniform B-spline or a TCB (Kochanek-Bartels) spline through the key points sampled at N
// parameters, the per-frame values read off the sampled curve, and the per-frame values by straight segments.
//
// Notation: M frames on the timeline (frame i = 0 .. M-1), N curve samples, key point k = (time t_k in 0..1,
// value v_k).  The curves are the geometry kit's single-precision ones.  Timelines of one frame and curves of
// one sample have no step between frames or samples: frame 0 then stands at time 0 and takes the curve's end
// value.

#include <vector>

namespace orvane {

// Capacities of the key-frame and curve arrays.
constexpr int kMaxKeyFrames = 100;
constexpr int kMaxCurvePoints = 1000;

// The key frames of an update: four, at the frames 0, M div 3, 2M div 3 and M, with time = frame / M.
// `index` and `time` need 4 entries; returns the count (4).  M below 1 is taken as 1.
int PlaceKeyFrames(int M, int index[], double time[]);

// Samples the B-spline of `degree` over the `count` key points (time[k], value[k]) at t = i / (N - 1),
// i = 0 .. N-1, into curve_x and curve_y (N entries).  open: open uniform knots (the curve runs from the
// first to the last key point); otherwise periodic ones; loop closes the curve.  Returns false and leaves the
// curve unchanged unless 1 <= degree < count, 2 <= count <= kMaxKeyFrames and 2 <= N <= kMaxCurvePoints.
bool SampleBSplineCurve(const double time[], const double value[], int count, int degree, bool loop,
                        bool open, int N, double curve_x[], double curve_y[]);

// Samples the TCB spline through the `count` key points with knot times k / (count - 1) and tension,
// continuity and bias 0 (a Catmull-Rom curve) at a = i / (N - 1), i = 0 .. N-1.  Returns false and leaves
// the curve unchanged unless 4 <= count <= kMaxKeyFrames and 2 <= N <= kMaxCurvePoints.
bool SampleTcbCurve(const double time[], const double value[], int count, int N, double curve_x[],
                    double curve_y[]);

// Reads the sampled curve off at every frame: frame i takes the y of the first curve segment (in order)
// that the vertical line x = 100 i / (M - 1) crosses in exactly one point, the curve's x scaled by 100; a
// frame that no segment crosses keeps its value in `row` and is listed in `missed`.  The last frame then
// takes the curve's end value curve_y[N - 1].  `row` needs M entries; 1 <= M and 2 <= N.
void FrameValuesFromCurve(const double curve_x[], const double curve_y[], int N, int M, double row[],
                          std::vector<int>& missed);

// Per-frame values by straight segments between the key points: frame i at t = i / (M - 1) takes the value
// on the first key segment j with t_j <= t <= t_j+1, computed in single precision; on a segment of no
// length (two keys at one time) it takes v_j.  `row` needs M entries.
void FrameValuesByLinearSegments(const double time[], const double value[], int count, int M, double row[]);

// The fraction i / (M - 1) of the timeline at frame i; 0 on a timeline of one frame.
double TimelineFraction(int i, int M);

}  // namespace orvane
