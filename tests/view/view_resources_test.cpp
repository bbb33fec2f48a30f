// Start-up resources: every list exists, the hooks run before the lists that bind their textures, and the
// wrinkle texture is optional.

#include "view/view_resources.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "gl_test_context.h"
#include "view/view_textures.h"

namespace orvane {
namespace {

using ViewResourcesTest = GlTest;

// Clears the binding first, so a texture found bound afterwards must come from the list. This
// works only for lists that leave their texture bound.
GLint BindingAfterCalling(GLuint list) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glCallList(list);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

TEST_F(ViewResourcesTest, MakesEveryListAndBindsThePickerTextures) {
    const std::string folder = "app_ok/";
    std::filesystem::create_directories(folder + "Library/Images");
    std::string error;
    // The bitmap has to be on disk before CreateViewResources runs, as that call looks for it
    // under the folder it is given.
    ASSERT_TRUE(WriteBmpFile(folder + "Library/Images/WarpWrinkled.bmp", BmpImage::Filled(8, 8, 1, 2, 3), error));

    ViewDisplayLists lists;
    ViewTextures textures;
    std::vector<std::string> order;
    ViewResourceHooks hooks;
    hooks.buildResponseTestLists = [&](ViewDisplayLists& l) {
        EXPECT_NE(l.StrutCylinderList, 0u);  // runs after the primitives
        order.push_back("response");
    };
    hooks.loadPickerTextures = [&](ViewTextures& t) {
        order.push_back("pickers");
        // A display list records the texture name it is compiled with. These names must therefore
        // exist before the plane and tree lists are built, or the lists would bind 0.
        for (GLuint* name : {&t.TracingTextureX, &t.TracingTextureY, &t.TracingTextureZ, &t.TreeTexture})
            UploadViewTexture(*name, std::vector<uint8_t>(ViewTextureSize * ViewTextureSize * 4, 128));
    };
    StringListConsole console;
    CreateViewResources(lists, textures, folder, hooks, &console);
    EXPECT_EQ(order, (std::vector<std::string>{"response", "pickers"}));
    EXPECT_TRUE(console.lines.empty());
    EXPECT_NE(textures.WrinkleTexture, 0u);

    const std::vector<GLuint> ids = {
        lists.AxesList,          lists.GridList,          lists.DiskList,           lists.MarkerSphereList,
        lists.ConeHeadList,      lists.ThinConeHeadList,  lists.UnitCylinderList,   lists.StrutCylinderList,
        lists.ArrowList,         lists.ThinArrowList,     lists.TracingPlaneListX,  lists.TracingPlaneListY,
        lists.TracingPlaneListZ, lists.TreeBillboardList};
    for (GLuint id : ids) EXPECT_TRUE(glIsList(id)) << id;
    // A set drops duplicates, so equal sizes mean that no two members share one list.
    EXPECT_EQ(std::set<GLuint>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(BindingAfterCalling(lists.TracingPlaneListX), static_cast<GLint>(textures.TracingTextureX));
    EXPECT_EQ(BindingAfterCalling(lists.TracingPlaneListZ), static_cast<GLint>(textures.TracingTextureZ));
    EXPECT_EQ(BindingAfterCalling(lists.TreeBillboardList), static_cast<GLint>(textures.TreeTexture));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));  // the textured lists switch texturing off behind them
    // GL holds an error until it is read, so this one check covers all calls above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A missing file is normal and stays silent, while a file that cannot be read gives one message.
// Neither leaves a texture, and the empty hooks show that both are optional.
TEST_F(ViewResourcesTest, WrinkleTextureIsOptionalAndABrokenOneIsReported) {
    ViewDisplayLists lists;
    ViewTextures textures;
    StringListConsole console;
    CreateViewResources(lists, textures, "app_missing/", {}, &console);
    EXPECT_EQ(textures.WrinkleTexture, 0u);
    EXPECT_TRUE(console.lines.empty());

    std::filesystem::create_directories("app_broken/Library/Images");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is read.
    std::ofstream("app_broken/Library/Images/WarpWrinkled.bmp") << "not a bitmap";
    ViewDisplayLists lists2;
    ViewTextures textures2;
    CreateViewResources(lists2, textures2, "app_broken/", {}, &console);
    EXPECT_EQ(textures2.WrinkleTexture, 0u);
    // The console is shared by both calls and was empty after the first, so this line belongs to
    // the second. The assertion is fatal because lines[0] is read next.
    ASSERT_EQ(console.lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(console.lines[0].rfind("CreateViewResources: Error! ", 0), 0u) << console.lines[0];
}

}  // namespace
}  // namespace orvane
