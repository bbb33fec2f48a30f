#pragma once
// The readers of the edits the view reads on every frame (camera, animation targets) or on every rebuild
// (texture placement, shininess). Each keeps the last good value of its edit, so a text that is no number
// never raises out of the frame loop; it is reported once on the console until the text is a number again.

#include "platform/parse_decimal_text.h"

namespace orvane {

struct Form1ViewReaders {
    // Camera edits (model units), with their start texts' values.
    DecimalFieldReader cameraX{"RenderFrame", "CameraPositionXTeLabeledEdit", 30.0};
    DecimalFieldReader cameraY{"RenderFrame", "CameraPositionYTeLabeledEdit", 30.0};
    DecimalFieldReader cameraZ{"RenderFrame", "CameraPositionZTeLabeledEdit", 10.0};
    DecimalFieldReader lookAtX{"RenderFrame", "CameraLookAtXTeLabeledEdit", 10.0};
    DecimalFieldReader lookAtY{"RenderFrame", "CameraLookAtYTeLabeledEdit", 10.0};
    DecimalFieldReader lookAtZ{"RenderFrame", "CameraLookAtZTeLabeledEdit", 4.0};
    // Animation targets.
    DecimalFieldReader horizontalAngleTarget{"RenderFrame", "SpinToHorizontalViewAngleEdit", 0.0};
    DecimalFieldReader verticalAngleTarget{"RenderFrame", "SpinToOrthographicVerticalViewAngleEdit", 0.0};
    DecimalFieldReader zoomTarget{"RenderFrame", "AnimateToOrthographicZoomEdit", 0.0};
    DecimalFieldReader offsetXTarget{"RenderFrame", "AnimateToOrthographicOffsetXEdit", 0.0};
    DecimalFieldReader offsetYTarget{"RenderFrame", "AnimateToOrthographicOffsetYEdit", 0.0};
    DecimalFieldReader heightTarget{"RenderFrame", "SpinToPerspectiveVerticalViewHeightEdit", 0.0};
    DecimalFieldReader distanceTarget{"RenderFrame", "SpinToDistanceViewEdit", 0.0};
    DecimalFieldReader lookAtTargetX{"RenderFrame", "SpinToCameraLookAtXEdit", 100.0};
    DecimalFieldReader lookAtTargetY{"RenderFrame", "SpinToCameraLookAtYEdit", 100.0};
    DecimalFieldReader lookAtTargetZ{"RenderFrame", "SpinToCameraLookAtZEdit", 40.0};
    DecimalFieldReader nodeTargetX{"RenderFrame", "AnimateToTranslateNodePositionXEdit", 40.0};
    DecimalFieldReader nodeTargetY{"RenderFrame", "AnimateToTranslateNodePositionYEdit", 40.0};
    DecimalFieldReader nodeTargetZ{"RenderFrame", "AnimateToTranslateNodePositionZEdit", 40.0};
    DecimalFieldReader nodeTargetIndex{"RenderFrame", "AnimateToTranslateNodePositionIndexEdit", 1.0};
    DecimalFieldReader transparencyTarget{"RenderFrame", "AnimateToTransparencyEdit", 0.0};
    DecimalFieldReader tracingXTarget{"RenderFrame", "AnimateToTracingImageXEdit", 0.0};
    DecimalFieldReader tracingYTarget{"RenderFrame", "AnimateToTracingImageYEdit", 0.0};
    // Read when the lists or the material are rebuilt.
    DecimalFieldReader shininess{"SetupLightingAndMaterial", "OpenGL_SurfaceShininessTeLabeledEdit", 30.0};
    DecimalFieldReader textureOriginX{"BuildTextileSurfaceDisplayList", "SurfaceTextureOriginXEdit", 0.0};
    DecimalFieldReader textureOriginY{"BuildTextileSurfaceDisplayList", "SurfaceTextureOriginYEdit", 0.0};
    DecimalFieldReader textureWidth{"BuildTextileSurfaceDisplayList", "SurfaceTextureRealWidthEdit", 20.0};
    DecimalFieldReader textureHeight{"BuildTextileSurfaceDisplayList", "SurfaceTextureRealHeightEdit", 20.0};
    DecimalFieldReader shadowLookAtX{"BuildShadowDisplayList", "CameraLookAtXTeLabeledEdit", 10.0};
    DecimalFieldReader shadowLookAtY{"BuildShadowDisplayList", "CameraLookAtYTeLabeledEdit", 10.0};
};

}  // namespace orvane
