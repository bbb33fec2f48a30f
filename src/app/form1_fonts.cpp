// The three 3D glyph sets of the main window: annotation, serif italic and symbol (see form1_scene.h).

#include <GL/gl.h>

#include <string>

#include "app/form1.h"
#include "app/form1_scene.h"
#include "view/view_glyphs.h"

namespace orvane {

bool BuildAnnotationFontLists(TForm1& form, const std::string& face, GLuint& listBase, bool symbolEncoding) {
    AnnotationsSection& a = form.Annotations;
    const std::string file =
        FindGlyphFontFile(face, a.AnnotationTextItalicCheckBox.Checked(), a.AnnotationTextBoldCheckBox.Checked());
    if (file.empty()) {
        form.Console.AppendLine("Error! Could not ceate font: " + face);
        return false;
    }
    if (!form.MakeViewCurrent()) {
        form.Console.AppendLine("Error: Could not find DC.");
        return false;
    }
    // A surface without GL behind it (a window that never got its context) builds nothing, as every other
    // view resource.
    if (glGetString(GL_VERSION) == nullptr) return false;
    GlyphSetRequest request;
    request.fontFile = file;
    request.height = AnnotationGlyphHeight(form);
    request.extrusion = a.Text3dExtrusionDepthTrackBar.Position() * 0.01;
    request.encoding = symbolEncoding ? GlyphEncoding::Symbol : GlyphEncoding::Windows1252;
    const bool fresh = listBase == 0;
    if (fresh) listBase = glGenLists(256);
    std::string error;
    if (listBase == 0 || !BuildGlyphListsOnFirstUse(listBase, request, error)) {
        form.Console.AppendLine(listBase == 0 || error.rfind("cannot open", 0) != 0
                                    ? "Error: Could not wglUseFontOutlines."
                                    : "Error: Could not change font.");
        return false;
    }
    return true;
}

void CreateFontsButtonClick(TForm1& form) {
    AnnotationsSection& a = form.Annotations;
    a.AnnotationTextItalicCheckBox.SetChecked(false);
    BuildAnnotationFontLists(form, a.AnnotationTextFontNameEdit.Text(), form.FontLists[0], false);
    a.AnnotationTextItalicCheckBox.SetChecked(true);
    BuildAnnotationFontLists(form, "Times New Roman", form.FontLists[1], false);
    a.AnnotationTextItalicCheckBox.SetChecked(false);
    BuildAnnotationFontLists(form, "Symbol", form.FontLists[2], true);
}

}  // namespace orvane
