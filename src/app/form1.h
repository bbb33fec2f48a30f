#pragma once
// The main window TForm1: its control tree, its fields and the handlers of its frame.
//
// Index
//   [SECTION] Control tree     toolbars, workspace, view area, properties and tasks sections, timer
//   [SECTION] Fields           folders, version, render state, project texts
//   [SECTION] Seams            steps of start-up and drawing that other parts of the program fill in
//   [SECTION] Frame handlers   create, show, resize, destroy, toggles, demo, help  (form1_shell.cpp)
//   [SECTION] Render drive     idle, timer, activation                             (form1_render_drive.cpp)
//
// Sections are members of the window; each section's controls are declared in its own header under
// form1_sections/.  Feature code adds its controls there and its handlers in files of its own.

#include <array>
#include <functional>
#include <string>

#include "app/depth_sort_entry.h"
#include "app/form1_scene.h"
#include "app/form1_textile.h"
#include "app/form1_view.h"
#include "app/form1_sections/annotations_section.h"
#include "app/form1_sections/cables_and_ties_section.h"
#include "app/form1_sections/command_history_section.h"
#include "app/form1_sections/console_section.h"
#include "app/form1_sections/contacting_section.h"
#include "app/form1_sections/debug_section.h"
#include "app/form1_sections/display_section.h"
#include "app/form1_sections/empty_section.h"
#include "app/form1_sections/environmental_performance_section.h"
#include "app/form1_sections/fixed_corner_point_variation_section.h"
#include "app/form1_sections/force_display_section.h"
#include "app/form1_sections/geodesic_lines_section.h"
#include "app/form1_sections/library_sections.h"
#include "app/form1_sections/loading_section.h"
#include "app/form1_sections/misc_section.h"
#include "app/form1_sections/mode_toolbar.h"
#include "app/form1_sections/modify_link_attributes_section.h"
#include "app/form1_sections/nodes_section.h"
#include "app/form1_sections/object_inspector_section.h"
#include "app/form1_sections/pneumatic_form_finding_section.h"
#include "app/form1_sections/project_section.h"
#include "app/form1_sections/props_section.h"
#include "app/form1_sections/reference_images_section.h"
#include "app/form1_sections/save_view_images_section.h"
#include "app/form1_sections/scripting_section.h"
#include "app/form1_sections/selection_section.h"
#include "app/form1_sections/side_panels.h"
#include "app/form1_sections/struts_section.h"
#include "app/form1_sections/supports_section.h"
#include "app/form1_sections/tasks_misc_section.h"
#include "app/form1_sections/textile_surfaces_section.h"
#include "app/form1_sections/top_toolbar.h"
#include "app/form1_sections/vectors_section.h"
#include "app/form1_sections/view_section.h"
#include "app/form1_sections/watches_section.h"
#include "app/form1_formfinding.h"
#include "app/form1_picking.h"
#include "app/model_changes.h"
#include "app/watch_lists.h"
#include "controls/controls.h"
#include "model/geometry_kit.h"
#include "model/globals.h"
#include "platform/calendar.h"

namespace orvane {

// The view's fields (ViewHorizontalAngle, OrthographicViewZoom, the display lists ...) come from Form1ViewState.
class TForm1 : public Form, public Form1ViewState, public Form1SceneState {
public:
    // Builds the control tree with its design-time state, empties the texts, builds DepthSortTable and installs
    // AppIdle as the application's idle handler.  The window is not shown.
    explicit TForm1(Application& app);
    ~TForm1() override;

    Application& App() { return app_; }

    // [SECTION] Control tree ------------------------------------------------------------------------------
    TopToolbarPanel TopPanel{this};
    Panel WorkspacePanel{this, "WorkspacePanel"};
    PropertiesPanel ControlPanel{&WorkspacePanel};
    Panel LeftPanel{&WorkspacePanel, "LeftPanel"};
    Panel TopLeftPanel{&LeftPanel, "TopLeftPanel"};
    ModeToolbarContainer ModeToolbarContainerPanel{&TopLeftPanel};
    Panel ViewsPanel{&TopLeftPanel, "ViewsPanel"};
    Panel OglBorderPanel1{&ViewsPanel, "OglBorderPanel1"};
    Image BackgroundImage{&OglBorderPanel1, "BackgroundImage"};
    GlPanel OglPanel1{&OglBorderPanel1, "OglPanel1"};
    Panel LibraryTePanel{&ViewsPanel, "LibraryTePanel"};
    LibraryModelsSection LibraryModels{&LibraryTePanel};
    LibraryPropsSection LibraryProps{&LibraryTePanel};
    Panel OuterProjectViewTePanel{&TopLeftPanel, "OuterProjectViewTePanel"};
    TasksPanel TaskPanel{&LeftPanel};

