#pragma once
// Reads back what a display list draws, through GL's feedback mode: every vertex of every point, line and
// polygon with its position and texture coordinate. The projection maps model x, y one to one onto window
// x, y, so positions come back in model units.

#include <GL/gl.h>

#include <functional>
#include <vector>

#include "view/view_display_lists.h"

namespace orvane {

struct FeedbackVertex {
    double x, y, z;  // model units
    double s, t;     // texture coordinate
    double r, g, b, a;  // colour
};

struct FeedbackPrimitive {
    int kind;  // 1 point, 2 line, 3 or more polygon vertices
    std::vector<FeedbackVertex> vertices;
};

// Runs `draw` in feedback mode under an orthographic projection of x 0..viewport width, y 0..viewport
// height, z -1000..1000, polygons filled, no culling. The current matrices are restored afterwards.
inline std::vector<FeedbackPrimitive> CaptureDrawn(const std::function<void()>& draw) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    draw();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const GLint used = glRenderMode(GL_RENDER);

    std::vector<FeedbackPrimitive> primitives;
    auto vertex = [&](GLint& i) {
        FeedbackVertex v{buffer[i],     buffer[i + 1], 1000.0 * (1.0 - 2.0 * buffer[i + 2]),
                         buffer[i + 7], buffer[i + 8], buffer[i + 3],
                         buffer[i + 4], buffer[i + 5], buffer[i + 6]};
        i += 11;  // x, y, z, RGBA colour, STRQ texture
        return v;
    };
    for (GLint i = 0; i < used;) {
        const GLint token = static_cast<GLint>(buffer[i++]);
        FeedbackPrimitive p{0, {}};
        if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
            token == GL_COPY_PIXEL_TOKEN) {
            p.kind = 1;
            p.vertices.push_back(vertex(i));
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            p.kind = 2;
            p.vertices.push_back(vertex(i));
            p.vertices.push_back(vertex(i));
        } else if (token == GL_POLYGON_TOKEN) {
            const int n = static_cast<int>(buffer[i++]);
            p.kind = n;
            for (int k = 0; k < n; ++k) p.vertices.push_back(vertex(i));
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
            continue;
        } else {
            break;
        }
        primitives.push_back(p);
    }
    return primitives;
}

// What a display list, or one of the model's array lists, draws.
inline std::vector<FeedbackPrimitive> CaptureList(GLuint list) {
    return CaptureDrawn([list] { glCallList(list); });
}
inline std::vector<FeedbackPrimitive> CaptureList(const ModelGeometryList& list) {
    return CaptureDrawn([&list] { list.Draw(); });
}

}  // namespace orvane
