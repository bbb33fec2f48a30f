// Shading: the shaded-area measure read back from the view and the twelve-image shading sequence.

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/other_forms.h"
#include "app/script/orvane_script_server_form.h"
#include "app/sun_position.h"
#include "model/sun_shading.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

// Side of the square the shaded-area measure reads, pixels.
constexpr int kShadedAreaSide = 100;

// Reads the RGB floats of the `width` x `height` block at the lower left corner of the view's colour buffer,
// rows bottom first. Pixels outside the drawn area (a panel smaller than the block) stay black.
std::vector<float> ReadViewBlock(const TForm1& form, int width, int height) {
    std::vector<float> rgb(static_cast<size_t>(width) * height * 3, 0.0f);
    const int readWidth = std::min(width, static_cast<int>(form.ViewportWidth));
    const int readHeight = std::min(height, static_cast<int>(form.ViewportHeight));
    if (readWidth <= 0 || readHeight <= 0) return rgb;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, width);  // rows of the full block, however much is read
    glReadPixels(0, 0, readWidth, readHeight, GL_RGB, GL_FLOAT, rgb.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return rgb;
}

WindowColor PixelColor(const std::vector<float>& rgb, size_t pixel) {
    return RgbColor(ColorComponentByte(rgb[3 * pixel]), ColorComponentByte(rgb[3 * pixel + 1]),
                    ColorComponentByte(rgb[3 * pixel + 2]));
}

}  // namespace

void TForm1::TeButton16Click() {
    if (!MakeViewCurrent()) {
        Console.AppendLine("TeButton16Click: Error! The 3D view has no OpenGL context to read.");
        return;
    }
    const std::vector<float> rgb = ReadViewBlock(*this, kShadedAreaSide, kShadedAreaSide);
    const int count = CountLitPixels(rgb, kShadedAreaSide, kShadedAreaSide);
    // The lit pixels go to the script server's picture at (column, row from the bottom), so the copy stands
    // upside down.
    if (OrvaneScriptServerForm) {
        ScriptCanvas& canvas = OrvaneScriptServerForm->Canvas();
        for (int r = 0; r < kShadedAreaSide; ++r)
            for (int c = 0; c < kShadedAreaSide; ++c) {
                const size_t pixel = static_cast<size_t>(r) * kShadedAreaSide + c;
                if (ColorComponentByte(rgb[3 * pixel]) >= 128)
                    canvas.SetPixelColor(c, r, PixelColor(rgb, pixel));
            }
        OrvaneScriptServerForm->ShowCanvas();
    }
    EnvironmentalPerformance.TotalShadedAreaEdit.SetText(FormatGeneral(count * 0.0001));
}

void TForm1::MakeCompositeSequenceButtonClick() {
    ComboBox& videoSize = ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.VideoSizeComboBox;
    videoSize.SetItemIndex(1);
    App().ProcessMessages();  // the panel takes its new size before the first image
    ViewVerticalAngle = 0.0f;
    EnvironmentalPerformanceSection& e = EnvironmentalPerformance;
    const int tile = kShadingSequenceTile;
    for (int n = 0; n < kShadingSequenceImages; ++n) {
        const int i = n / kShadingSequenceColumns, j = n % kShadingSequenceColumns;
        SunPosition = ShadingSequenceSunPosition(n, e.SunXTrackBar.Position(), e.SunYTrackBar.Position(),
                                                 e.SunZTrackBar.Position());
        if (!MakeViewCurrent()) break;
        BuildShadowDisplayList(*this);
        if (hooks.renderFrame)
            hooks.renderFrame();
        else
            ClearViewToBackground();
        const std::vector<float> rgb = ReadViewBlock(*this, tile, tile);
        SwapViewBuffers();
        if (OrvaneScriptServerForm) {
            ScriptCanvas& canvas = OrvaneScriptServerForm->Canvas();
            // Row k from the bottom of image n lands on picture row 128 i + 127 - k: each tile upright,
            // inside its own 128 rows.
            for (int k = 0; k < tile; ++k)
                for (int l = 0; l < tile; ++l)
                    canvas.SetPixelColor(tile * j + l, tile * i + tile - 1 - k,
                                         PixelColor(rgb, static_cast<size_t>(k) * tile + l));
            OrvaneScriptServerForm->ShowCanvas();
        }
        App().ProcessMessages();
    }
    videoSize.SetItemIndex(0);
}

}  // namespace orvane
