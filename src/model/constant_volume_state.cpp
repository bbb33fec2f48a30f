#include "model/constant_volume_state.h"

namespace orvane {

double PressureFactor = StartPressureFactor;
double TargetVolume = StartTargetVolume;
double NormalLoadValue = 0.0;
double CurrentVolume = 0.0;

void ResetConstantVolumeSettings() {
    PressureFactor = StartPressureFactor;
    TargetVolume = StartTargetVolume;
}

}  // namespace orvane
