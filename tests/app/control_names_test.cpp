// One control per name: every window of the program, walked over its whole control tree (menus and moved
// controls included), holds no two controls of the same name.  Handlers, commands, presets and demo steps find
// controls by name, so a second control of a name would take their writes away from the one that is drawn.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell_fixture.h"

namespace orvane {
namespace {

void CountNames(const Container& c, std::map<std::string, int>& counts) {
    for (const Control* child : c.Children()) {
        ++counts[child->Name()];
        if (const auto* inner = dynamic_cast<const Container*>(child)) CountNames(*inner, counts);
    }
}

// "Window: name x count" for every name held more than once in the window's tree; empty when none is.
std::string DuplicateNames(const Form& form) {
    std::map<std::string, int> counts;
    ++counts[form.Name()];
    CountNames(form, counts);
    std::string report;
    for (const auto& [name, count] : counts)
        if (count > 1) report += form.Name() + ": " + name + " x " + std::to_string(count) + "\n";
    return report;
}

TEST(ControlNames, NoWindowHoldsTwoControlsOfOneName) {
    ShellFixture f(BuiltApplicationFolder());
    ASSERT_NE(SplashForm, nullptr);
    std::string report = DuplicateNames(*SplashForm);
    ASSERT_EQ(f.app.Forms().size(), 6u);
    for (const Form* form : f.app.Forms()) report += DuplicateNames(*form);
    EXPECT_EQ(report, "");
}

TEST(ControlNames, StayUniqueAfterStartUpMovesTheLibraryColumn) {
    ShellFixture f(BuiltApplicationFolder());
    f.form().ShowForm();  // FormShow undocks the library column into the library window
    std::string report;
    for (const Form* form : f.app.Forms()) report += DuplicateNames(*form);
    EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace orvane
