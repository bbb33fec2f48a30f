#pragma once
// Saving the 3D view as BMP images: the current picture, plan and front views at 256 x 256, the five report
// views into the Utd folder, and the fixed panel sizes for video capture (the "Save View Images" section and
// VideoSizeComboBox of the mode toolbar).  None of these restores the panel's size or the view angles.

#include <string>

namespace orvane {

class TForm1;
class ConsoleSink;
struct BmpImage;

// Reads the picture the 3D panel holds (the last frame drawn into OglPanel1's frame buffer) into `image`, rows
// top first, at the panel's width and height.  Returns false after reporting "SaveDisplayPanelImageToFile:
// Error! ..." on `console` (null: the window's console) when the panel has no picture of a size to save or the
// view has no context.
bool ReadDisplayPanelImage(TForm1& form, BmpImage& image, ConsoleSink* console = nullptr);

// Writes the picture the 3D panel holds (the last frame drawn into OglPanel1's frame buffer, so windows lying
// over the panel are never captured) as a 24-bit BMP file of the panel's width and height.  The file is
// written through a temporary file, so a failed save keeps an earlier one.  Returns false after reporting
// "SaveDisplayPanelImageToFile: Error! ..." on `console` (null: the window's console) when the view has no
// context or the file cannot be written.
bool SaveDisplayPanelImageToFile(TForm1& form, const std::string& file_name, ConsoleSink* console = nullptr);

// The buttons below are saves the user starts: a failed one also shows its console report, with the
// system's reason, in a message box "Save view images".
//
// "Save view": the panel's current picture, without drawing a new frame, to "Render.bmp" in the current
// folder.
void SaveImagesButtonClick(TForm1& form);
// "Save plan view" / "Save front view": the panel at 256 x 256 centred in ViewsPanel, vertical angle 0 or
// -90, horizontal angle 0, one frame in the projection the window shows, to "PlanView.bmp" / "FrontView.bmp".
void TeButton2Click(TForm1& form);
void TeButton4Click(TForm1& form);
// "Save report views": BigOrthoView (640 x 480, oblique, the active projection), then at 320 x 240 with
// preset C and the orthographic projection PlanView, FrontView, SideView and OrthoView, into UtdFolder. Stops
// at the first image that cannot be saved.
void SaveFourViewsButtonClick(TForm1& form);
// "Swap buffers": presents the view's back buffer.
void SwapBuffersTeButtonClick(TForm1& form);
// The video size list: 0 fills the border panel again; 1 and 2 give the named size plus 4 pixels each way;
// 3 to 6 the named size; each centred in OglBorderPanel1.  Any other index changes nothing.
void VideoSizeComboBoxChange(TForm1& form);

// Wires the handlers above to their controls; called once by the window's constructor.
void InstallSaveViewImages(TForm1& form);

}  // namespace orvane