    // Properties panel sections, top to bottom; "Console" last, filling the rest.
    ViewSection View{&ControlPanel.Sections};
    DisplaySection Display{&ControlPanel.Sections};
    ObjectInspectorSection ObjectInspector{&ControlPanel.Sections};
    VectorsSection Vectors{&ControlPanel.Sections};
    LoadingSection Loading{&ControlPanel.Sections};
    ForceDisplaySection ForceDisplay{&ControlPanel.Sections};
    TextileSurfacesSection TextileSurfaces{&ControlPanel.Sections};
    MiscSection Misc{&ControlPanel.Sections};
    ScriptingSection Scripting{&ControlPanel.Sections};
    CablesAndTiesSection CablesAndTies{&ControlPanel.Sections};
    ReferenceImagesSection ReferenceImages{&ControlPanel.Sections};
    NodesSection Nodes{&ControlPanel.Sections};
    StrutsSection Struts{&ControlPanel.Sections};
    CommandHistorySection CommandHistory{&ControlPanel.Sections};
    ConsoleSection Console{&ControlPanel};

    // Tasks panel sections, top to bottom.
    SelectionSection Selection{&TaskPanel.Sections};
    ModifyLinkAttributesSection ModifyLinkAttributes{&TaskPanel.Sections};
    EnvironmentalPerformanceSection EnvironmentalPerformance{&TaskPanel.Sections};
    PropsSection Props{&TaskPanel.Sections};
    TasksMiscSection TasksMisc{&TaskPanel.Sections};
    AnnotationsSection Annotations{&TaskPanel.Sections};
    WatchesSection Watches{&TaskPanel.Sections};
    SupportsSection Supports{&TaskPanel.Sections};
    SaveViewImagesSection SaveViewImages{&TaskPanel.Sections};
    PneumaticFormFindingSection PneumaticFormFinding{&TaskPanel.Sections};
    FixedCornerPointVariationSection FixedCornerPointVariation{&TaskPanel.Sections};
    GeodesicLinesSection GeodesicLines{&TaskPanel.Sections};
    ContactingSection Contacting{&TaskPanel.Sections};
    DebugSection Debug{&TaskPanel.Sections};
    EmptySection Empty{&TaskPanel.Sections};
    ProjectSection Project{&TaskPanel.Sections};

    Timer Timer1{this, "Timer1", 40, true};
    // The colour dialog of the colour swatches (form1_display_settings.cpp).
    ColorDialog TeColorDialog1;

    // [SECTION] Fields ------------------------------------------------------------------------------------
    // The executable's folder with a trailing '/'; base of every data path.
    std::string ApplicationFolder;
    // ApplicationFolder + "Utd/": scratch and report images.
    std::string UtdFolder;
    std::array<int, 3> VersionNumbers{};
    // 0 until the end of FormShow; nothing is drawn before.
    unsigned char ReadyToRender = 0;
    int EquilibrationCounter = 0;
    double PreviousStressRatio = 0;
    std::string ProjectFolder;
    std::string ProjectEinFile;
    std::string ProjectDreFile;
    std::string ProjectLasFile;
    std::array<DepthSortEntry, 1000> DepthSortTable{};
    // Watched nodes and textile elements (gui_state_commands.h fills them; the view draws them).
    WatchedNodeList WatchedNodes;
    WatchedTextileElementList WatchedTextileElements;
    // Seams of the command language (gui_state_commands.h).
    GuiStateCommandHooks CommandHooks;
    // Current, sticky and critical textile-link forces of the force display (form1_textile.h).
    TextileForceRangeValues TextileForceRange;
    TextileDisplayReaders TextileReaders;
    // The mouse over the 3D view: navigation, node drag and the last pick (form1_picking.h).
    Form1PickingState Picking;

