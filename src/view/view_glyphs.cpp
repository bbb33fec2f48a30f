// 3D text glyphs from FreeType outlines (see view_glyphs.h).

#include "view/view_glyphs.h"

#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <array>
#include <bitset>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace orvane {

namespace {

// Windows-1252 bytes 0x80..0x9F (0 where the code page has no character).
constexpr uint16_t kCp1252High[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                      0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The symbol font's Greek letters for 'A'..'Z' and 'a'..'z'.
constexpr uint16_t kSymbolUpper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                       0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                       0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
constexpr uint16_t kSymbolLower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                       0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                       0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};

struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    bool Open(const std::string& path) {
        return FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path.c_str(), 0, &face) == 0 &&
               face->units_per_EM > 0;
    }
};

// The contours of one outline as flattened polygons (ems).
using Contour = std::vector<std::array<double, 3>>;

struct OutlineWalk {
    std::vector<Contour> contours;
    double scale = 1.0;
    double lastX = 0, lastY = 0;
    void Point(double x, double y) {
        contours.back().push_back({x * scale, y * scale, 0.0});
        lastX = x, lastY = y;
    }
};

constexpr int kCurveSteps = 8;

int MoveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    w->contours.emplace_back();
    w->Point(to->x, to->y);
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    static_cast<OutlineWalk*>(user)->Point(to->x, to->y);
    return 0;
}
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    const double x0 = w->lastX, y0 = w->lastY;
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = static_cast<double>(i) / kCurveSteps, u = 1 - t;
        w->Point(u * u * x0 + 2 * u * t * c->x + t * t * to->x, u * u * y0 + 2 * u * t * c->y + t * t * to->y);
    }
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    const double x0 = w->lastX, y0 = w->lastY;
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = static_cast<double>(i) / kCurveSteps, u = 1 - t;
        w->Point(u * u * u * x0 + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x,
                 u * u * u * y0 + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y);
    }
    return 0;
}

// Vertices the tessellator makes where contours cross; they live until the list is compiled.
std::deque<std::array<double, 3>>* g_combined = nullptr;

void TessBegin(GLenum type) { glBegin(type); }
void TessEnd() { glEnd(); }
void TessVertex(void* data) { glVertex3dv(static_cast<const double*>(data)); }
void TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out) {
    g_combined->push_back({coords[0], coords[1], coords[2]});
    *out = g_combined->back().data();
}

// One face of the glyph at depth z, facing +z (front) or -z (back).
void TessellateFace(GLUtesselator* tess, std::vector<Contour>& contours, double z, bool evenOdd, bool front) {
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, evenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, front ? 1 : -1);
    glNormal3d(0, 0, front ? 1 : -1);
    for (Contour& c : contours)
        for (auto& p : c) p[2] = z;
    gluTessBeginPolygon(tess, nullptr);
    for (Contour& c : contours) {
        gluTessBeginContour(tess);
        for (auto& p : c) gluTessVertex(tess, p.data(), p.data());
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

void CompileGlyph(FT_Face face, uint32_t codePoint, double height, double extrusion, GLUtesselator* tess) {
    double advance = 0;
    const FT_UInt index = codePoint ? FT_Get_Char_Index(face, codePoint) : 0;
    if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        OutlineWalk walk;
        walk.scale = height / face->units_per_EM;
        FT_Outline_Funcs funcs{};
        funcs.move_to = MoveTo;
        funcs.line_to = LineTo;
        funcs.conic_to = ConicTo;
        funcs.cubic_to = CubicTo;
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk);
        const bool evenOdd = (face->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
        std::deque<std::array<double, 3>> combined;
        g_combined = &combined;
        TessellateFace(tess, walk.contours, 0.0, evenOdd, true);
        TessellateFace(tess, walk.contours, -extrusion, evenOdd, false);
        g_combined = nullptr;
        glBegin(GL_QUADS);
        for (const Contour& c : walk.contours) {
            for (size_t i = 0; i < c.size(); ++i) {
                const auto& a = c[i];
                const auto& b = c[(i + 1) % c.size()];
                const double dx = b[0] - a[0], dy = b[1] - a[1], len = std::hypot(dx, dy);
                if (len == 0) continue;
                glNormal3d(dy / len, -dx / len, 0);
                glVertex3d(a[0], a[1], 0), glVertex3d(b[0], b[1], 0);
                glVertex3d(b[0], b[1], -extrusion), glVertex3d(a[0], a[1], -extrusion);
            }
        }
        glEnd();
        advance = height * face->glyph->advance.x / face->units_per_EM;
    } else if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) == 0) {
        advance = height * face->glyph->advance.x / face->units_per_EM;
    }
    glTranslated(advance, 0, 0);
}

