// Speed of the 3D view on a capacity-size model: rebuilding the model's display lists, and drawing frames of
// 1000 x 650 pixels off screen (llvmpipe under EGL).

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "capacity_model.h"
#include "model/globals.h"
#include "platform/egl_context.h"
#include "view/view_camera.h"
#include "view/view_model_lists.h"
#include "view/view_resources.h"
#include "view/view_setup.h"

namespace orvane {
namespace {

constexpr int kWidth = 1000, kHeight = 650;

struct ViewFixture {
    std::unique_ptr<EglContext> context;
    ViewDisplayLists lists;
    ViewTextures textures;
    std::unique_ptr<OrvaneDynamicModel> model = CapacityModel();
    std::unique_ptr<OrvaneDynamicModel> reference = std::make_unique<OrvaneDynamicModel>();
    ModelListSettings settings;
    Vector3f sun{-13.0f, -30.0f, 18.0f};
    Vector3f ray;

    bool Start(benchmark::State& state) {
        std::string error;
        context = EglContext::Create(kWidth, kHeight, error);
        if (!context) {
            state.SkipWithError(error.c_str());
            return false;
        }
        SetupClearColorAndDepthTest(5592405);
        SetupLightingAndMaterial(30.0, &sun.x);
        CreateViewResources(lists, textures, "./", {}, nullptr);
        settings.showShadow = true;
        RebuildModelDisplayLists(lists, textures, *model, *reference, settings, sun, ray);
        return true;
    }
};

void BM_RebuildModelDisplayLists(benchmark::State& state) {
    ViewFixture f;
    if (!f.Start(state)) return;
    for (auto _ : state) {
        RebuildModelDisplayLists(f.lists, f.textures, *f.model, *f.reference, f.settings, f.sun, f.ray);
        glFinish();
    }
}
BENCHMARK(BM_RebuildModelDisplayLists)->Unit(benchmark::kMillisecond);

// One frame as the frame loop draws it so far: clear, light, axes and grid, then the lit smooth surface, the
// shadow and the six link line lists, finished on the GPU. Reports frames per second.
void BM_ViewFrame(benchmark::State& state) {
    ViewFixture f;
    if (!f.Start(state)) return;
    ProjectionSettings projection;
    projection.viewportWidth = kWidth;
    projection.viewportHeight = kHeight;
    projection.perspective = state.range(0) != 0;
    ViewCamera camera;
    camera.perspective = projection.perspective;
    camera.verticalAngle = -60.0f;
    camera.horizontalAngle = 30.0f;
    for (auto _ : state) {
        UpdateProjection(projection);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        ApplyCameraTransform(camera, false);
        SetLightPosition(&f.sun.x);
        ApplySurfaceStyle(3);
        DrawAxesAndGrid(f.lists, AxesAndGridOptions{});
        glColor3f(1.0f, 0.5f, 0.2f);
        f.lists.SurfaceList.Draw();
        glDisable(GL_LIGHTING);
        glColor3f(0.3f, 0.3f, 0.3f);
        f.lists.ShadowList.Draw();
        glColor3f(0.0f, 0.0f, 0.0f);
        for (const ModelGeometryList* list : {&f.lists.CablesList, &f.lists.SeamsList, &f.lists.WarpNetLinesList,
                                              &f.lists.WeftNetLinesList, &f.lists.CurvatureLinesList,
                                              &f.lists.TextileLinksList})
            list->Draw();
        glEnable(GL_LIGHTING);
        glPopMatrix();
        glFinish();
        camera.horizontalAngle = std::fmod(camera.horizontalAngle + 0.75f, 360.0f);
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ViewFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("perspective")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()  // the rasteriser threads too
    ->UseRealTime();

}  // namespace
}  // namespace orvane
