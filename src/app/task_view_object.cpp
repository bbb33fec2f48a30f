#include "app/task_view_object.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvane {

namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

TTaskViewObject::TTaskViewObject(Container* owner, std::string name)
    : Panel(owner, std::move(name), "Default 4"), picture_(this, "Image"), caption_label_(this, "Label") {
    SetWidth(100);
    SetHeight(100);

    constexpr int kMargin = 10;
    picture_.SetLeft(kMargin);
    picture_.SetTop(kMargin);
    picture_.SetWidth(100 - 2 * kMargin);
    picture_.SetHeight(100 - 4 * kMargin);
    picture_.SetStretch(true);
    picture_.OnClick = OnClick;
    picture_.OnDblClick = OnDblClick;
    picture_.OnMouseDown = OnMouseDown;
    picture_.OnMouseMove = OnMouseMove;
    picture_.OnMouseUp = OnMouseUp;

    caption_label_.SetLeft(0);
    caption_label_.SetTop(100 - 2 * kMargin);
    caption_label_.SetWidth(99);
    caption_label_.SetCaption("");
}

void TTaskViewObject::SetKey(const std::string& key) {
    if (!key.empty()) key_ = key;
}

void TTaskViewObject::SetImageFilename(const std::string& filename) {
    image_filename_ = filename;
    if (filename.empty()) return;
    std::string error;
    if (!FileExists(filename) || !picture_.LoadFromFile(filename, error)) picture_.ClearPicture();
}

void TTaskViewObject::SetScriptFilename(const std::string& filename) {
    script_filename_ = filename;
    if (filename.empty()) return;
    caption_label_.SetCaption(FileExists(filename) ? filename : "No script attatched.");
}

std::map<std::string, std::vector<PaletteEntry>>& ComponentPalette() {
    static std::map<std::string, std::vector<PaletteEntry>> palette;
    return palette;
}

void Register() {
    std::vector<PaletteEntry>& page = ComponentPalette()["OrvaneLib"];
    const bool known = std::any_of(page.begin(), page.end(),
                                   [](const PaletteEntry& e) { return e.class_name == "TTaskViewObject"; });
    if (known) return;
    page.push_back({"TTaskViewObject", [](Container* owner) -> std::unique_ptr<Control> {
                        return std::make_unique<TTaskViewObject>(owner);
                    }});
}

}  // namespace orvane
