// The node markers and vectors drawn from built geometry look as the immediate routines draw them at the
// sample models' scale (pixels compared in the same run), are built again when the nodes or a setting change
// and not otherwise, and take fewer sphere slices when small or many.
#include "view/view_marker_lists.h"

#include <GL/gl.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "gl_test_context.h"
#include "view/view_pick.h"
#include "view/view_primitives.h"
#include "view/view_setup.h"

namespace orvane {
namespace {

constexpr uint32_t kRed = 0x0000FFu, kPurple = 0x530053u;
constexpr int kGos = 30;  // GeneralObjectScaleTrackBar at start

// A 7 x 5 net over 12 x 8 units, z rising to the far corner: the outer nodes fully fixed (after the free
// ones, as the record keeps them), one of them selected; residuals and loads on every node.
std::unique_ptr<OrvaneDynamicModel> SampleNet() {
    auto m = std::make_unique<OrvaneDynamicModel>();
    std::vector<std::pair<int, int>> free, fixed;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c) (r == 0 || r == 4 || c == 0 || c == 6 ? fixed : free).push_back({r, c});
    int i = 0;
    for (const auto* group : {&free, &fixed})
        for (auto [r, c] : *group) {
            ++i;
            m->NodeKey[i] = 40000000 + r * 10000 + c;
            m->NodePositionX[i] = -6 + 2.0 * c;
            m->NodePositionY[i] = -4 + 2.0 * r;
            m->NodePositionZ[i] = 0.1 * (r + c);
            const int f = group == &free ? 1 : 0;
            m->NodeFreeX[i] = m->NodeFreeY[i] = m->NodeFreeZ[i] = f;
            m->NodalResidualX[i] = 3.0 * (c - 3);
            m->NodalResidualY[i] = -2.0 * (r - 2);
            m->NodalResidualZ[i] = 10.0 + r;
            m->NodalLoadZ[i] = -20.0 - c;
            m->NodalLoadX[i] = 5.0;
        }
    m->NumberOfAllNodes = i;
    m->NumberOfFreeOrPartiallyFixedNodes = static_cast<int>(free.size());
    m->NumberOfFullyFixedNodes = static_cast<int>(fixed.size());
    m->NodeSelected[i] = 1;
    return m;
}

class MarkerListsTest : public GlTest {
protected:
    static constexpr int W = 400, H = 260;
    // The pixels per unit of the main window's start view (zoom 11 over 650 rows): half-height H / 2 / 29.5.
    static constexpr double kHalfHeight = H / 2.0 / (650.0 / 22.0);

    void SetUp() override {
        GlTest::SetUp();
        UseOrthographicView(W, H, kHalfHeight);
        glRotated(-30, 1, 0, 0);  // seen from above at an angle, as the view turns it
        const float sun[3] = {-13.0f, -30.0f, 18.0f};
        SetupClearColorAndDepthTest(5592405);
        SetupLightingAndMaterial(30.0, sun);
        ApplySurfaceStyle(3);
        glEnable(GL_NORMALIZE);
        BuildSphereDisplayList(lists_.MarkerSphereList, 5.0);
        BuildArrowDisplayList(lists_.ArrowList, lists_.ConeHeadList, 1.0);
        BuildThinArrowDisplayList(lists_.ThinArrowList, lists_.ThinConeHeadList, 1.0);
    }
    void TearDown() override {
        for (GLuint l : {lists_.MarkerSphereList, lists_.ArrowList, lists_.ConeHeadList, lists_.ThinArrowList,
                         lists_.ThinConeHeadList})
            glDeleteLists(l, 1);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_NORMALIZE);
    }

    std::vector<uint8_t> Render(const std::function<void()>& draw) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        glFinish();
        return context_->ReadPixels();
    }

    // Pixels drawn in one picture and background in the other, pixels either picture draws on, and the mean
    // difference of the colour channels over the pixels both draw on.
    struct Difference {
        int uncovered = 0, drawn = 0;
        double meanChannelDifference = 0;
    };
    Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        const std::vector<uint8_t> background = Render([] {});
        Difference d;
        long sum = 0, both = 0;
        for (size_t p = 0; p + 3 < a.size(); p += 4) {
            bool inA = false, inB = false;
            for (int k = 0; k < 3; ++k) {
                inA = inA || a[p + k] != background[p + k];
                inB = inB || b[p + k] != background[p + k];
            }
            d.drawn += inA || inB;
            d.uncovered += inA != inB;
            if (inA && inB) {
                ++both;
                for (int k = 0; k < 3; ++k) sum += std::abs(a[p + k] - b[p + k]);
            }
        }
        d.meanChannelDifference = both ? static_cast<double>(sum) / (3.0 * both) : 0.0;
        return d;
    }

    ViewDisplayLists lists_;
    NodeMarkerLists cached_;
};

