// The main window's textile result layers: the force display with its textile force range, the wrinkling and
// the element graphs of the watched and the inspected elements, read from the controls on every frame; and
// the two buttons of the textile force range.

#include <GL/gl.h>

#include "app/form1.h"
#include "app/form1_textile.h"
#include "model/globals.h"
#include "model/textile_elements.h"
#include "platform/number_text.h"
#include "view/view_textile_displays.h"

namespace orvane {

namespace {

constexpr uint32_t kYellow = 0x00FFFFu;

// An edit read as ParseDecimalTextOrDefault with the last good value as the default: the empty text keeps it
// silently, any other text that is no number keeps it with one console report.
double ReadOrKeep(DecimalFieldReader& reader, const Edit& edit, ConsoleSink& console) {
    if (edit.Text().empty()) return reader.LastGood();
    return reader.Read(edit.Text(), &console);
}

// Mode 0: the textile links' range, written into the edits and TextileForceRange; returns the plot range.
ForcePlotRange TextileLinkRange(TForm1& form) {
    ForceDisplaySection& d = form.ForceDisplay;
    TextileForceRangeValues& r = form.TextileForceRange;
    TextileDisplayReaders& readers = form.TextileReaders;
    ScanTextileLinkForces(CurrentModel, r.currentMin, r.currentMax);
    d.TextileSurfaceMinForceEdit.SetText(FormatGeneral(r.currentMin));
    d.TextileSurfaceMaxForceEdit.SetText(FormatGeneral(r.currentMax));
    if (r.currentMin < r.stickyMin) {
        r.stickyMin = r.currentMin;
        d.TextileSurfaceStickyMinForceEdit.SetText(FormatGeneral(r.stickyMin));
    }
    if (r.currentMax > r.stickyMax) {
        r.stickyMax = r.currentMax;
        d.TextileSurfaceStickyMaxForceEdit.SetText(FormatGeneral(r.stickyMax));
    }
    ForcePlotRange range;
    if (d.TextileSurfaceAutoSetPlotRangeToCurrentCheckBox.Checked()) {
        d.TextileSurfacePlotRangeLowForceEdit.SetText(FormatFixed(r.currentMin, 4));
        d.TextileSurfacePlotRangeHighForceEdit.SetText(FormatFixed(r.currentMax, 4));
    }
    if (d.TextileSurfaceAutoSetPlotRangeToStickyCheckBox.Checked()) {
        range.low = r.stickyMin;
        range.high = r.stickyMax;
        d.TextileSurfacePlotRangeLowForceEdit.SetText(FormatFixed(range.low, 4));
        d.TextileSurfacePlotRangeHighForceEdit.SetText(FormatFixed(range.high, 4));
    } else {
        // A range set from the current forces above is used as written, with four decimals.
        range.low = ReadOrKeep(readers.plotLow, d.TextileSurfacePlotRangeLowForceEdit, form.Console);
        range.high = ReadOrKeep(readers.plotHigh, d.TextileSurfacePlotRangeHighForceEdit, form.Console);
    }
    r.criticalLow = ReadOrKeep(readers.criticalLow, d.TextileSurfaceCriticalLowForceEdit, form.Console);
    r.criticalHigh = ReadOrKeep(readers.criticalHigh, d.TextileSurfaceCriticalHighForceEdit, form.Console);
    range.criticalLow = r.criticalLow;
    range.criticalHigh = r.criticalHigh;
    range.critical = d.ShowTextileStressVuCriticalCheckBox.Checked();
    return range;
}

// Mode 1: the cables' range; nothing of the window changes.
ForcePlotRange CableLinkRange(TForm1& form) {
    ForceDisplaySection& d = form.ForceDisplay;
    TextileDisplayReaders& readers = form.TextileReaders;
    ForcePlotRange range;
    range.cables = true;
    if (d.CablesAutoSetPlotRangeToCurrentCheckBox.Checked()) {
        ScanCableLinkForces(CurrentModel, range.low, range.high);
    } else {
        range.low = readers.cablePlotLow.Read(d.CablePlotRangeLowForceEdit.Text(), &form.Console);
        range.high = readers.cablePlotHigh.Read(d.CablePlotRangeHighForceEdit.Text(), &form.Console);
    }
    range.criticalLow = readers.cableCriticalLow.Read(d.CableCriticalLowForceEdit.Text(), &form.Console);
    range.criticalHigh = readers.cableCriticalHigh.Read(d.CableCriticalHighForceEdit.Text(), &form.Console);
    range.critical = d.ShowCableStressVuCriticalCheckBox.Checked();
    return range;
}

ElementGraphSettings GraphSettings(TForm1& form, uint32_t colour) {
    ElementGraphSettings s;
    s.colour = colour;
    s.strainScale = form.ModifyLinkAttributes.StrainDisplayGraphMaxTrackBar.Position() * 0.002;
    s.forceScale = form.ModifyLinkAttributes.StressDisplayGraphScaleTrackBar.Position() * 0.0001;
    s.objectScale = form.Display.GeneralObjectScaleTrackBar.Position();
    s.perspective = form.View.PerspectiveViewCheckBox.Checked();
    s.horizontalAngle = form.ViewHorizontalAngle;
    s.verticalAngle = form.ViewVerticalAngle;
    s.showLabelTexts = form.ObjectInspector.ShowCornerKeyLabelCheckBox.Checked();
    s.showGraph = form.Watches.ShowWatchTextileElementsGraphCheckBox.Checked();
    s.showTexture = form.Watches.ShowWatchTextileElementsTextureCheckBox.Checked();
    s.relativeForces = form.Watches.ShowTextileElementRelativeForcesCheckBox.Checked();
    s.annotationGlyphs = form.FontLists[0];
    s.symbolGlyphs = form.FontLists[2];
    s.markerSphereList = form.Lists.MarkerSphereList;
    s.unitCylinderList = form.Lists.UnitCylinderList;
    s.responseTestLists[0] = form.Lists.ResponseTestLists[0];
    s.responseTestLists[1] = form.Lists.ResponseTestLists[1];
    s.wrinkleTexture = form.Textures.WrinkleTexture;
    return s;
}

}  // namespace

void DrawLinkForces(TForm1& form, int mode) {
    const ForcePlotRange range = mode == 0 ? TextileLinkRange(form) : CableLinkRange(form);
    DrawLinkForceLines(CurrentModel, range, form.ForceDisplay.GradientImage.Picture(),
                       form.ForceDisplay.MirrorStressVuCheckBox.Checked());
}

void DrawWrinkling(TForm1& form) {
    DrawWrinkling(CurrentModel, TextileElements, form.Textures.WrinkleTexture,
                  form.TextileSurfaces.ShowWrinklingOnlyCriticalCheckBox.Checked());
}

void DrawTextileElementWatches(TForm1& form) {
    if (TextileElements.Count == 0) return;
    const ElementGraphSettings s = GraphSettings(form, kYellow);
    for (int k = 0; k < form.WatchedTextileElements.Count(); ++k)
        DrawTextileElementGraph(CurrentModel, TextileElements, form.WatchedTextileElements[k], s);
}

void DrawTextileElementGraph(TForm1& form, uint32_t colour, int position) {
    DrawTextileElementGraph(CurrentModel, TextileElements, position, GraphSettings(form, colour));
}

void ResetStickyButtonClick(TForm1& form) {
    TextileForceRangeValues& r = form.TextileForceRange;
    r.stickyMin = r.currentMin;
    r.stickyMax = r.currentMax;
    form.ForceDisplay.TextileSurfaceStickyMinForceEdit.SetText(FormatGeneral(r.stickyMin));
    form.ForceDisplay.TextileSurfaceStickyMaxForceEdit.SetText(FormatGeneral(r.stickyMax));
}

void TeButton19Click(TForm1& form) {
    TextileForceRangeValues& r = form.TextileForceRange;
    r.criticalLow = 0.01;
    r.criticalHigh = 0.9 * r.currentMax;
    ForceDisplaySection& d = form.ForceDisplay;
    d.TextileSurfaceCriticalLowForceEdit.SetText(FormatFixed(r.criticalLow, 4));
    d.TextileSurfaceCriticalHighForceEdit.SetText(FormatFixed(r.criticalHigh, 4));
    // The edits' readers take these as their last good values, so that a text typed over them that is no
    // number keeps the range just set.
    form.TextileReaders.criticalLow.Read(d.TextileSurfaceCriticalLowForceEdit.Text(), &form.Console);
    form.TextileReaders.criticalHigh.Read(d.TextileSurfaceCriticalHighForceEdit.Text(), &form.Console);
}

void InstallTextileDisplays(TForm1& form) {
    ForceDisplaySection& d = form.ForceDisplay;
    d.ResetStickyButton.OnClick = [&form] { ResetStickyButtonClick(form); };
    d.TeButton19.OnClick = [&form] { TeButton19Click(form); };
    SceneLayerHooks& h = form.SceneHooks;
    h.drawLinkForces = [&form](int mode) { DrawLinkForces(form, mode); };
    h.drawWrinkling = [&form] { DrawWrinkling(form); };
    h.drawTextileElementWatches = [&form] { DrawTextileElementWatches(form); };
    h.drawTextileElementGraph = [&form] {
        DrawTextileElementGraph(form, kYellow, form.InspectedTextileElement);
    };
}

}  // namespace orvane
