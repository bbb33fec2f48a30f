// The load assembly of the Loading panel.

#include "model/nodal_loads.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvane {
namespace {

constexpr double kPi = 3.14159265358979323846;

void ZeroLoads(OrvaneDynamicModel& model, int n) {
    for (int i = 1; i <= n; ++i) model.NodalLoadX[i] = model.NodalLoadY[i] = model.NodalLoadZ[i] = 0.0;
}

// Reads the Last file into the loads (the reader zeroes them first and changes nothing when it fails).
void ReadLastFileLoads(OrvaneDynamicModel& model, const std::string& path) {
    std::vector<std::string> lines;
    model.LoadLoadingFromLastFile(path, lines, nullptr);
}

void ScaleLoad(OrvaneDynamicModel& model, int i, double f) {
    model.NodalLoadX[i] *= f;
    model.NodalLoadY[i] *= f;
    model.NodalLoadZ[i] *= f;
}

void ApplyImageFields(OrvaneDynamicModel& model, int n, const LoadingSettings& settings,
                      const LoadImageFields& fields) {
    for (int i = 1; i <= n; ++i) {
        const double x = model.NodePositionX[i], y = model.NodePositionY[i];
        if (settings.useCpDistributionImage) ScaleLoad(model, i, PressureCoefficientAt(fields.cp, x, y));
        if (settings.applyIntensityMask) {
            const double m = fields.intensityMask ? IntensityMaskAt(*fields.intensityMask, fields.maskPlacement, x, y)
                                                  : 0.0;
            ScaleLoad(model, i, m);
        }
    }
}

}  // namespace

double LoadPhaseFactor(double intensityPhase) { return std::cos(2.0 * kPi * intensityPhase) * 0.5 + 1.0; }

double AssembleNodalLoads(OrvaneDynamicModel& model, const LoadingSettings& settings, const LoadImageFields& fields,
                          const NodeNormalArray& nodeNormals, double previousNormalLoadValue) {
    const int n = std::clamp(model.NumberOfAllNodes, 0, OrvaneDynamicModel::MaxNodes);
    const double a = settings.globalIntensity;
    double normalLoadValue = previousNormalLoadValue;

    ZeroLoads(model, n);
    if (settings.superimposeLoadsInFile && !settings.lastFilePath.empty()) {
        ReadLastFileLoads(model, settings.lastFilePath);
    }

    switch (settings.loadCase) {
        case LoadCase::None:
            ZeroLoads(model, n);
            break;
        case LoadCase::FromFile: {
            if (!settings.lastFilePath.empty()) ReadLastFileLoads(model, settings.lastFilePath);
            const double c = a * std::cos(2.0 * kPi * settings.intensityPhase);
            for (int i = 1; i <= n; ++i) ScaleLoad(model, i, c);
            ApplyImageFields(model, n, settings, fields);
            break;
        }
        case LoadCase::ConstantZ: {
            double c = LoadPhaseFactor(settings.intensityPhase);
            if (settings.invertLoads) c = -c;
            c *= a;
            // Added on top of the file's loads: a superimposed file keeps its horizontal components.
            for (int i = 1; i <= n; ++i) model.NodalLoadZ[i] += c;
            ApplyImageFields(model, n, settings, fields);
            break;
        }
        case LoadCase::Normal: {
            double c = LoadPhaseFactor(settings.intensityPhase);
            if (settings.invertLoads) c = -c;
            normalLoadValue = settings.pressureFactor * a * 0.1 * c;
            for (int i = 1; i <= n; ++i) {
                model.NodalLoadX[i] += nodeNormals[i].x * normalLoadValue;
                model.NodalLoadY[i] += nodeNormals[i].y * normalLoadValue;
                model.NodalLoadZ[i] += nodeNormals[i].z * normalLoadValue;
            }
            ApplyImageFields(model, n, settings, fields);
            break;
        }
    }
    return normalLoadValue;
}

}  // namespace orvane
