// The script list and script files of the scripting panel: names confined to the Scripts folder and
// no action that loses a script it was not asked to drop.

#include "app/script/script_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class ScriptLibraryTest : public ::testing::Test {
  protected:
    // Each test has a folder of its own: CTest runs tests side by side in one working folder.
    ScriptLibraryTest() {
        fs::remove_all(root);
        fs::create_directories(folder);
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    const std::string root =
        std::string("library_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path folder = root + "/Scripts";
    ScriptLibrary library{root + "/Scripts/"};
    StringListConsole console;
};

TEST(ScriptNames, OnlyNamesThatStayInTheFolderAreConfined) {
    for (const char* good : {"Script1", "Form finding", "net-2.v3", "Wölbung"})
        EXPECT_TRUE(IsConfinedScriptName(good));
    for (const char* bad : {"", "..", "../evil", "a/b", "a\\b", "x..y", "/etc/passwd", "tab\there"})
        EXPECT_FALSE(IsConfinedScriptName(bad)) << bad;
}

TEST_F(ScriptLibraryTest, AMissingListIsAnEmptyList) {
    EXPECT_EQ(library.LoadRows(), (Lines{""}));
    Write(folder / "ScriptList.txt", "");
    EXPECT_EQ(library.LoadRows(), (Lines{""}));
    Write(folder / "ScriptList.txt", "First\r\nSecond\n");
    EXPECT_EQ(library.LoadRows(), (Lines{"First", "Second"}));
}

TEST_F(ScriptLibraryTest, NewNamesTheScriptAfterTheRowCountAndWritesTheList) {
    ScriptRows rows{""};
    EXPECT_EQ(library.NewScript(rows, &console), 0);
    EXPECT_EQ(rows, (Lines{"Script1"}));
    EXPECT_EQ(Read(folder / "ScriptList.txt"), "Script1\r\n");

    rows = {"Alpha", "Beta"};
    library.NewScript(rows, &console);
    EXPECT_EQ(rows, (Lines{"Script3", "Alpha", "Beta"}));
    EXPECT_FALSE(fs::exists(folder / "Script3.ovs"));  // no script file before "Save..."

    // A name that another script already has is skipped, so saving the new one cannot overwrite it.
    rows = {"Script2"};
    Write(folder / "Script3.ovs", "trace('kept')\r\n");
    library.NewScript(rows, &console);
    EXPECT_EQ(rows, (Lines{"Script4", "Script2"}));
}

TEST_F(ScriptLibraryTest, SaveRenamesOnlyAfterTheNewFileIsWritten) {
    ScriptRows rows{"Old", "Other"};
    Write(folder / "Old.ovs", "trace('old')\r\n");
    Write(folder / "Other.ovs", "trace('other')\r\n");
    ASSERT_TRUE(library.SaveScript(rows, 0, "New", {"trace('new')", "// second line"}, &console));
    EXPECT_EQ(rows, (Lines{"New", "Other"}));
    EXPECT_FALSE(fs::exists(folder / "Old.ovs"));
    EXPECT_EQ(Read(folder / "New.ovs"), "trace('new')\r\n// second line\r\n");
    EXPECT_EQ(Read(folder / "ScriptList.txt"), "New\r\nOther\r\n");
    EXPECT_EQ(library.LoadScript("New", &console), (Lines{"trace('new')", "// second line"}));

    // Saving under the same name rewrites the same file.
    ASSERT_TRUE(library.SaveScript(rows, 0, "New", {"trace(2)"}, &console));
    EXPECT_EQ(Read(folder / "New.ovs"), "trace(2)\r\n");
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(ScriptLibraryTest, SaveRefusesNamesThatLeaveTheFolderOrBelongToAnotherScript) {
    ScriptRows rows{"Mine", "Other"};
    Write(folder / "Mine.ovs", "mine\r\n");
    Write(folder / "Other.ovs", "other\r\n");
    Write(folder / "Unlisted.ovs", "unlisted\r\n");
    const struct {
        const char* name;
        const char* line;
    } refused[] = {
        {"../Escaped", "Scripting: Error! Invalid script name: ../Escaped"},
        {"", "Scripting: Error! Invalid script name: "},
        {"Other", "Scripting: Error! A script named Other already exists."},
        {"Unlisted", "Scripting: Error! A script named Unlisted already exists."},
    };
    for (const auto& r : refused) {
        console.lines.clear();
        EXPECT_FALSE(library.SaveScript(rows, 0, r.name, {"lost?"}, &console)) << r.name;
        EXPECT_EQ(console.lines, (Lines{r.line}));
    }
    EXPECT_EQ(rows, (Lines{"Mine", "Other"}));
    EXPECT_EQ(Read(folder / "Mine.ovs"), "mine\r\n");
    EXPECT_EQ(Read(folder / "Other.ovs"), "other\r\n");
    EXPECT_EQ(Read(folder / "Unlisted.ovs"), "unlisted\r\n");
    EXPECT_FALSE(fs::exists(root + "/Escaped.ovs"));
    EXPECT_FALSE(fs::exists(folder / "ScriptList.txt"));
}

TEST_F(ScriptLibraryTest, DeleteDropsOnlyTheSelectedRow) {
    ScriptRows rows{"A", "B", "C"};
    for (const char* name : {"A", "B", "C"}) Write(folder / (std::string(name) + ".ovs"), name);
    library.DeleteRow(rows, 1, &console);
    EXPECT_EQ(rows, (Lines{"A", "C"}));
    EXPECT_EQ(Read(folder / "ScriptList.txt"), "A\r\nC\r\n");
    for (const char* name : {"A", "B", "C"}) EXPECT_TRUE(fs::exists(folder / (std::string(name) + ".ovs")));

    // Saving another script afterwards keeps the rest of the list.
    ASSERT_TRUE(library.SaveScript(rows, 1, "C", {"c"}, &console));
    EXPECT_EQ(Read(folder / "ScriptList.txt"), "A\r\nC\r\n");

    // The last row gone leaves one empty row; "New" then starts again at Script1.
    rows = {"Only"};
    library.DeleteRow(rows, 0, &console);
    EXPECT_EQ(rows, (Lines{""}));
    library.NewScript(rows, &console);
    EXPECT_EQ(rows, (Lines{"Script1"}));
    EXPECT_EQ(Read(folder / "ScriptList.txt"), "Script1\r\n");
}

TEST_F(ScriptLibraryTest, ListedNamesThatLeaveTheFolderAreNotOpened) {
    Write(root + "/Secret.ovs", "secret\r\n");
    EXPECT_EQ(library.LoadScript("../Secret", &console), Lines{});
    EXPECT_EQ(console.lines, (Lines{"Scripting: Error! Invalid script name: ../Secret"}));
    console.lines.clear();
    EXPECT_EQ(library.LoadScript("NoFileYet", &console), Lines{});  // listed without a file: an empty editor
    EXPECT_TRUE(console.lines.empty());
}

}  // namespace
}  // namespace orvane
