// Models in and out of the main window apart from the command language: the clear and save buttons, the
// "Open..." menu of the top toolbar, "OVM", the debug model, and the sample models of the library column with
// the project loader `LoadProjectModelFiles`.
//
// Index
//   [SECTION] Helpers           hourglass, file dialogs, display lists, name checks
//   [SECTION] Clear and save    and the question before a changed model is thrown away
//   [SECTION] Open menu         Load..., Load Orvane model..., Load Ein..., Import Dre..., Import 3ds
//   prop...,
//                               Load theme...
//   [SECTION] Projects          LoadProjectModelFiles and the library's sample model buttons
//
// Every reader here parses the whole file before it changes a model, so a file that cannot be read is
// reported on the console and leaves the models as they were.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/gui_state_commands.h"
#include "model/constant_volume_state.h"
#include "model/globals.h"
#include "model/textile_elements.h"
#include "platform/console_sink.h"

namespace orvane {

// [SECTION] Helpers
// ---------------------------------------------------------------------------------------------
namespace {

// The filters of the open dialog, positions counted from 1.
constexpr const char* kOpenFilter =
    "All files (*.*)|*.*|Orvane model files (*.ovm)|*.ovm|EIN files (*.ein)|*.ein|DRE files (*.dre)|*.dre|"
    "Discreet (*.3ds)|*.3ds|All skin files (*.msstyles;*.mskn)|*.msstyles;*.mskn|"
    "Theme engine skin files (*.mskn)|*.mskn|MS Style skin files (*.msstyles)|*.msstyles";
constexpr const char* kSaveFilter =
    "All files (*.*)|*.*|Orvane model files (*.ovm)|*.ovm|EIN files (*.ein)|*.ein|DRE files (*.dre)|*.dre";

enum OpenFilter {
    kAllFiles = 1,
    kNativeModels = 2,
    kEinFiles = 3,
    kDreFiles = 4,
    kDiscreetFiles = 5,
    kAllSkins = 6,
    kThemeEngineSkins = 7,
    kVisualStyleSkins = 8,
};

const char* FilterName(int index) {
    static const char* const names[] = {"All files (*.*)",
                                        "Orvane model files (*.ovm)",
                                        "EIN files (*.ein)",
                                        "DRE files (*.dre)",
                                        "Discreet (*.3ds)",
                                        "All skin files (*.msstyles;*.mskn)",
                                        "Theme engine skin files (*.mskn)",
                                        "MS Style skin files (*.msstyles)"};
    return index >= 1 && index <= 8 ? names[index - 1] : "an unknown filter";
}

bool IsSkinFilter(int index) { return index >= kAllSkins && index <= kVisualStyleSkins; }

// The hourglass over the application while a file operation works; the window's own cursor afterwards.
class Hourglass {
  public:
    explicit Hourglass(TForm1& form) : services_(form.App().Services()) { services_.SetBusyCursor(true); }
    ~Hourglass() { services_.SetBusyCursor(false); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

  private:
    DesktopServices& services_;
};

FileDialogResult AskOpenFile(TForm1& form, const char* title, int filter, const std::string& initialDir) {
    FileDialogOptions options;
    options.title = title;
    options.filter = kOpenFilter;
    options.filter_index = filter;
    options.initial_dir = initialDir;
    return form.App().Services().ChooseOpenFile(options);
}

// The display lists follow CurrentModel (they need the view's context; without one the next show builds
// them).
void RebuildLists(TForm1& form) {
    if (form.MakeViewCurrent()) RebuildModelDisplayLists(form);
}

void RebuildPropsList(TForm1& form) {
    if (form.MakeViewCurrent()) BuildPropsDisplayList(form);
}

void ForwardLines(TForm1& form, const StringListConsole& lines) {
    for (const std::string& line : lines.lines) form.Console.AppendLine(line);
}

// A file chosen under a filter the menu item does not read is not loaded; the user is told why.
void ReportWrongFilter(TForm1& form, const char* handler, int chosen, int expected) {
    form.Console.AppendLine(std::string(handler) + ": Error! Nothing loaded: the file was chosen under \"" +
                            FilterName(chosen) + "\", not \"" + FilterName(expected) + "\".");
}

// The open dialog of a menu item that reads one kind of file: the chosen path, or the empty text when the
// dialog was cancelled or closed under another filter (which is reported).
std::string AskFileOfKind(TForm1& form, const char* handler, const char* title, int filter,
                          const std::string& initialDir) {
    const FileDialogResult chosen = AskOpenFile(form, title, filter, initialDir);
    if (chosen.path.empty()) return {};
    const bool accepted =
        filter == kAllSkins ? IsSkinFilter(chosen.filter_index) : chosen.filter_index == filter;
    if (!accepted) {
        ReportWrongFilter(form, handler, chosen.filter_index, filter);
        return {};
    }
    return chosen.path;
}

void ResetInspection(TForm1& form) {
    form.HighlightedNode = 0;
    form.InspectedCable = 0;
    form.InspectedTextileElement = 0;
    form.InspectedElementNodes[0] = 0;
}

// A whole model read into CurrentModel and ReferenceModel (the surface texture follows ReferenceModel).
bool LoadNativeModelPair(TForm1& form, const std::string& path, ConsoleSink* console) {
    if (!CurrentModel.LoadFromOVMFile(path, console)) return false;
    ReferenceModel.LoadFromOVMFile(path, nullptr);
    form.ModelChanges.MarkUnchanged();
    form.ResetStressRatioSlider();
    if (form.Misc.RandomiseTextileSurfaceTextureCheckBox.Checked()) JitterReferenceModelTexture();
    return true;
}

void ReadEinIntoCurrentModel(TForm1& form, const std::string& path) {
    if (CurrentModel.LoadFromEinFile(path, &form.Console)) {
        form.ModelChanges.MarkUnchanged();
        form.ResetStressRatioSlider();
    }
    RebuildLists(form);
}

void ReadDreIntoCurrentModel(TForm1& form, const std::string& path) {
    std::vector<std::string> lineBuffer;
    if (CurrentModel.LoadTrianglesFromDreiFile(path, &form.Console, lineBuffer))
        form.ModelChanges.MarkUnchanged();
    RebuildLists(form);
}

// Reads a .3ds file into a copy of AuxiliaryModel and takes it only when the file was read and its mesh fits.
void ImportProp(TForm1& form, const char* handler, const std::string& path) {
    auto props = std::make_unique<OrvaneDynamicModel>(AuxiliaryModel);
    props->FreeImportedMesh();
    StringListConsole lines;
    if (!props->Load3dsFile(path, &lines) || !props->BuildFromImportedMesh(&lines)) {
        ForwardLines(form, lines);
        form.Console.AppendLine(std::string(handler) + ": Error! Could not import the prop " + path +
                                "; the props are unchanged.");
        return;
    }
    AuxiliaryModel = *props;
    RebuildPropsList(form);
}

void ApplyThemeFile(TForm1& form, const char* handler, const std::string& path) {
    std::string error;
    if (!form.App().Services().ApplySkin(path, error))
        form.Console.AppendLine(std::string(handler) + ": Error! Could not apply the skin " + path + ": " +
                                error);
}

// True when `name` is a plain file name: not empty, no folder part, not "." or "..".
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// True when `folder` is a relative folder below the application folder ("Projects/Arch/"): no ".." part.
bool IsFolderBelowApplication(const std::string& folder) {
    const std::filesystem::path p(folder);
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return folder.find('\\') == std::string::npos;
}

// `folder` without the separators it may start with, so it joins the application folder.
std::string RelativeFolder(const std::string& folder) {
    const std::size_t first = folder.find_first_not_of('/');
    std::string relative = first == std::string::npos ? std::string() : folder.substr(first);
    if (!relative.empty() && relative.back() != '/') relative += '/';
    return relative;
}

}  // namespace

// [SECTION] Clear and save
// --------------------------------------------------------------------------------------

void TForm1::TeClearButtonClick() {
    ResetInspection(*this);
    TextileElements.Clear();
    CurrentModel.Clear();
    ReferenceModel.Clear();
    RebuildLists(*this);
    ResetConstantVolumeSettings();
    CurrentModel.FreeImportedMesh();
    ModelChanges.MarkUnchanged();  // nothing left to lose
}

bool TForm1::WouldAskToSaveModelChanges() const {
    return !ModelChanges.InDemoStep() && ModelChanges.HasUnsavedChanges();
}

bool TForm1::AskToSaveModelChanges() {
    if (!WouldAskToSaveModelChanges()) return true;
    switch (App().Services().AskSaveChanges("The model has changes that are not saved. Save them first?",
                                            App().title)) {
        case SaveChangesAnswer::Save:
            return SaveModelAs();
        case SaveChangesAnswer::DontSave:
            return true;
        case SaveChangesAnswer::Cancel:
            break;
    }
    return false;
}

void TForm1::TeSaveButtonClick() { SaveModelAs(); }

bool TForm1::SaveModelAs() {
    FileDialogOptions options;
    options.title = "Save model";
    options.filter = kSaveFilter;
    options.filter_index = kNativeModels;
    const FileDialogResult chosen = App().Services().ChooseSaveFile(options);
    if (chosen.path.empty()) return false;
    // The user started this save: a failure also shows, with the system's reason, in a message box.
    DesktopServices& services = App().Services();
    static const char* const extensions[] = {"", "", ".ovm", ".ein", ".dre"};
    if (chosen.filter_index < kNativeModels || chosen.filter_index > kDreFiles) {
        const std::string nothing = "Nothing saved: choose \"" + std::string(FilterName(2)) + "\", \"" +
                                    FilterName(3) + "\" or \"" + FilterName(4) + "\" as the file type.";
        Console.AppendLine("TeSaveButtonClick: Error! " + nothing);
        services.MessageBox(nothing, options.title, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    // A name typed without an extension takes the one of the type chosen.  The dialog asked about replacing
    // the name as typed, so a file that the added extension names is replaced only when the user says so.
    std::string path = chosen.path;
    if (std::filesystem::path(path).extension().empty()) {
        path += extensions[chosen.filter_index];
        std::error_code error;
        if (std::filesystem::exists(path, error) &&
            services.MessageBox(path + " already exists.\nDo you want to replace it?", options.title,
                                MessageButtons::YesNo, MessageIcon::Warning) != MessageResult::Yes)
            return false;
    }
    const bool saved = SaveFromWindow(services, Console, options.title, [&](ConsoleSink& console) {
        Hourglass hourglass(*this);
        switch (chosen.filter_index) {
            case kNativeModels:
                return CurrentModel.SaveToFile(path, 1, &console);
            case kEinFiles:
                return CurrentModel.SaveToFile(path, 2, &console);
            default:
                return CurrentModel.SaveTrianglesToDreiFile(path, &console);
        }
    });
    // A file that keeps only part of the model (EIN: no triangles; DRE: only the triangles) saves only that
    // part: the rest still counts as changed where it differs.
    using Kept = StoredModelContent::Kept;
    if (saved)
        ModelChanges.MarkSaved(chosen.filter_index == kNativeModels ? Kept::Everything
                               : chosen.filter_index == kEinFiles   ? Kept::AllButTriangles
                                                                    : Kept::Triangles);
    return saved;
}

void TForm1::Button4Click() {
    // "Sample.ovm" in the process's current folder: the model written and read back in the native format.
    const std::string path = "Sample.ovm";
    if (SaveFromWindow(App().Services(), Console, "Save model",
                       [&](ConsoleSink& console) { return CurrentModel.SaveToFile(path, 1, &console); }) &&
        CurrentModel.LoadFromOVMFile(path, &Console))
        ModelChanges.MarkUnchanged();  // saved, and just read back
}

void TForm1::TeButton27Click() {
    if (!AskToSaveModelChanges()) return;
    if (CurrentModel.LoadFromEinFile(ApplicationFolder + "MiniBug.ein", &Console))
        ModelChanges.MarkUnchanged();
}

// [SECTION] Open menu
// -------------------------------------------------------------------------------------------

void TForm1::Load1Click() {
    const FileDialogResult chosen = AskOpenFile(*this, "Load", 0, ApplicationFolder);
    if (chosen.path.empty()) return;
    // Models replace (or, for DRE files, change) CurrentModel; props and skins leave it alone.
    const bool readsModel = chosen.filter_index == kNativeModels || chosen.filter_index == kEinFiles ||
                            chosen.filter_index == kDreFiles;
    if (readsModel && !AskToSaveModelChanges()) return;
    Hourglass hourglass(*this);
    switch (chosen.filter_index) {
        case kNativeModels:
            if (LoadNativeModelPair(*this, chosen.path, &Console)) RebuildLists(*this);
            return;
        case kEinFiles:
            return ReadEinIntoCurrentModel(*this, chosen.path);
        case kDreFiles:
            return ReadDreIntoCurrentModel(*this, chosen.path);
        case kDiscreetFiles:
            return ImportProp(*this, "Load1Click", chosen.path);
        default:
            if (IsSkinFilter(chosen.filter_index)) return ApplyThemeFile(*this, "Load1Click", chosen.path);
            Console.AppendLine("Load1Click: Error! Nothing loaded: the file was chosen under \"" +
                               std::string(FilterName(chosen.filter_index)) +
                               "\"; choose the file type to read it as.");
    }
}

void TForm1::LoadOrvanemodel1Click() {
    const std::string path = AskFileOfKind(*this, "LoadOrvanemodel1Click", "Load Orvane model", kNativeModels,
                                           ApplicationFolder + "Projects");
    if (path.empty() || !AskToSaveModelChanges()) return;
    Hourglass hourglass(*this);
    LoadNativeModelPair(*this, path, &Console);
    RebuildLists(*this);
}

void TForm1::LoadEin1Click() {
    const std::string path =
        AskFileOfKind(*this, "LoadEin1Click", "Load Ein", kEinFiles, ApplicationFolder + "Projects");
    if (path.empty() || !AskToSaveModelChanges()) return;
    Hourglass hourglass(*this);
    ReadEinIntoCurrentModel(*this, path);
}

void TForm1::ImportDre1Click() {
    const std::string path =
        AskFileOfKind(*this, "ImportDre1Click", "Import Dre", kDreFiles, ApplicationFolder + "Projects");
    if (path.empty() || !AskToSaveModelChanges()) return;
    Hourglass hourglass(*this);
    ReadDreIntoCurrentModel(*this, path);
}

void TForm1::Import3dsprop1Click() {
    const std::string path = AskFileOfKind(*this, "Import3dsprop1Click", "Import 3ds prop", kDiscreetFiles,
                                           ApplicationFolder + "Props");
    if (path.empty()) return;
    Hourglass hourglass(*this);
    // The mask position animation would move the load over a half-built prop: it stops for the import and
    // starts again with its bar where it was.
    const bool animating = Loading.AnimateLoadPositionCheckBox.Checked();
    const int position = Loading.LoadPositionTrackBar.Position();
    Loading.AnimateLoadPositionCheckBox.SetChecked(false);
    Loading.LoadPositionTrackBar.SetPosition(0);
    ImportProp(*this, "Import3dsprop1Click", path);
    Loading.LoadPositionTrackBar.SetPosition(position);
    Loading.AnimateLoadPositionCheckBox.SetChecked(animating);
}

void TForm1::Loadtheme1Click() {
    const std::string path = AskFileOfKind(*this, "Loadtheme1Click", "Load theme", kAllSkins, "");
    if (!path.empty()) ApplyThemeFile(*this, "Loadtheme1Click", path);
}

// [SECTION] Projects
// --------------------------------------------------------------------------------------------

void TForm1::LoadProjectModelFiles(const std::string& folder, const std::string& einFile,
                                   const std::string& dreFile, const std::string& lasFile) {
    static const std::string prefix = "LoadProjectModelFiles: Error! ";
    if (!IsFolderBelowApplication(folder) || !IsPlainFileName(einFile) ||
        (!dreFile.empty() && !IsPlainFileName(dreFile)) || (!lasFile.empty() && !IsPlainFileName(lasFile))) {
        Console.AppendLine(prefix +
                           "The project files must lie in a folder below the application folder: \"" +
                           folder + "\", \"" + einFile + "\", \"" + dreFile + "\", \"" + lasFile + "\".");
        return;
    }
    Hourglass hourglass(*this);
    const std::string base = ApplicationFolder + RelativeFolder(folder);
    // The project is read into a copy of the cleared model; the current model changes only when every file of
    // the project was read.
    auto project = std::make_unique<OrvaneDynamicModel>(CurrentModel);
    project->Clear();
    std::vector<std::string> lineBuffer;
    std::string failed;
    if (!project->LoadFromEinFile(base + einFile, &Console)) {
        failed = einFile;
    } else if (!dreFile.empty() &&
               !project->LoadTrianglesFromDreiFile(base + dreFile, &Console, lineBuffer)) {
        failed = dreFile;
    } else if (!lasFile.empty() && !project->LoadLoadingFromLastFile(base + lasFile, lineBuffer, &Console)) {
        failed = lasFile;
    }
    if (!failed.empty()) {
        Console.AppendLine(prefix + "Could not read " + base + failed + "; the model is unchanged.");
        return;
    }
    CurrentModel = *project;
    ModelChanges.MarkUnchanged();
    ResetInspection(*this);
    ResetStressRatioSlider();
    RebuildLists(*this);
    ReadyToRender = 1;
}

namespace {

struct SampleProject {
    const char* folder;
    const char* ein;
    const char* dre;
    const char* las;
};

void LoadSampleProject(TForm1& form, const SampleProject& project) {
    if (!form.AskToSaveModelChanges()) return;
    form.ProjectFolder = project.folder;
    form.ProjectEinFile = project.ein;
    form.ProjectDreFile = project.dre;
    form.ProjectLasFile = project.las;
    form.LoadProjectModelFiles(form.ProjectFolder, form.ProjectEinFile, form.ProjectDreFile,
                               form.ProjectLasFile);
}

}  // namespace

void TForm1::TeEffectSpeedButton3Click() {
    // "Saddle": the start model of the application folder.
    if (!AskToSaveModelChanges()) return;
    const std::string path = ApplicationFolder + "Sample.ovm";
    StringListConsole lines;
    if (!LoadNativeModelPair(*this, path, &lines)) {
        ForwardLines(*this, lines);
        Console.AppendLine("TeEffectSpeedButton3Click: Error! Could not load the sample model " + path + ".");
    }
    RebuildLists(*this);
}

void TForm1::TeEffectSpeedButton4Click() {
    LoadSampleProject(*this, {"Projects/Expressive/", "UNITHEKL.EIN", "UNITHEKL.DRE", ""});
}

void TForm1::TeEffectSpeedButton5Click() {
    LoadSampleProject(*this, {"Projects/Radial2/", "ENTLAG.EIN", "Qav4.DRE", ""});
}

void TForm1::TeEffectSpeedButton7Click() {
    LoadSampleProject(*this, {"Projects/Arch/", "Qavil.ein", "Putz.dre", ""});
}

}  // namespace orvane
