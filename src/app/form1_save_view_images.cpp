// Saving the 3D view as BMP images, and the fixed panel sizes for video capture.

#include "app/form1_save_view_images.h"

#include <GL/gl.h>

#include <functional>
#include <iterator>
#include <vector>

#include "app/form1.h"
#include "app/gui_state_commands.h"
#include "platform/bmp.h"

namespace orvane {

namespace {

constexpr const char* kSaveOperation = "SaveDisplayPanelImageToFile: ";
// The caption of the message box a failed save shows.
constexpr const char* kSaveCaption = "Save view images";

// Fixes the 3D panel at width x height pixels with its top-left corner at (left, top), then lets the window
// take the new size: the resize handler sets the projection, pending events let the toolkit resize the
// panel's frame buffer.
void PlacePanel(TForm1& form, int width, int height, int left, int top) {
    GlPanel& panel = form.OglPanel1;
    panel.SetAlign(Align::None);
    panel.SetWidth(width);
    panel.SetHeight(height);
    panel.SetLeft(left);
    panel.SetTop(top);
    form.FormResize();
    form.App().ProcessMessages();
}

// The panel at width x height, centred in ViewsPanel (each quotient truncated toward zero).
void PlacePanelCentredInViews(TForm1& form, int width, int height) {
    PlacePanel(form, width, height, (form.ViewsPanel.Width() - width) / 2,
               (form.ViewsPanel.Height() - height) / 2);
}

// Sets the view angles, draws and presents one frame, and saves it.
bool RenderAndSaveView(TForm1& form, float vertical, float horizontal, const std::string& file_name,
                       ConsoleSink& console) {
    form.ViewVerticalAngle = vertical;
    SetViewHorizontalAngle(form, horizontal);
    form.RenderAndPresentFrame();
    return SaveDisplayPanelImageToFile(form, file_name, &console);
}

// Runs the saves of one button; a failure also shows in a message box.  True when they all succeeded.
bool SaveFromButton(TForm1& form, const std::function<bool(ConsoleSink& console)>& save) {
    return SaveFromWindow(form.App().Services(), form.Console, kSaveCaption, save);
}

void SaveFixedSizeView(TForm1& form, float vertical, const char* file_name) {
    PlacePanelCentredInViews(form, 256, 256);
    SaveFromButton(form, [&](ConsoleSink& console) {
        return RenderAndSaveView(form, vertical, 0.0f, file_name, console);
    });
}

}  // namespace

bool ReadDisplayPanelImage(TForm1& form, BmpImage& image, ConsoleSink* to) {
    ConsoleSink& console = to ? *to : form.Console;
    const int width = form.OglPanel1.Width();
    const int height = form.OglPanel1.Height();
    if (width < 1 || height < 1 || width > MaxBmpDimension || height > MaxBmpDimension) {
        console.AppendLine(std::string(kSaveOperation) + "Error! The 3D view has no picture of a size to save (" +
                           std::to_string(width) + " x " + std::to_string(height) + ").");
        return false;
    }
    if (!form.MakeViewCurrent()) {
        console.AppendLine(std::string(kSaveOperation) + "Error! The 3D view has no picture to save.");
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom first; the image's rows top first.
    image.width = width;
    image.height = height;
    image.rgba.resize(pixels.size());
    const size_t row_bytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = pixels.data() + static_cast<size_t>(height - 1 - y) * row_bytes;
        std::copy(from, from + row_bytes, image.rgba.begin() + static_cast<ptrdiff_t>(y * row_bytes));
    }
    return true;
}

bool SaveDisplayPanelImageToFile(TForm1& form, const std::string& file_name, ConsoleSink* to) {
    ConsoleSink& console = to ? *to : form.Console;
    BmpImage image;
    if (!ReadDisplayPanelImage(form, image, &console)) return false;
    std::string error;
    if (!WriteBmpFile(file_name, image, error)) {
        console.AppendLine(std::string(kSaveOperation) + "Error! " + error);
        return false;
    }
    return true;
}

void SaveImagesButtonClick(TForm1& form) {
    SaveFromButton(form, [&](ConsoleSink& console) {
        return SaveDisplayPanelImageToFile(form, "Render.bmp", &console);
    });
}

void TeButton2Click(TForm1& form) { SaveFixedSizeView(form, 0.0f, "PlanView.bmp"); }

void TeButton4Click(TForm1& form) { SaveFixedSizeView(form, -90.0f, "FrontView.bmp"); }

void SaveFourViewsButtonClick(TForm1& form) {
    const std::string& folder = form.UtdFolder;
    // What a failed save puts back: the panel's placement, the view angles and the projection.
    GlPanel& panel = form.OglPanel1;
    const Align align = panel.Alignment();
    const int left = panel.Left(), top = panel.Top(), width = panel.Width(), height = panel.Height();
    const float vertical = form.ViewVerticalAngle, horizontal = GetViewHorizontalAngle(form);
    const bool perspective = form.View.PerspectiveViewCheckBox.Checked();
    const bool saved = SaveFromButton(form, [&](ConsoleSink& console) {
        PlacePanelCentredInViews(form, 640, 480);
        if (!RenderAndSaveView(form, -45.0f, -135.0f, folder + "BigOrthoView.bmp", console)) return false;
        PlacePanelCentredInViews(form, 320, 240);
        UserDisplayPresetTeButtonCClick(form);
        form.View.PerspectiveViewCheckBox.SetChecked(false);
        struct ReportView {
            float vertical, horizontal;
            const char* file_name;
        };
        for (const ReportView& v :
             {ReportView{0.0f, 0.0f, "PlanView.bmp"}, ReportView{-90.0f, 0.0f, "FrontView.bmp"},
              ReportView{-90.0f, -90.0f, "SideView.bmp"}, ReportView{-45.0f, -135.0f, "OrthoView.bmp"}}) {
            if (!RenderAndSaveView(form, v.vertical, v.horizontal, folder + v.file_name, console))
                return false;
        }
        return true;
    });
    if (saved) return;  // the panel stays at 320 x 240 in the orthographic oblique view
    PlacePanel(form, width, height, left, top);
    if (align != Align::None) {
        panel.SetAlign(align);
        form.FormResize();
        form.App().ProcessMessages();
    }
    form.View.PerspectiveViewCheckBox.SetChecked(perspective);
    form.ViewVerticalAngle = vertical;
    SetViewHorizontalAngle(form, horizontal);
    form.RenderAndPresentFrame();
}

void SwapBuffersTeButtonClick(TForm1& form) { form.SwapViewBuffers(); }

void VideoSizeComboBoxChange(TForm1& form) {
    struct VideoSize {
        int width, height, margin;  // margin: the extra pixels left out of the centring
    };
    // Items 1 and 2 are 4 pixels larger than named (the panel's border in the capture).
    static const VideoSize kSizes[] = {{0, 0, 0},     {132, 132, 4}, {324, 244, 4}, {640, 480, 0},
                                       {550, 400, 0}, {640, 200, 0}, {640, 240, 0}};
    const int item = form.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.VideoSizeComboBox.ItemIndex();
    if (item < 0 || item >= static_cast<int>(std::size(kSizes))) return;
    if (item == 0) {
        form.OglPanel1.SetAlign(Align::Client);
        form.FormResize();
        return;
    }
    const VideoSize& s = kSizes[item];
    const Panel& border = form.OglBorderPanel1;
    PlacePanel(form, s.width, s.height, (border.Width() - s.width - s.margin) / 2,
               (border.Height() - s.height - s.margin) / 2);
}

void InstallSaveViewImages(TForm1& form) {
    TForm1* f = &form;
    SaveViewImagesSection& s = form.SaveViewImages;
    s.SaveImagesButton.OnClick = [f] { SaveImagesButtonClick(*f); };
    s.TeButton2.OnClick = [f] { TeButton2Click(*f); };
    s.TeButton4.OnClick = [f] { TeButton4Click(*f); };
    s.SaveFourViewsButton.OnClick = [f] { SaveFourViewsButtonClick(*f); };
    s.SwapBuffersTeButton.OnClick = [f] { SwapBuffersTeButtonClick(*f); };
    form.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.VideoSizeComboBox.OnChange = [f] {
        VideoSizeComboBoxChange(*f);
    };
}

}  // namespace orvane
