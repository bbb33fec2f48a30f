// The main window's display lists and textures: start-up resources, the model's lists from the window's
// settings, the pickers' start textures and the start model (see form1_view.h).

#include <filesystem>

#include "app/form1.h"
#include "app/form1_view.h"
#include "app/form1_view_readers.h"
#include "model/globals.h"
#include "view/view_model_lists.h"
#include "view/view_resources.h"
#include "view/view_textures.h"

namespace orvane {

namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Loads one picker's image into `name` when the file exists (a missing file leaves the texture alone, as the
// pickers do); an unreadable one is reported.
void LoadPickerImage(TForm1& form, GLuint& name, const std::string& path, const std::string& maskPath) {
    if (!FileExists(path)) return;
    std::string error;
    const bool ok = !maskPath.empty() && FileExists(maskPath) ? LoadBmpTextureWithMask(name, path, maskPath, error)
                                                              : LoadBmpTexture(name, path, error);
    if (!ok) form.Console.AppendLine("CreateViewResources: Error! Could not load texture: " + error);
}

// The images the texture pickers name at start-up: surface "Soap", props "SkyBoxTerrainTracing" (no mask at
// start), trees "Palm002" with its mask, tracing planes "DefaultTracingX", "DefaultTracingY", "DefaultTracingZ".
void LoadStartPickerTextures(TForm1& form, ViewTextures& t) {
    const std::string images = form.ApplicationFolder + "Library/Images/";
    LoadPickerImage(form, t.SurfaceTexture, images + "Soap.bmp", "");
    LoadPickerImage(form, t.PropTexture, images + "SkyBoxTerrainTracing.bmp", "");
    LoadPickerImage(form, t.TreeTexture, images + "Trees/Palm002.bmp", images + "Trees/Palm002Mask.bmp");
    LoadPickerImage(form, t.TracingTextureX, images + "DefaultTracingX.bmp", "");
    LoadPickerImage(form, t.TracingTextureY, images + "DefaultTracingY.bmp", "");
    LoadPickerImage(form, t.TracingTextureZ, images + "DefaultTracingZ.bmp", "");
}

// The texts of the four texture placement edits, each followed by a NUL (no edit text holds one).
std::string PlacementTexts(const TForm1& form) {
    const TextileSurfacesSection& s = form.TextileSurfaces;
    std::string texts;
    for (const Edit* e : {&s.SurfaceTextureOriginXEdit, &s.SurfaceTextureOriginYEdit, &s.SurfaceTextureRealWidthEdit,
                          &s.SurfaceTextureRealHeightEdit})
        texts += e->Text() + '\0';
    return texts;
}

TexturePlacement PlacementOf(TForm1& form) {
    Form1ViewReaders& r = *form.viewReaders;
    TextileSurfacesSection& s = form.TextileSurfaces;
    TexturePlacement p;
    p.originX = r.textureOriginX.Read(s.SurfaceTextureOriginXEdit.Text(), &form.Console);
    p.originY = r.textureOriginY.Read(s.SurfaceTextureOriginYEdit.Text(), &form.Console);
    p.width = r.textureWidth.Read(s.SurfaceTextureRealWidthEdit.Text(), &form.Console);
    p.height = r.textureHeight.Read(s.SurfaceTextureRealHeightEdit.Text(), &form.Console);
    return p;
}

}  // namespace

void CreateViewResources(TForm1& form) {
    ViewResourceHooks hooks;
    hooks.buildResponseTestLists = form.ViewHooks.buildResponseTestLists;
    if (form.ViewHooks.loadPickerTextures)
        hooks.loadPickerTextures = form.ViewHooks.loadPickerTextures;
    else
        hooks.loadPickerTextures = [&form](ViewTextures& t) { LoadStartPickerTextures(form, t); };
    CreateViewResources(form.Lists, form.Textures, form.ApplicationFolder, hooks, &form.Console);
}

void BuildTextileSurfaceDisplayList(TForm1& form, const std::vector<int>* drawOrder) {
    ++form.SurfaceListBuilds;
    form.SurfaceListPlacementTexts = PlacementTexts(form);
    BuildTextileSurfaceDisplayList(form.Lists.SurfaceList, form.Textures.SurfaceTexture, CurrentModel,
                                   ReferenceModel, PlacementOf(form), SurfaceMeshNormals(), drawOrder);
}

void FollowSurfaceTexturePlacement(TForm1& form) {
    if (form.SurfaceListPlacementTexts.empty() || form.SurfaceListPlacementTexts == PlacementTexts(form)) return;
    BuildTextileSurfaceDisplayList(form);
}

void BuildShadowDisplayList(TForm1& form) {
    Form1ViewReaders& r = *form.viewReaders;
    const double x = r.shadowLookAtX.Read(form.View.CameraLookAtXTeLabeledEdit.Text(), &form.Console);
    const double y = r.shadowLookAtY.Read(form.View.CameraLookAtYTeLabeledEdit.Text(), &form.Console);
    BuildShadowDisplayList(form.Lists.ShadowList, CurrentModel, x, y, SunPosition, SunRayDirection);
}

void BuildPropsDisplayList(TForm1& form) {
    BuildPropsDisplayList(form.Lists.PropsList, form.Textures.PropTexture, AuxiliaryModel, PlacementOf(form),
                          PropMeshNormals());
}

void RebuildModelDisplayLists(TForm1& form) {
    ModelListSettings settings;
    settings.placement = PlacementOf(form);
    settings.showShadow = form.EnvironmentalPerformance.ShowShadowCheckBox.Checked();
    settings.showRestraints = form.Contacting.ShowRestraintsCheckBox.Checked();
    Form1ViewReaders& r = *form.viewReaders;
    settings.lookAtX = r.shadowLookAtX.Read(form.View.CameraLookAtXTeLabeledEdit.Text(), &form.Console);
    settings.lookAtY = r.shadowLookAtY.Read(form.View.CameraLookAtYTeLabeledEdit.Text(), &form.Console);
    ++form.SurfaceListBuilds;
    form.SurfaceListPlacementTexts = PlacementTexts(form);
    RebuildModelDisplayLists(form.Lists, form.Textures, CurrentModel, ReferenceModel, settings, SunPosition,
                             SunRayDirection);
}

void LoadStartModel(TForm1& form) {
    const std::string path = form.ApplicationFolder + "Sample.ovm";
    if (!FileExists(path)) return;
    // Read into a scratch record first: a file that fails to load leaves the models as they were.
    // Its progress lines are kept back; only a failure reaches the console.
    auto model = std::make_unique<OrvaneDynamicModel>();
    StringListConsole progress;
    if (!model->LoadFromOVMFile(path, &progress)) {
        for (const std::string& line : progress.lines) form.Console.AppendLine(line);
        return;
    }
    CurrentModel = *model;
    ReferenceModel = *model;
    form.ModelChanges.MarkUnchanged();
    RebuildModelDisplayLists(form);
}

}  // namespace orvane
