// The launch benchmark's peer: a bare Qt window holding one GL widget of 1000 x 650 that clears to grey, with
// the compatibility-profile format the program asks for.
#include <GL/gl.h>

#include <QApplication>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

namespace {

class ClearingWidget : public QOpenGLWidget {
protected:
    void paintGL() override {
        glClearColor(0.33f, 0.33f, 0.33f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    ClearingWidget widget;
    widget.resize(1000, 650);
    widget.show();
    return app.exec();
}