// The font and tessellator of one glyph set; Compile emits one glyph's geometry and its advance.
class GlyphCompiler {
  public:
    GlyphCompiler() = default;
    GlyphCompiler(const GlyphCompiler&) = delete;
    GlyphCompiler& operator=(const GlyphCompiler&) = delete;
    ~GlyphCompiler() {
        if (tess_) gluDeleteTess(tess_);
    }
    bool Open(const GlyphSetRequest& request, std::string& error) {
        if (request.fontFile.empty() || !font_.Open(request.fontFile)) {
            error = "cannot open font file '" + request.fontFile + "'";
            return false;
        }
        request_ = request;
        return true;
    }
    void Compile(uint8_t code) {
        if (!tess_) {
            tess_ = gluNewTess();
            if (!tess_) return;  // no memory for a tessellator: the glyph stays empty
            gluTessCallback(tess_, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(TessBegin));
            gluTessCallback(tess_, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(TessEnd));
            gluTessCallback(tess_, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(TessVertex));
            gluTessCallback(tess_, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(TessCombine));
        }
        CompileGlyph(font_.face, GlyphCodePoint(code, request_.encoding), request_.height, request_.extrusion,
                     tess_);
    }

  private:
    FreeTypeFace font_;
    GlyphSetRequest request_;
    GLUtesselator* tess_ = nullptr;
};

// Glyph sets built on first use, by list base; a set leaves when its last glyph is compiled.
struct PendingGlyphSet {
    GlyphCompiler compiler;
    std::bitset<256> compiled;
};
std::map<GLuint, std::unique_ptr<PendingGlyphSet>>& PendingGlyphSets() {
    static std::map<GLuint, std::unique_ptr<PendingGlyphSet>> sets;
    return sets;
}

}  // namespace

uint32_t GlyphCodePoint(uint8_t code, GlyphEncoding encoding) {
    if (encoding == GlyphEncoding::Symbol) {
        if (code >= 'A' && code <= 'Z') return kSymbolUpper[code - 'A'];
        if (code >= 'a' && code <= 'z') return kSymbolLower[code - 'a'];
        return code < 0x80 ? code : 0;
    }
    if (code >= 0x80 && code < 0xA0) return kCp1252High[code - 0x80];
    return code;
}

std::string FindGlyphFontFile(const std::string& face, bool italic, bool bold) {
    std::string family = face;
    if (face == "Verdana" || face == "Symbol") family = "DejaVu Sans";
    if (face == "Times New Roman") family = "Liberation Serif";
    if (!FcInit()) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

bool BuildGlyphLists(GLuint listBase, const GlyphSetRequest& request, std::string& error) {
    GlyphCompiler compiler;
    if (!compiler.Open(request, error)) return false;
    PendingGlyphSets().erase(listBase);  // these lists now hold every glyph of this request
    for (int code = 0; code < 256; ++code) {
        glNewList(listBase + code, GL_COMPILE);
        compiler.Compile(static_cast<uint8_t>(code));
        glEndList();
    }
    return true;
}

bool BuildGlyphListsOnFirstUse(GLuint listBase, const GlyphSetRequest& request, std::string& error) {
    auto set = std::make_unique<PendingGlyphSet>();
    if (!set->compiler.Open(request, error)) return false;
    PendingGlyphSets()[listBase] = std::move(set);
    return true;
}

void DrawGlyphString(GLuint listBase, const std::string& text) {
    if (listBase == 0 || text.empty()) return;
    const auto found = PendingGlyphSets().find(listBase);
    PendingGlyphSet* set = found == PendingGlyphSets().end() ? nullptr : found->second.get();
    bool missing = false;
    if (set)
        for (const char c : text) missing = missing || !set->compiled[static_cast<uint8_t>(c)];
    GLint compiling = 0;
    if (missing) glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (missing && compiling != 0) {
        // No list can be compiled inside another: the glyphs not compiled yet go in as geometry.
        for (const char c : text) {
            const auto code = static_cast<uint8_t>(c);
            if (set->compiled[code]) {
                glCallList(listBase + code);
            } else {
                set->compiler.Compile(code);
            }
        }
        return;
    }
    if (missing) {
        for (const char c : text) {
            const auto code = static_cast<uint8_t>(c);
            if (set->compiled[code]) continue;
            glNewList(listBase + code, GL_COMPILE);
            set->compiler.Compile(code);
            glEndList();
            set->compiled[code] = true;
        }
        if (set->compiled.all()) PendingGlyphSets().erase(found);
    }
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}

int CompiledGlyphCount(GLuint listBase) {
    const auto found = PendingGlyphSets().find(listBase);
    return found == PendingGlyphSets().end() ? 256 : static_cast<int>(found->second->compiled.count());
}

}  // namespace orvane
