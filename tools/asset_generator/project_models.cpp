// The sample projects of the library's "Models" section (an EIN file and a DRE file each, below Projects/)
// and the debug model MiniBug.ein in the application folder.
#include <memory>
#include <stdexcept>

#include "asset_writer.h"
#include "model/analysis_ff.h"
#include "sample_membranes.h"

namespace orvane::assets {

namespace {

void WriteProject(AssetWriter& out, const std::string& folder, const std::string& ein, const std::string& dre,
                  MembraneBuilder builder) {
    auto model = builder.Build();
    // Stored in equilibrium, as a designer saves a project after form-finding.
    auto solver = std::make_unique<CAnalysisFF>();
    if (solver->Equilibrium(*model, nullptr) < 0)
        throw std::runtime_error("no equilibrium for " + folder + ein);
    out.WriteModel(folder + ein, *model, 2);
    out.WriteModel(folder + dre, *model, 3);
}

void WriteProjectModels(AssetWriter& out) {
    WriteProject(out, "Projects/Expressive/", "UNITHEKL.EIN", "UNITHEKL.DRE",
                 EightPointSaddle("Expressive", 9.0, 1.5));
    WriteProject(out, "Projects/Radial2/", "ENTLAG.EIN", "Qav4.DRE",
                 RadialCone("Radial", 20, 7, 9.0, 1.5, 8.0));
    WriteProject(out, "Projects/Arch/", "Qavil.ein", "Putz.dre", SingleArch("Arch"));
    out.WriteModel("MiniBug.ein", *MiniNet("MiniBug").Build(), 2);
}

}  // namespace

ORVANE_ASSET_FAMILY(project_models, WriteProjectModels);

}  // namespace orvane::assets