    // [SECTION] Seams -------------------------------------------------------------------------------------
    // Steps of creation, showing and drawing that belong to other parts of the window.  Each runs at its place
    // in the order below; an empty one is skipped.  The rendering seams run with the view's GL context current.
    struct Hooks {
        EventHandler setViewStartValues;           // FormCreate: camera and view start values
        EventHandler setupClearColorAndDepthTest;  // FormShow: after the surface style is set
        EventHandler setupLightingAndMaterial;     // FormShow: after SunPosition is set
        EventHandler locationComboBoxChange;       // FormShow: the sun location's start values
        EventHandler readCpDistributionImage;      // FormShow: after CpDistributionImage was loaded
        EventHandler createFontsAndViewResources;  // FormShow: fonts, textures, display lists
        EventHandler installMessageHook;           // FormShow: keyboard navigation of the view
        EventHandler gradientImageClick;           // FormShow: the force colour ramp
        EventHandler createGeodesicLine;           // FormShow
        EventHandler loadScripts;                  // FormShow: the script list and the first script
        EventHandler createTrees;                  // FormShow: after the wind particle field
        EventHandler undockAndHideLibrary;         // FormShow
        EventHandler updateProjection;             // FormShow and FormResize: viewport and projection
        EventHandler applyStartupArguments;        // FormShow, last: default view, model file or demo mode
        // One frame of the 3D view into the back buffer (advancing the view animations).  Default: clears to
        // the background colour.
        EventHandler renderFrame;
        // The pick pass of the given mode into the back buffer.  Default: clears to the background colour.
        std::function<void(int mode)> renderPickFrame;
        // Draws the current picture again without advancing anything (the toolkit lost the picture).
        // Default: renderFrame is not used; the view is cleared to the background colour.
        EventHandler repaintView;
    } hooks;

    // Makes the view's GL context current; false (and nothing drawn) when the panel has no usable context.
    bool MakeViewCurrent();
    // Shows what was drawn into the view's back buffer (SwapBuffers).
    void SwapViewBuffers();
    // Renders one frame with renderFrame and presents it; nothing happens without a usable context.  A failing
    // frame is reported once on the console and rendering goes on with the next frame.
    void RenderAndPresentFrame();
    // Clears the view to the background colour (the picture before the view draws anything).
    void ClearViewToBackground();

    // [SECTION] Frame handlers (form1_shell.cpp) ----------------------------------------------------------
    // Connects the window toggles of the top toolbar to the other windows once these exist.
    void ConnectOtherWindows();
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormDestroy();
    void TasksPanelVisibleCheckBoxClick();
    void ParametersPanelVisibleCheckBoxClick();
    void ToggleAnimationFormTeSpeedButtonClick();
    void ToggleOrvaneScriptServerFormTeSpeedButtonClick();
    void DemoControllerFormTeSpeedButtonClick();
    void DemoControllerButtonClick();
    // Leaves the demo layout: the top toolbar and the mode toolbar are shown again.
    void LeaveDemoLayout();
    void TeButton41Click();
    void TeEffectSpeedButton19Click();
    void TeEffectSpeedButton24Click();

    // [SECTION] Scripting (script/form1_scripting.cpp) -----------------------------------------------------
    void ScriptLoadSpeedButtonClick();
    void ScriptsStringGridClick();
    void ScriptNewSpeedButtonClick();
    void ScriptEditSpeedButtonClick();
    void ScriptSaveSpeedButtonClick();
    void ScriptRecordSpeedButtonClick();
    void ScriptDeleteSpeedButtonClick();
    // "Run" ("Test" while editing): the current model goes to the script and, after a successful run, the
    // script's output model comes back.  Refused while a script runs.
    void ScriptPlaySpeedButtonClick();
    // "Stop": ends the running script.
    void ScriptStopSpeedButtonClick();