TEST_F(MarkerListsTest, MarkersAndVectorsLookAsTheImmediateRoutinesDrawThemAtTheSampleScale) {
    const auto model = SampleNet();
    NodeVectorOptions components;
    components.showComponents = true;
    NodeVectorOptions lowLod;
    lowLod.lowLod = true;
    lowLod.showAppliedLoads = true;
    struct Case {
        const char* what;
        std::function<void()> immediate, listed;
        double shading;  // the largest mean channel difference allowed where both draw
    } cases[] = {
        {"fully fixed nodes",
         [&] { DrawFullyFixedNodes(lists_, *model, kGos * 0.001, kRed, false); },
         [&] { DrawFullyFixedNodesListed(cached_.fullyFixed, *model, kGos * 0.001, kRed, false); }, 4},
        {"free nodes", [&] { DrawFreeOrPartiallyFixedNodes(lists_, *model, kGos, kRed); },
         [&] { DrawFreeOrPartiallyFixedNodesListed(cached_.freeOrPartiallyFixed, *model, kGos, kRed); }, 4},
        {"reaction vectors",
         [&] { DrawNodeVectors(lists_, *model, nullptr, 0, kPurple, NodeVectorKind::Residuals, {}); },
         [&] {
             DrawNodeVectorsListed(cached_.vectors[2], *model, nullptr, 0, kPurple, NodeVectorKind::Residuals, {});
         },
         12},
        {"load vectors with components",
         [&] { DrawNodeVectors(lists_, *model, nullptr, 0, kPurple, NodeVectorKind::Loads, components); },
         [&] {
             DrawNodeVectorsListed(cached_.vectors[1], *model, nullptr, 0, kPurple, NodeVectorKind::Loads,
                                   components);
         },
         4},
        {"thin load vectors",
         [&] { DrawNodeVectors(lists_, *model, nullptr, 0, kPurple, NodeVectorKind::Loads, lowLod); },
         [&] {
             DrawNodeVectorsListed(cached_.vectors[0], *model, nullptr, 0, kPurple, NodeVectorKind::Loads, lowLod);
         },
         4},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> reference = Render(c.immediate);
        const std::vector<uint8_t> listed = Render(c.listed);
        const Difference d = Compare(reference, listed);
        ASSERT_GT(d.drawn, 100) << c.what;
        // The same spheres and arrows in the same places, sizes and colours: only rounding at the edges and
        // the shading inside a facet may differ (the triangles split GLU's quads along another diagonal; the
        // heads of arrows turned off the axes are shaded a little darker on the side away from the light).
        EXPECT_LE(d.uncovered, d.drawn / 50) << c.what << ": " << d.uncovered << " of " << d.drawn;
        EXPECT_LE(d.meanChannelDifference, c.shading) << c.what;
    }
}

TEST_F(MarkerListsTest, TheGeometryFollowsTheNodesAndTheSettingsAndIsKeptOtherwise) {
    auto model = SampleNet();
    const int last = model->NumberOfAllNodes;
    auto draw = [&](uint32_t colour, double scale) {
        return Render([&] { DrawFullyFixedNodesListed(cached_.fullyFixed, *model, scale, colour, false); });
    };
    const std::vector<uint8_t> first = draw(kRed, kGos * 0.001);
    const uint64_t key = cached_.fullyFixed.key;
    EXPECT_EQ(draw(kRed, kGos * 0.001), first);
    EXPECT_EQ(cached_.fullyFixed.key, key) << "nothing changed: the geometry is kept";

    struct Change {
        const char* what;
        std::function<void()> apply;
        uint32_t colour;
        double scale;
    } changes[] = {
        {"a fixed node moved", [&] { model->NodePositionX[last - 1] += 0.7; }, kRed, kGos * 0.001},
        {"a node freed", [&] { model->NodeFreeZ[last - 2] = 1; }, kRed, kGos * 0.001},
        {"a node selected", [&] { model->NodeSelected[last - 3] = 1; }, kRed, kGos * 0.001},
        {"the colour", [] {}, 0x00FF00u, kGos * 0.001},
        {"the object scale", [] {}, 0x00FF00u, 50 * 0.001},
    };
    std::vector<uint8_t> previous = first;
    for (const Change& c : changes) {
        c.apply();
        const std::vector<uint8_t> now = draw(c.colour, c.scale);
        EXPECT_NE(now, previous) << c.what;
        previous = now;
    }
}

// A lit white floor under the net, facing up: the surface a vector layer is followed by in the frame.
void DrawLitFloor() {
    glColor3f(1, 1, 1);
    glNormal3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex3d(-8, -6, -1.5), glVertex3d(8, -6, -1.5), glVertex3d(8, 6, -1.5), glVertex3d(-8, 6, -1.5);
    glEnd();
}

