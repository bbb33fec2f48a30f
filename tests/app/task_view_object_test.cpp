// The task view tile: its start layout, the key and file-name rules, and its palette registration.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "app/task_view_object.h"
#include "platform/bmp.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct TaskViewTile : ::testing::Test {
    TaskViewTile() {
        fs::create_directories(dir);
        std::string error;
        EXPECT_TRUE(WriteBmpFile((dir / "Task.bmp").string(), BmpImage::Filled(8, 6, 10, 20, 30), error)) << error;
        std::ofstream(dir / "Task.ovs") << "trace(1)\r\n";
        std::ofstream(dir / "NotAPicture.bmp") << "text";
    }
    std::string In(const char* name) const { return (dir / name).string(); }

    const fs::path dir = fs::current_path() / "task_view";
    Form owner{"TForm1", "Main"};
    TTaskViewObject tile{&owner};
};

TEST_F(TaskViewTile, StartsAsAnEmptyCaptionedTile) {
    EXPECT_EQ(tile.Caption(), "Default 4");
    EXPECT_EQ(tile.Width(), 100);
    EXPECT_EQ(tile.Height(), 100);
    const Image& picture = tile.PictureControl();
    EXPECT_EQ((std::array{picture.Left(), picture.Top(), picture.Width(), picture.Height()}),
              (std::array{10, 10, 80, 60}));
    EXPECT_TRUE(picture.Stretch());
    EXPECT_EQ((std::array{tile.CaptionLabel().Left(), tile.CaptionLabel().Top(), tile.CaptionLabel().Width()}),
              (std::array{0, 80, 99}));
    EXPECT_EQ(tile.CaptionLabel().Caption(), "");
    EXPECT_EQ(tile.NumberOfInputChannels, 0);
    EXPECT_EQ(tile.NumberOfOutputChannels, 0);
    EXPECT_EQ(tile.ImageFilename(), "");
}

TEST_F(TaskViewTile, AnEmptyKeyKeepsThePreviousOne) {
    tile.SetKey("Shading");
    tile.SetKey("");
    EXPECT_EQ(tile.Key(), "Shading");
}

TEST_F(TaskViewTile, FileNamesLoadThePictureAndNameTheScript) {
    tile.SetImageFilename(In("Task.bmp"));
    EXPECT_EQ(tile.PictureControl().Picture().width, 8);
    tile.SetScriptFilename(In("Task.ovs"));
    EXPECT_EQ(tile.CaptionLabel().Caption(), In("Task.ovs"));

    // Empty names are stored and leave picture and caption alone.
    tile.SetImageFilename("");
    tile.SetScriptFilename("");
    EXPECT_EQ(tile.ImageFilename(), "");
    EXPECT_EQ(tile.ScriptFilename(), "");
    EXPECT_EQ(tile.PictureControl().Picture().width, 8);
    EXPECT_EQ(tile.CaptionLabel().Caption(), In("Task.ovs"));

    // A missing script file is reported in the caption whatever the picture; a missing or unreadable picture
    // file clears the picture.
    tile.SetScriptFilename(In("Missing.ovs"));
    EXPECT_EQ(tile.CaptionLabel().Caption(), "No script attatched.");
    for (const char* name : {"Missing.bmp", "NotAPicture.bmp"}) {
        tile.SetImageFilename(In("Task.bmp"));
        tile.SetImageFilename(In(name));
        EXPECT_TRUE(tile.PictureControl().Picture().Empty()) << name;
        EXPECT_EQ(tile.ImageFilename(), In(name));
    }
}

TEST(TaskViewPalette, RegistersTheTileOnceOnItsPage) {
    Register();
    Register();
    const auto& page = ComponentPalette()["OrvaneLib"];
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].class_name, "TTaskViewObject");
    Form owner{"TForm1", "Main"};
    std::unique_ptr<Control> made = page[0].make(&owner);
    EXPECT_EQ(made->Caption(), "Default 4");
    EXPECT_EQ(owner.Children().back(), made.get());
}

}  // namespace
}  // namespace orvane