    // [SECTION] Model files and sample projects (form1_project_files.cpp) ---------------------------------
    // Whether CurrentModel holds changes that were not saved: the places that load, save or clear the model
    // through a window mark it unchanged; the demo's steps run in its DemoStepScope.
    ModelChangeTracker ModelChanges{CurrentModel};
    // Asked before a window action throws CurrentModel away (and by the close of the window): when the model
    // holds changes that are not saved and no demo step runs, the question "The model has changes that are
    // not saved. Save them first?" with "Save" (saves as the "Save" button does), "Don't save" and "Cancel".
    // True when the action may go on: nothing to ask, "Don't save", or a save that was written; false, with
    // everything as it was, on "Cancel" or a save that was cancelled or failed.
    bool AskToSaveModelChanges();
    // Whether AskToSaveModelChanges would ask now.
    bool WouldAskToSaveModelChanges() const;
    // The "Save" button's work (TeSaveButtonClick): true when the chosen file was written.
    bool SaveModelAs();
    // Clears the model: inspection state, textile elements, CurrentModel and ReferenceModel, the constant-volume
    // settings (pressure factor 10, target volume 500) and the imported mesh; the display lists follow.
    void TeClearButtonClick();
    // Save dialog; the filter chosen writes CurrentModel as a native model, an EIN file or its triangles as a
    // DRE file ("All files" writes nothing).
    void TeSaveButtonClick();
    // The "Open..." menu: each item opens its dialog and reads the chosen file only when the dialog closes on
    // the filter the item expects ("Load..." decides by the filter chosen).
    void Load1Click();
    void LoadOrvanemodel1Click();
    void LoadEin1Click();
    void ImportDre1Click();
    void Import3dsprop1Click();
    void Loadtheme1Click();
    // "OVM": writes CurrentModel as Sample.ovm in the current folder and reads it back.
    void Button4Click();
    // Debug: reads MiniBug.ein from the application folder into CurrentModel.
    void TeButton27Click();
    // Loads a sample project: CurrentModel is cleared, then the EIN file, the DRE file (when named) and the
    // Last file (when named) are read from ApplicationFolder + folder; the display lists follow.  `folder` is
    // relative to the application folder; each file name must be a plain name inside it (no folder part).
    void LoadProjectModelFiles(const std::string& folder, const std::string& einFile, const std::string& dreFile,
                               const std::string& lasFile);
    // The library's sample models: "Saddle" (Sample.ovm) and the projects "Expressive", "Radial", "Arch".
    void TeEffectSpeedButton3Click();
    void TeEffectSpeedButton4Click();
    void TeEffectSpeedButton5Click();
    void TeEffectSpeedButton7Click();

    // [SECTION] Library column (form1_library.cpp) ------------------------------------------------------
    // The column moves between the view area (docked) and the library window TForm4 (undocked); the toggle
    // button is down while it is undocked.  The menu items shown follow from the handlers.
    void Undocklibrary1Click();
    void Docklibrary1Click();
    void Showlibrary1Click();
    void Hidelibrary1Click();
    void TogglePresetLibraryFormSpeedButtonClick();
    void LibraryModelsTeHeaderPanelRollup();
    void LibraryPropsTeHeaderPanelRollup();
    // TForm4's close box: the menu and the toggle return to the docked state.
    void LibraryFormClose();
    // Wires the handlers of the file buttons, the library sections and the toggle; run once by the constructor.
    void InstallProjectLibraryHandlers();
    // Connects the library window's close box once TForm4 exists.
    void ConnectLibraryWindow();

    // [SECTION] Render drive (form1_render_drive.cpp) -----------------------------------------------------
    void AppIdle(bool& done);
    void AppActivate();
    void AppDeactivate();
    void Timer1Timer();

