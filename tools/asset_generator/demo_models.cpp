// Projects/Demo: the models the guided tour loads, Ex1.ovm to Ex9.ovm (the tour names them by what they
// show).
#include <memory>
#include <stdexcept>

#include "asset_writer.h"
#include "model/analysis_ff.h"
#include "sample_membranes.h"

namespace orvane::assets {

namespace {

void WriteDemoModels(AssetWriter& out) {
    struct DemoModel {
        const char* file;
        MembraneBuilder builder;
    };
    DemoModel models[] = {
        {"Ex1.ovm", SingleArch("Arch")},
        {"Ex2.ovm", Cushion("Cushion")},
        {"Ex3.ovm", EightPointSaddle("Undragged", 2.0, 1.0)},
        {"Ex4.ovm", StadiumRing("Stadium")},
        {"Ex5.ovm", EightPointSaddleOnMasts("SaddleSupport")},
        {"Ex6.ovm", EightPointSaddle("Saddle", 7.0, 3.0)},
        {"Ex7.ovm", RadialCone("RadialFixed", 24, 8, 9.5, 1.2, 9.0)},
        {"Ex8.ovm", ElasticBoundarySaddle("ElasticBoundarySaddle")},
        {"Ex9.ovm", DoubleArch("DoubleArchNoCable")},
    };
    // Stored in equilibrium, as a designer saves a model after form-finding.
    auto solver = std::make_unique<CAnalysisFF>();
    for (DemoModel& m : models) {
        auto model = m.builder.Build();
        if (solver->Equilibrium(*model, nullptr) < 0)
            throw std::runtime_error(std::string("no equilibrium for ") + m.file);
        out.WriteModel(std::string("Projects/Demo/") + m.file, *model, 1);
    }
}

}  // namespace

ORVANE_ASSET_FAMILY(demo_models, WriteDemoModels);

}  // namespace orvane::assets
