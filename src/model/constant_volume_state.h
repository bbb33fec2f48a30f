#pragma once
// The settings of constant-volume (pneumatic) form-finding that live for the whole process: the factor that
// scales the "Normal" load and the volume the last constant-volume search aimed at, plus the load per unit
// normal that the last "Normal" load assembly computed.

namespace orvane {

constexpr double StartPressureFactor = 10.0;
constexpr double StartTargetVolume = 500.0;

// Scales the "Normal" load (NormalLoadValue = PressureFactor * intensity * 0.1 * phase factor).
extern double PressureFactor;
// Target volume of the last constant-volume run (model units cubed).
extern double TargetVolume;
// Enclosed volume after the last evaluation of a constant-volume search (0 until one has run).
extern double CurrentVolume;
// Load per unit normal of the last "Normal" load assembly (0 until one has run).
extern double NormalLoadValue;

// PressureFactor and TargetVolume back to their start values (clearing the model does this).
void ResetConstantVolumeSettings();

}  // namespace orvane