    // [SECTION] Loads and form-finding (form1_formfinding.h lists the files) ----------------------------
    FormfindingState Formfinding;
    // Gives the Loading panel, the form-finding controls, the selection buttons and the corner variation
    // panel their start state and handlers.  Run once by the constructor.
    void InstallFormfindingHandlers();
    // Rebuilds the nodal loads of CurrentModel from the Loading panel.
    void AssembleNodalLoads();
    // Fills Formfinding.CpDistributionArray from CpDistributionImage.
    void ReadCpDistributionImage();
    // The settings and image fields of the Loading panel as the load assembly reads them.
    LoadingSettings CurrentLoadingSettings();
    LoadImageFields CurrentLoadImageFields();
    // Loading panel.
    void NoneLoadRadioButtonClick();
    void ConstantZLoadRadioButtonClick();
    void NormalLoadRadioButtonClick();
    void NormalLoadingCheckBoxClick();
    void SuperimposeLoadsInFileCheckBoxClick();
    void LoadAnimationIntensityTrackBarChange();
    void IntensityMaskImageClick();
    void CpDistributionImageClick();
    void AnimateLoadIntensityCheckBoxClick();
    void ShowSnowTeEffectSpeedButtonClick();
    void ShowWindTeEffectSpeedButtonClick();
    // Form-finding and link attributes.
    void FormfindButtonClick();
    void TeEffectSpeedButton15Click();
    void Basicequilibriumformfinding1Click();
    void Constantvolumeequilibriumformfinding1Click();
    void Conformingsurfaceequilibriumformfinding1Click();
    void ElastifyModelButtonClick();
    void ScaleForceDensitiesButtonClick();
    void ScaleStiffnessesButtonClick();
    void ScaleUnstressedLengthsButtonClick();
    void TeButton12Click();
    void MateriButtonClick();
    void SetUnstressedLengthsToCurrentButtonClick();
    void DemoScaleForceDensitiesTrackBarChange();
    // Puts the stress-ratio slider back to 1:1 without scaling anything.  Loading a model must run it: a freshly
    // loaded model carries no ratio.
    void ResetStressRatioSlider();
    void TeButton1Click();
    // Selection.
    void SelectAllNodesButtonClick();
    void DeselectAllNodesButtonClick();
    void InvertNodalSelectionButtonClick();
    void SelectFixedNodesButtonClick();
    void SelectAllLinksButtonClick();
    void DeselectAllLinksButtonClick();
    void InvertlLinksSelectionButtonClick();
    void SelectWarpLinksButtonClick();
    void SelectCableLinksButtonClick();
    void SelectWeftLinksButtonClick();
    // Fixed corner point variation; `tag` is 1001, 1002, 1003 for the X, Y, Z bars, else the added bar's index.
    void VaryNodeKeyTeLabeledEditChange();
    void TeSpinButton1MouseUp();
    void UserTrackbarChange(int tag);
    void AdTrackBarTeButtonClick();
    // TeSpinButton1: steps the key in the key edit by `step` and shows that node.
    void StepVaryNodeKey(int step);
    // Loads Library/Images/IntensityMask.bmp into IntensityMaskImage (start-up); a failure is reported.
    void LoadStartIntensityMask();

    // [SECTION] Pneumatic form-finding and ponding (form1_pneumatic.cpp) ---------------------------------
    // Wires the "Pneumatic Form-finding" panel and the form-finding seams it fills.  Run once by the
    // constructor.
    void InstallPneumaticFormfindingHandlers();
    // The search for the pressure factor at which CurrentModel encloses the "Volume:" slider's volume.
    void ConstantVolumeFormfindingButtonClick();
    // The three sliders: a search when "Update" is ticked.
    void TargetVolumeTrackBarChange();
    void ResetPRessureFactorButtonClick();
    // "Surface area: " and "Volume: " of CurrentModel on the console.
    void CalculateAreaButtonClick();
    // The ponding contour of CurrentModel into AuxiliaryModel and "Contours3.ein" in the current folder.
    void CreateContoursButtonClick();

    // [SECTION] Supports and arch truss (form1_supports.cpp) ---------------------------------------------
    // Wires the "Supports" panel.  Run once by the constructor.
    void InstallSupportsHandlers();
    // Saves CurrentModel as the support snapshot ApplicationFolder + "ForSupportsUpdate.ovm".
    void PrepareForSupportUpdatesButtonClick();
    // Reloads the snapshot, finds its equilibrium and adds a support at every fixed corner.  Without a
    // usable snapshot nothing changes.
    void CreateSupportsButtonClick();
    void UpdateSupportsButtonClick();
    void MastBottomInsetTrackBarChange();
    void TieOffsetTrackBarChange();
    // "Update" is shown exactly while "Auto update" is off.  Also the OnClick of the picking panel's
    // "XY plane position" box.
    void AutoUpdateSupportsCheckBoxClick();
    // Reloads the snapshot and replaces its edge by an arch truss, then finds the equilibrium.  Without a
    // usable snapshot, or when the snapshot lacks an edge node, nothing changes.
    void CreateArchTrussButtonClick();
    void ArchEndsDepthTrackBarChange();
    void ArchEndsWidthTrackBarChange();
    void DoubleBoundaryArchCheckBoxClick();
    // "Debug fixity": the node counts and every node's key, position and freedom flags on the console.
    void RemoveSupportsButtonClick();

