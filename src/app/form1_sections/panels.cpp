// Construction of the main window's toolbars and side panels: names, captions, start states and placement.
#include <utility>

#include "app/form1_sections/mode_toolbar.h"
#include "app/form1_sections/side_panels.h"
#include "app/form1_sections/top_toolbar.h"

namespace orvane {

TopToolbarPanel::TopToolbarPanel(Container* parent) : Panel(parent, "TopPanel") {
    SetAlign(Align::Top);
    SetChildFlow(Flow::Row);
    SetHeight(34);
    for (SpeedButton* mode :
         {&ProjectModeTeEffectSpeedButton, &FormDefinitionModeTeEffectSpeedButton,
          &StructuralPerformanceModeTeEffectSpeedButton, &CostEstimatingModeTeEffectSpeedButton,
          &EnvironmentalPerformanceModeTeEffectSpeedButton, &ClothPatterningTeEffectSpeedButton,
          &ConnectionDetailingModeTeEffectSpeedButton}) {
        mode->SetGroupIndex(kModeButtonsGroup);
        mode->SetHint(mode->Caption());
        mode->Hide();
    }
    ProjectModeTeEffectSpeedButton.SetDown(true);

    TeClearButton.SetHint("Clear model");
    TeEffectSpeedButton14.SetHint("Open...");
    TeEffectSpeedButton14.SetDropDownMenu(&LoadButtonPopupMenu);
    TeSaveButton.SetHint("Save model...");
    Button4.SetHint("Write and reread Sample.ovm");

    UserDisplayPresetTeButtonA.SetHint("View settings default A");
    UserDisplayPresetTeButtonB.SetHint("View settings default B");
    UserDisplayPresetTeButtonC.SetHint("View settings default C");
    TeUndoButton.SetEnabled(false);
    TeRedoButton.SetEnabled(false);

    ToggleAnimationFormTeSpeedButton.SetGroupIndex(kAnimationFormToggleGroup);
    ToggleAnimationFormTeSpeedButton.SetAllowAllUp(true);
    ToggleAnimationFormTeSpeedButton.SetHint("Show animation controller");
    ToggleOrvaneScriptServerFormTeSpeedButton.SetGroupIndex(kScriptServerAndDemoToggleGroup);
    ToggleOrvaneScriptServerFormTeSpeedButton.SetAllowAllUp(true);
    ToggleOrvaneScriptServerFormTeSpeedButton.SetHint("Script server");
    TogglePresetLibraryFormSpeedButton.SetGroupIndex(kLibraryToggleGroup);
    TogglePresetLibraryFormSpeedButton.SetAllowAllUp(true);
    TogglePresetLibraryFormSpeedButton.SetHint("Undock library");
    TogglePresetLibraryFormSpeedButton.SetDropDownMenu(&ToggleLibraryPopupMenu);
    Showlibrary1.Hide();
    Docklibrary1.Hide();
    DemoControllerFormTeSpeedButton.SetGroupIndex(kScriptServerAndDemoToggleGroup);
    DemoControllerFormTeSpeedButton.SetAllowAllUp(true);
    DemoControllerFormTeSpeedButton.SetHint("Show demo controller");
    TeButton41.SetHint("Show help reference");
}

ModeRowButtons::ModeRowButtons(Container* row, const std::string& prefix, const std::string& inspect_name)
    : Edit(row, prefix + "_EditTeEffectSpeedButton", "Edit"),
      Report(row, prefix + "_ReportTeEffectSpeedButton", "Report"),
      Import(row, prefix + "_ImportTeEffectSpeedButton", "Import"),
      Inspect(row, inspect_name, "Inspect"),
      Export(row, prefix + "_ExportTeEffectSpeedButton", "Export") {
    for (SpeedButton* b : {&Edit, &Report, &Import, &Inspect, &Export}) b->SetGroupIndex(kModeRowButtonsGroup);
    Inspect.SetDown(true);
}

ViewModeToolbarRow::ViewModeToolbarRow(Container* parent) : Panel(parent, "Mode_0_0_ToolbarPanel") {
    SetChildFlow(Flow::Row);
    const std::pair<RadioButton*, const char*> sortButtons[] = {
        {&SortPlusXRadioButton, "+ve X"}, {&SortMinusXRadioButton, "-ve X"}, {&SortPlusYRadioButton, "+ve Y"},
        {&SortMinusYRadioButton, "-ve Y"}, {&SortPlusZRadioButton, "+ve Z"}, {&SortMinusZRadioButton, "-ve Z"}};
    for (const auto& [button, hint] : sortButtons) button->SetHint(hint);
    SortPlusXRadioButton.SetChecked(true);
    // The row fits the design client width of 997 pixels (the skin keeps its buttons narrow).
    VideoSizeComboBox.SetWidth(80);
}

EditModeToolbarRow::EditModeToolbarRow(Container* parent) : Panel(parent, "Mode_0_1_ToolbarPanel") {
    SetChildFlow(Flow::Row);
    EquilibriatonsPerformedEdit.SetReadOnly(true);
    EquilibriatonsPerformedEdit.SetHint("Equilibrations performed");
    Hide();
}

ModeToolbarContainer::ModeToolbarContainer(Container* parent) : Panel(parent, "ModeToolbarContainerPanel") {
    SetAlign(Align::Top);
    Hide();
}

PropertiesPanel::PropertiesPanel(Container* parent) : Panel(parent, "ControlPanel") {
    SetAlign(Align::Right);
    SetWidth(300);
    Hide();
    TitlePanel.SetAlign(Align::Top);
    Sections.SetAlign(Align::Client);
    Sections.SetScrollable(true);
}

TasksPanel::TasksPanel(Container* parent) : Panel(parent, "TaskPanel") {
    SetAlign(Align::Bottom);
    SetHeight(280);
    Hide();
    Title.SetAlign(Align::Top);
    Sections.SetAlign(Align::Client);
    Sections.SetScrollable(true);
}

}  // namespace orvane