TEST_F(MarkerListsTest, EveryVectorAndMarkerLayerLeavesTheSurfaceDrawnAfterItLitAsWithoutIt) {
    const auto model = SampleNet();
    std::vector<GeomLibVector> normals(static_cast<size_t>(model->NumberOfAllNodes) + 1,
                                       GeomLibVector(0.3, 0.2, 1));
    const int normalCount = model->NumberOfAllNodes;
    NodeVectorOptions components, lowLod;
    components.showComponents = true;
    lowLod.lowLod = true;
    struct Layer {
        const char* what;
        std::function<void()> draw;
    } layers[] = {
        {"normal vectors",
         [&] {
             DrawNodeVectorsListed(cached_.vectors[0], *model, normals.data(), normalCount, kPurple,
                                   NodeVectorKind::Normals, {});
         }},
        {"load vectors with components",
         [&] {
             DrawNodeVectorsListed(cached_.vectors[1], *model, nullptr, 0, kPurple, NodeVectorKind::Loads,
                                   components);
         }},
        {"reaction vectors",
         [&] {
             DrawNodeVectorsListed(cached_.vectors[2], *model, nullptr, 0, kPurple, NodeVectorKind::Residuals,
                                   {});
         }},
        {"thin reaction vectors",
         [&] {
             DrawNodeVectorsListed(cached_.vectors[2], *model, nullptr, 0, kPurple, NodeVectorKind::Residuals,
                                   lowLod);
         }},
        {"immediate arrows",
         [&] { DrawNodeVectors(lists_, *model, nullptr, 0, kPurple, NodeVectorKind::Residuals, {}); }},
        {"immediate thin arrows",
         [&] { DrawNodeVectors(lists_, *model, nullptr, 0, kPurple, NodeVectorKind::Loads, lowLod); }},
        // Marker spheres cull their far faces; the pick pass turns the lights off for a whole pass.
        {"fully fixed nodes",
         [&] { DrawFullyFixedNodesListed(cached_.fullyFixed, *model, kGos * 0.001, kRed, false); }},
        {"pick pass",
         [&] {
             BeginPickPass();
             DrawFullyFixedNodesListed(cached_.pickFullyFixed, *model, kGos * 0.001, kRed, false, true);
             EndPickPass();
         }},
    };
    const std::vector<uint8_t> background = Render([] {});
    const std::vector<uint8_t> floor = Render(DrawLitFloor);
    // The floor is lit by the sun: far brighter than the ambient light alone leaves it (0.2 of white).
    const size_t centre = (static_cast<size_t>(H / 2) * W + W / 2) * 4;
    ASSERT_GT(floor[centre], 150) << "the floor alone is lit";
    for (const Layer& layer : layers) {
        glEnable(GL_LIGHTING);  // the state the fixture set up, whatever a layer before left
        glEnable(GL_LIGHT0);
        const std::vector<uint8_t> arrows = Render(layer.draw);
        const std::vector<uint8_t> both = Render([&] {
            layer.draw();
            DrawLitFloor();
        });
        int arrowPixels = 0, compared = 0, differing = 0;
        for (size_t p = 0; p + 3 < floor.size(); p += 4) {
            const bool arrow = arrows[p] != background[p] || arrows[p + 1] != background[p + 1] ||
                               arrows[p + 2] != background[p + 2];
            arrowPixels += arrow;
            if (arrow) continue;
            ++compared;
            differing += floor[p] != both[p] || floor[p + 1] != both[p + 1] || floor[p + 2] != both[p + 2];
        }
        ASSERT_GT(arrowPixels, 100) << layer.what << ": the layer shows";
        ASSERT_GT(compared, W * H / 2) << layer.what;
        EXPECT_EQ(differing, 0) << layer.what << ": floor pixels outside the arrows changed (of " << compared
                                << ")";
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING) && glIsEnabled(GL_LIGHT0)) << layer.what;
    }
}

TEST_F(MarkerListsTest, SphereDetailFallsForSmallMarkersAndForThousands) {
    struct Case {
        double pixels;
        int markers, slices, stacks;
    } cases[] = {
        {4.4, 4, 12, 8},   {4.4, 999, 12, 8}, {20, 5000, 12, 8}, {4.4, 1000, 6, 4},
        {7, 5000, 8, 6},   {2.0, 50, 8, 6},   {1.0, 50, 6, 4},   {0, 1, 6, 4},
    };
    for (const Case& c : cases) {
        const SphereDetail d = MarkerSphereDetailFor(c.pixels, c.markers);
        EXPECT_EQ(d.slices, c.slices) << c.pixels << " px, " << c.markers;
        EXPECT_EQ(d.stacks, c.stacks) << c.pixels << " px, " << c.markers;
    }
    // One unit under the fixture's projection covers 650 / 22 pixels wherever it lies.
    EXPECT_NEAR(PixelsPerUnitAt(1, 2, 3), 650.0 / 22.0, 1e-4);
}

}  // namespace
}  // namespace orvane
