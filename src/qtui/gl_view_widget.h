#pragma once
// The GL surface of a GlPanel: a QOpenGLWidget with a compatibility-profile context.
//
// Handlers draw into it at any time (timer, idle, a button): MakeCurrent binds the widget's frame buffer, the
// handler draws and may read pixels back, and Present asks Qt to show the frame.  The frame buffer keeps its
// content between frames, so a repaint Qt asks for shows the last frame without drawing; only when Qt has
// lost the picture (a resize) does the panel's OnRepaint draw the current state again, without advancing
// anything.

#include <QOpenGLWidget>

#include "controls/application.h"

namespace orvane {

class QtServices;

class GlViewWidget : public QOpenGLWidget, public GlSurface {
  public:
    GlViewWidget(GlPanel& panel, Application& app, QtServices& services, QWidget* parent);
    ~GlViewWidget() override;

    bool MakeCurrent() override;
    void Present() override;

    // Shows the cursor of the panel's cursor slot.
    void SyncCursor();
    // Follows the panel's placement: a panel without alignment and with a size set keeps that size (in device
    // pixels), centred in its container; otherwise it fills the container.
    void SyncPlacement();

  protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    // A panel of its own size stays centred when the container's layout places it at the corner.
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

  private:
    MouseEvent Translate(const QMouseEvent* e) const;
    GlPanel& panel_;
    Application& app_;
    QtServices& services_;
    void CentreInContainer();
    bool frame_presented_ = false;
    bool fixed_placement_ = false;  // the panel has a size of its own (no alignment)  // the frame buffer
                                    // holds a frame drawn by a handler, not yet shown
};

// ShiftFlag bits of the keyboard modifiers and mouse buttons held.
unsigned ShiftFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

}  // namespace orvane
