#pragma once
// TTaskViewObject: a picture tile with a caption line underneath, for task panels.  It carries a key, the file
// of its picture, the file of a script and two channel counts.  It is a building block offered on the component
// palette page "OrvaneLib"; no window of the program places one.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/controls.h"

namespace orvane {

class TTaskViewObject : public Panel {
public:
    // A 100 x 100 tile captioned "Default 4": the picture at (10, 10), 80 x 60, stretched; the caption line
    // at (0, 80), 99 wide, centred and empty.  The picture takes over the tile's mouse handlers as they are now.
    explicit TTaskViewObject(Container* owner, std::string name = "TaskViewObject1");

    // The tile's own mouse handlers (those in place at construction go to the picture).
    EventHandler OnClick;
    EventHandler OnDblClick;
    MouseHandler OnMouseDown;
    MouseHandler OnMouseMove;
    MouseHandler OnMouseUp;

    const std::string& Key() const { return key_; }
    // An empty key is ignored.
    void SetKey(const std::string& key);

    const std::string& ImageFilename() const { return image_filename_; }
    // Stores the name; a non-empty name loads the picture from that BMP file, or clears the picture when the
    // file does not exist or cannot be read.  An empty name leaves the picture as it is.
    void SetImageFilename(const std::string& filename);

    const std::string& ScriptFilename() const { return script_filename_; }
    // Stores the name; a non-empty name shows it in the caption line when the file exists, and
    // "No script attatched." when it does not.  An empty name leaves the caption as it is.
    void SetScriptFilename(const std::string& filename);

    int NumberOfInputChannels = 0;
    int NumberOfOutputChannels = 0;

    // The picture control and its handlers, copied from the tile when it was made.
    struct TilePicture : Image {
        using Image::Image;
        EventHandler OnDblClick;
        MouseHandler OnMouseDown;
        MouseHandler OnMouseMove;
        MouseHandler OnMouseUp;
    };
    const TilePicture& PictureControl() const { return picture_; }
    const Label& CaptionLabel() const { return caption_label_; }

private:
    std::string key_;
    std::string image_filename_;
    std::string script_filename_;
    TilePicture picture_;
    Label caption_label_;
};

// The component palette of a form designer: the class names registered on each page, with a maker for each.
struct PaletteEntry {
    std::string class_name;
    std::function<std::unique_ptr<Control>(Container* owner)> make;
};
std::map<std::string, std::vector<PaletteEntry>>& ComponentPalette();

// Registers TTaskViewObject on the palette page "OrvaneLib" (once, however often it is called).
void Register();

}  // namespace orvane
