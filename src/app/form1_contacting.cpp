// The "Contacting" section: a strut at the middle, a fixed node on the props and restraints onto a sphere;
// also the wiring of the "Geodesic Lines" and "Contacting" sections.

#include <string>

#include "app/form1.h"
#include "model/contacting_tools.h"
#include "model/globals.h"
#include "model/surface_measures.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

// The point that "Middle" and "On prop" work from: the middle of the working area, 5 above it.
constexpr Vector3f kContactTestPoint{10.0f, 10.0f, 5.0f};

std::string PointText(double x, double y, double z) {
    return FormatGeneral(x) + ", " + FormatGeneral(y) + ", " + FormatGeneral(z);
}

void RebuildLists(TForm1& form) {
    if (form.MakeViewCurrent()) RebuildModelDisplayLists(form);
}

}  // namespace

void TForm1::InstallGeodesicAndContactingHandlers() {
    ContactingSection& c = Contacting;
    c.CreateRestraintsInsideCheckBox.SetChecked(true);
    c.AutoRestraintFormfindCheckBox.SetChecked(true);

    GeodesicLinesSection& g = GeodesicLines;
    g.CreateGeodesicLineButton.OnClick = [this] { CreateGeodesicLineButtonClick(); };
    g.CreatePseudoButton.OnClick = [this] { CreatePseudoButtonClick(); };
    g.NumberOfGeodesicLineIntermediatePointsTrackBar.OnChange = [this] {
        NumberOfGeodesicLineIntermediatePointsTrackBarChange();
    };
    hooks.createGeodesicLine = [this] { CreateGeodesicLineButtonClick(); };
    SceneHooks.createGeodesicLine = [this] { CreatePseudoButtonClick(); };

    c.TeButton5.OnClick = [this] { TeButton5Click(); };
    c.TeButton10.OnClick = [this] { TeButton10Click(); };
    c.TeButton14.OnClick = [this] { TeButton14Click(); };
    c.TeButton15.OnClick = [this] { TeButton15Click(); };
    c.TeButton17.OnClick = [this] { TeButton17Click(); };
    // The menu's "Conforming surface equilibrium form-finding" runs the three sphere buttons in order.
    Formfinding.hooks.removeRestraints = [this] { TeButton17Click(); };
    Formfinding.hooks.loadContactSphere = [this] { TeButton14Click(); };
    Formfinding.hooks.resetOntoSphere = [this] { TeButton15Click(); };
}

void TForm1::TeButton5Click() {
    const Vector3f& T = kContactTestPoint;
    Console.AppendLine("Test point: " + PointText(T.x, T.y, T.z));
    float distance = 0.0f;
    const int nearest =
        FindNearestNodeUpTo(CurrentModel, CurrentModel.NumberOfFreeOrPartiallyFixedNodes, T, distance);
    if (nearest == 0) {
        Console.AppendLine("Did not find nearest point.");
        return;
    }
    Console.AppendLine("Nearest point index: " + std::to_string(nearest));
    Console.AppendLine("Nearest point: " + PointText(CurrentModel.NodePositionX[nearest],
                                                     CurrentModel.NodePositionY[nearest],
                                                     CurrentModel.NodePositionZ[nearest]));
    if (AddStrutFromOrigin(CurrentModel, nearest, &Console, "TeButton5Click") != 0) RebuildLists(*this);
}

void TForm1::TeButton10Click() {
    const Vector3f& T = kContactTestPoint;
    Console.AppendLine("Test point: " + PointText(T.x, T.y, T.z));
    // The props as the view places them, so the node lands on the prop the user sees.
    const PropsSection& p = Props;
    const Vector3f translation(static_cast<float>(0.1 * p.PropsTranslationXTrackBar.Position()),
                               static_cast<float>(0.1 * p.PropsTranslationYTrackBar.Position()),
                               static_cast<float>(0.1 * p.PropsTranslationZTrackBar.Position()));
    const Vector3f scale(static_cast<float>(1.0 + 0.01 * p.PropsScaleXTrackBar.Position()),
                         static_cast<float>(1.0 + 0.01 * p.PropsScaleYTrackBar.Position()),
                         static_cast<float>(1.0 + 0.01 * p.PropsScaleZTrackBar.Position()));
    const NearestSurfacePoint nearest = FindNearestPointOnPlacedProps(AuxiliaryModel, translation, scale, T);
    if (nearest.triangle == 0) {
        Console.AppendLine("Did not find nearest point.");
        return;
    }
    const Vector3f& P = nearest.point;
    Console.AppendLine("Nearest point: " + PointText(P.x, P.y, P.z));
    Console.AppendLine("Nearest triangle index: " + std::to_string(nearest.triangle));
    if (AddFixedNodeAt(CurrentModel, P, &Console, "TeButton10Click") != 0) RebuildLists(*this);
}

void TForm1::TeButton14Click() { Props.LoadSpherePropButton.Click(); }

void TForm1::TeButton15Click() {
    // The hourglass while the loop runs, restored however it ends.
    struct BusyCursor {
        explicit BusyCursor(DesktopServices& s) : services(s) { services.SetBusyCursor(true); }
        ~BusyCursor() { services.SetBusyCursor(false); }
        DesktopServices& services;
    } busy(app_.Services());
    const Vector3f centre(static_cast<float>(Props.PropsTranslationXTrackBar.Position() * 0.1),
                          static_cast<float>(Props.PropsTranslationYTrackBar.Position() * 0.1),
                          static_cast<float>(Props.PropsTranslationZTrackBar.Position() * 0.1));
    const double radius = Contacting.ConformingSphereRadiusTrackBar.Position();
    const double offset = Contacting.ContactingSurfaceOffsetTrackBar.Position() * 0.01;
    PrepareSphereRestraintFlags(CurrentModel);
    RestrainOntoSphere(centre, radius, offset);
}

void TForm1::RestrainOntoSphere(const Vector3f& centre, double radius, double offset) {
    SphereRestraintSettings sphere;
    sphere.centre = centre;
    sphere.radius = radius;
    sphere.offset = offset;
    sphere.inside = Contacting.CreateRestraintsInsideCheckBox.Checked();
    sphere.tie = Contacting.UseTieRestraintsCheckBox.Checked();
    for (int pass = 0; pass < kMaxSphereRestraintPasses; ++pass) {
        const SphereRestraintPass step = RestrainNearestNodeOntoSphere(CurrentModel, sphere, RestraintCount,
                                                                       &Console, "RestrainOntoSphere");
        if (step.result == SphereRestraintPass::Result::NoNodeInside) {
            Console.AppendLine("No nodes inside sphere.");
            break;
        }
        if (step.result == SphereRestraintPass::Result::NoRoom) break;
        // Each step is shown: form-finding rebuilds the lists itself, otherwise they are rebuilt here.
        if (Contacting.AutoRestraintFormfindCheckBox.Checked())
            FormfindButtonClick();
        else
            RebuildLists(*this);
        RenderAndPresentFrame();
        Console.AppendLine("Min node distance: " + FormatGeneral(step.distance));
        Console.AppendLine("Min node index: " + std::to_string(step.node));
        Console.AppendLine("Min node key: " + std::to_string(step.nodeKey));
    }
}

void TForm1::TeButton17Click() {
    RemoveRestraints(CurrentModel, RestraintCount);
    RebuildLists(*this);
    if (Contacting.AutoRestraintFormfindCheckBox.Checked()) FormfindButtonClick();
}

}  // namespace orvane
