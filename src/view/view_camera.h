#pragma once
// Projection and camera of the 3D view: an orthographic orbit camera turning about the centre (10, 10, 0) of
// the 20 x 20 working area, and a perspective look-at camera with z up.
//
// The values come from the main window's controls and fields, which the user and the animations can drive to
// degenerate values (a field of view or near distance of 0, a zoom of 0, a panel of height 0). Everything
// here first brings them into a range that gives an invertible matrix.

namespace orvane {

// Everything UpdateProjection needs, in the main window's units.
struct ProjectionSettings {
    double viewportWidth = 1.0;   // pixels
    double viewportHeight = 1.0;  // pixels
    bool perspective = false;
    double fieldOfView = 30.0;  // degrees, vertical
    double zNear = 1.0;         // model units
    double zFar = 1000.0;       // model units
    double orthographicZoom = 11.0;  // half-height of the orthographic view volume, model units
};

// The valid ranges that SanitizeProjection enforces.
constexpr double MinFieldOfView = 1.0, MaxFieldOfView = 179.0;  // degrees
constexpr double MinNearDistance = 0.1;                          // model units
constexpr double MinDepthRange = 1.0;                            // far - near at least, model units
constexpr double MinOrthographicZoom = 0.1, MaxOrthographicZoom = 1.0e6;

// `settings` with the viewport truncated to whole pixels of at least 1, the field of view in
// MinFieldOfView..MaxFieldOfView, the near distance at least MinNearDistance, the far distance at least
// near + MinDepthRange, and the zoom in MinOrthographicZoom..MaxOrthographicZoom. A NaN takes the lower bound.
ProjectionSettings SanitizeProjection(const ProjectionSettings& settings);

// The zoom brought into MinOrthographicZoom..MaxOrthographicZoom (the range the view and its animations keep).
double ClampOrthographicZoom(double zoom);

// Sets the viewport (0, 0, width, height) and loads the projection of the sanitised `settings`:
// gluPerspective(fov, w / h, near, far), or glOrtho(-c w/h, c w/h, -c, c, -20c, 200c) when w > h and
// glOrtho(-c, c, -c h/w, c h/w, -20c, 200c) otherwise, with c the zoom. Leaves the identity in the modelview
// matrix, which stays the current matrix mode.
void UpdateProjection(const ProjectionSettings& settings);

// The view transform of either camera.
struct ViewCamera {
    bool perspective = false;
    // Orthographic orbit.
    float offsetX = 0.0f, offsetY = 0.0f;  // screen-plane pan, model units
    float verticalAngle = 0.0f;            // degrees about x; 0 plan view, -90 front view
    float horizontalAngle = 0.0f;          // degrees about z
    // Perspective look-at, model units.
    double eye[3] = {30.0, 30.0, 10.0};
    double lookAt[3] = {10.0, 10.0, 4.0};
};

// Multiplies the current matrix by the view transform; `lift` first moves everything 0.1 toward the viewer.
// Orthographic: translate(offsetX, offsetY, d), rotate(verticalAngle about x), rotate(horizontalAngle about z),
// translate(-10, -10, 0). Perspective: translate(0, 0, d), then gluLookAt(eye, lookAt, up z). An eye on the
// look-at point is moved 0.001 away along -y, and a line of sight along z takes y as the up direction, so the
// matrix never collapses.
void ApplyCameraTransform(const ViewCamera& camera, bool lift);

}  // namespace orvane
