// The main window's textile tools and textile displays, driven through its controls as a user would: the
// element list, the command language's element watches, the textile force range buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/form1.h"
#include "app/gui_state_commands.h"
#include "model/globals.h"
#include "model/textile_elements.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string TestFolder() {
    const fs::path folder =
        fs::current_path() / "scratch" /
        (std::string("textile_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

// A main window over a 3 x 3 textile grid (keys 4101000c .. 4103000c, node (r, c) at (c, r, 0)) in
// CurrentModel, with its warp and weft links; TextileElements starts empty.
struct TextileFixture {
    TextileFixture() : shell(TestFolder()) {
        CurrentModel.Clear();
        TextileElements.Clear();
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                CurrentModel.AddOrMoveNode((4100 + r) * 10000 + c, GeomLibPoint(c, r, 0), 1, 1, 1, false);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) {
                const int32_t key = (4100 + r) * 10000 + c;
                if (c > 1) CurrentModel.InsertElasticLink(key, key - 1, 1.0, 1000.0, 1.0);
                if (r > 1) CurrentModel.InsertElasticLink(key, key - 10000, 1.0, 2000.0, 1.0);
            }
    }
    ~TextileFixture() {
        TextileElements.Clear();
        CurrentModel.Clear();
    }
    TForm1& form() { return shell.form(); }
    ShellFixture shell;
};

TEST(TextileTools, CreateResetAndWatchElementsThroughTheWindow) {
    TextileFixture f;
    ModifyLinkAttributesSection& m = f.form().ModifyLinkAttributes;
    // Without elements, a watch command finds nothing to watch.
    SetGuiStateCommandInt(f.form(), "WatchTextileElement", 41020002);
    EXPECT_EQ(f.form().WatchedTextileElements.Count(), 0);
    m.CreateTextileElementsButton.Click();
    ASSERT_EQ(TextileElements.Count, 1);
    EXPECT_EQ(CurrentModel.NodeKey[TextileElements.Elements[0].RootNode], 41020002);
    SetGuiStateCommandInt(f.form(), "WatchTextileElement", 41020002);
    SetGuiStateCommandInt(f.form(), "WatchTextileElement", 41010002);  // an edge node roots no element
    ASSERT_EQ(f.form().WatchedTextileElements.Count(), 1);
    EXPECT_EQ(f.form().WatchedTextileElements[0], 0);
    m.ResetTextileElementsButton.Click();
    EXPECT_EQ(TextileElements.Count, 0);
}

}  // namespace
}  // namespace orvane
