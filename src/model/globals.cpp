// Definitions of the process-wide model objects, in their construction order.

#include "model/globals.h"

namespace orvane {

OrvaneDynamicModel CurrentModel;
OrvaneDynamicModel ReferenceModel;
OrvaneDynamicModel AuxiliaryModel;

Vector3f GeodesicLineStartPoint;
Vector3f GeodesicLineEndPoint;
std::array<Vector3f, GeodesicLinePointCapacity> GeodesicLinePoints{};

Vector3f SunPosition;
Vector3f SunRayDirection;

std::array<GeomLibVector, OrvaneDynamicModel::MaxNodes + 1> NodeNormals{};
std::array<GeomLibVector, OrvaneDynamicModel::MaxTriangles + 1> TriangleNormals{};

const Vector3f ZeroVector3(0.0f, 0.0f, 0.0f);
const Vector3f UnitAxisX(1.0f, 0.0f, 0.0f);
const Vector3f UnitAxisY(0.0f, 1.0f, 0.0f);
const Vector3f UnitAxisZ(0.0f, 0.0f, 1.0f);
Vector3f MousePositionOnXYPlane;

}  // namespace orvane
