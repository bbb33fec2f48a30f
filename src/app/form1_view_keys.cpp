// Keyboard navigation of the 3D view (see form1_view.h).

#include "app/form1.h"
#include "app/form1_view.h"
#include "view/view_camera.h"

namespace orvane {

namespace {

constexpr int kPickCursor = 1, kPointCursor = 2, kDragCursor = 3, kZoomCursor = 4;

void Zoom(TForm1& form, float factor) {
    form.OrthographicViewZoom = static_cast<float>(ClampOrthographicZoom(form.OrthographicViewZoom * factor));
}

// Keys arrive between frames, when another context may be current: the projection is set only in the view's.
void UpdateProjectionIfCurrent(TForm1& form) {
    if (form.MakeViewCurrent()) UpdateProjection(form);
}

}  // namespace

void NavigateViewByKey(TForm1& form, int key, unsigned shift) {
    const bool ctrl = (shift & kCtrl) != 0, shifted = (shift & kShift) != 0;
    const bool arrow = key == kVkLeft || key == kVkRight || key == kVkUp || key == kVkDown;
    if (!arrow) {
        if (shifted && !ctrl && form.HighlightedNode == 0) form.OglPanel1.SetCursorSlot(kZoomCursor);
        if (ctrl && !shifted && form.HighlightedNode != 0) form.OglPanel1.SetCursorSlot(kPickCursor);
        return;
    }
    if (ctrl) {  // pan: 10 units, 1 with Shift as well
        const float step = shifted ? 1.0f : 10.0f;
        if (key == kVkLeft) form.OrthographicViewOffsetX -= step;
        if (key == kVkRight) form.OrthographicViewOffsetX += step;
        if (key == kVkUp) form.OrthographicViewOffsetY += step;
        if (key == kVkDown) form.OrthographicViewOffsetY -= step;
        UpdateProjectionIfCurrent(form);
    } else if (shifted) {  // zoom
        Zoom(form, (key == kVkLeft || key == kVkDown) ? 1.1f : 1.0f / 1.1f);
        UpdateProjectionIfCurrent(form);
    } else {  // turn; the next frame shows it
        if (key == kVkLeft) SetViewHorizontalAngle(form, form.ViewHorizontalAngle - 5.0f);
        if (key == kVkRight) SetViewHorizontalAngle(form, form.ViewHorizontalAngle + 5.0f);
        if (key == kVkUp) form.ViewVerticalAngle -= 5.0f;
        if (key == kVkDown) form.ViewVerticalAngle += 5.0f;
    }
}

void ResetViewCursor(TForm1& form) {
    form.OglPanel1.SetCursorSlot(form.HighlightedNode != 0 ? kDragCursor : kPointCursor);
}

}  // namespace orvane