    // [SECTION] Geodesic lines and contacting (form1_geodesic_lines.cpp, form1_contacting.cpp) -------------
    // Gives the "Geodesic Lines" and "Contacting" sections their start state and handlers; the geodesic line
    // becomes the start-up and scene steps that place and rebuild it.  Run once by the constructor.
    void InstallGeodesicAndContactingHandlers();
    // "Create line": the control points at (0, 10, 5) and (20, 10, 5), each snapped onto the surface when a
    // surface triangle is within reach; the first pseudo point goes back to the origin.
    void CreateGeodesicLineButtonClick();
    // "Create pseudo": rebuilds GeodesicLinePoints between the control points (run after a control point moves).
    void CreatePseudoButtonClick();
    void NumberOfGeodesicLineIntermediatePointsTrackBarChange();
    // "Middle": a strut from a new fixed node at the origin to the free node nearest (10, 10, 5).
    void TeButton5Click();
    // "On prop": a new fixed node at the point nearest (10, 10, 5) of the props mesh as the view places it.
    void TeButton10Click();
    // Loads the contact sphere prop (the "Props" section's sphere button).
    void TeButton14Click();
    // "Reset onto sphere": flags the nodes that are never restrained and runs RestrainOntoSphere with the
    // sphere of the props translation bars, the radius and the offset bars.
    void TeButton15Click();
    // "Remove restraints": deletes every restraint anchor with its links; form-finds when "Auto form-find".
    void TeButton17Click();
    // Up to 50 passes, each restraining the unflagged node nearest `centre` inside radius + offset onto the
    // sphere, form-finding after each when "Auto form-find" is ticked and showing a frame after each.
    void RestrainOntoSphere(const Vector3f& centre, double radius, double offset);

    // [SECTION] Sun position and shading (form1_sun_position.cpp, form1_shading.cpp) ----------------------
    // The date-time given to the astronomical routines (universal time), the date read back from the edits and
    // the coordinates read for the range checks.
    StDateTimeRec SunDateTime;
    int32_t SunDay = 0, SunMonth = 0, SunYear = 0;
    double SunLatitude = 0.0, SunLongitude = 0.0;
    // The computer's clock (local date, time and offset from universal time); tests put a fixed one here.
    std::function<LocalDateTime()> SunClock = CurrentLocalDateTime;
    // Gives the sun controls their start state and handlers.  Run once by the constructor.
    void InstallSunPositionHandlers();
    // "Get sun position": today's date, local and sidereal time, the sun's RA, DEC, altitude and azimuth for the
    // place in LongEF and LatEF; invalid input is refused with a message box and leaves the results as they were.
    void TeButton3Click();
    // The chosen city's latitude and longitude into LatEF and LongEF (nothing when no city is selected).
    void LocationComboBoxChange();
    // SunPosition from the three sun bars, the shadow rebuilt and light 0 placed.
    void SunXTrackBarChange();
    // The sun along the day arc: x bar := day position, z bar := the arc's height there.
    void SunDayTrackBarChange();
    // "Total shaded area:": the lit fraction of the 100 x 100 pixels at the view's lower left corner, as last
    // drawn; the lit pixels are copied into the script server window's picture.
    void TeButton16Click();
    // "Create Sequence": twelve 128 x 128 plan views under a moving sun, tiled three across and four down into
    // the script server window's picture.
    void MakeCompositeSequenceButtonClick();

private:
    void WireShellHandlers();
    void WireScriptingHandlers();
    void SetScriptEditing(bool editing);
    void LoadCursors();
    void ApplySkin();
    void LoadStartPicture(Image& image, const std::string& relative_path);
    void SyncWindowToggle(SpeedButton& button, Form& window, const char* show_hint, const char* hide_hint);

    Application& app_;
    bool frame_failure_reported_ = false;
    bool destroyed_ = false;
};

// The one main window, set while it exists.
extern TForm1* Form1;

}  // namespace orvane
