// The "Geodesic Lines" section: placing the line's control points and rebuilding its pseudo-geodesic points.

#include "app/form1.h"
#include "model/geodesic_line.h"
#include "model/globals.h"

namespace orvane {

void TForm1::CreateGeodesicLineButtonClick() {
    GeodesicLineStartPoint = kGeodesicLineStartGuess;
    GeodesicLineEndPoint = kGeodesicLineEndGuess;
    SnapPointToSurface(CurrentModel, GeodesicLineStartPoint);
    SnapPointToSurface(CurrentModel, GeodesicLineEndPoint);
    GeodesicLinePoints[0] = Vector3f(0.0f, 0.0f, 0.0f);
}

void TForm1::CreatePseudoButtonClick() {
    BuildPseudoGeodesicPoints(CurrentModel, GeodesicLineStartPoint, GeodesicLineEndPoint,
                              GeodesicLines.NumberOfGeodesicLineIntermediatePointsTrackBar.Position(),
                              GeodesicLines.ShowStartingGeodesicsCheckBox.Checked(), GeodesicLinePoints);
}

void TForm1::NumberOfGeodesicLineIntermediatePointsTrackBarChange() { CreatePseudoButtonClick(); }

}  // namespace orvane
