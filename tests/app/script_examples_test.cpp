// The example scripts shipped in the Scripts folder run on a model and hand the expected model back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/script/script_exchange.h"
#include "app/script/script_library.h"
#include "script_test_support.h"

namespace orvane {
namespace {

const std::string Net = std::string(ORVANE_TEST_DATA_DIR) + "/script_square_net.ein";
const std::string ScriptsFolder = std::string(ORVANE_TEST_DATA_DIR) + "/../../resources/Scripts/";

class ExampleScripts : public ScriptHostFixture {
  protected:
    ExampleScripts() {
        // A folder of its own for the exchange files: CTest runs tests side by side.
        const std::string folder =
            std::string("examples_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        silent = true;
        current->LoadFromEinFile(Net, nullptr);
    }
    ~ExampleScripts() override { std::filesystem::current_path(home); }

    ScriptExchangeResult RunExample(const std::string& name) {
        const ScriptLibrary library(ScriptsFolder);
        const std::vector<std::string> lines = library.LoadScript(name, nullptr);
        EXPECT_FALSE(lines.empty()) << name;
        return RunScriptExchange(*current, &mainConsole, [&] { return runner.RunScript(lines); });
    }

    const std::filesystem::path home = std::filesystem::current_path();
    std::unique_ptr<OrvaneDynamicModel> current = std::make_unique<OrvaneDynamicModel>();
    StringListConsole mainConsole;
};

TEST_F(ExampleScripts, EveryListedScriptRuns) {
    const ScriptRows rows = ScriptLibrary(ScriptsFolder).LoadRows();
    ASSERT_GE(rows.size(), 3u);
    for (const std::string& name : rows) {
        current->LoadFromEinFile(Net, nullptr);
        EXPECT_TRUE(RunExample(name).ran)
            << name << ": " << (console.lines.empty() ? "" : console.lines.back());
    }
}

TEST_F(ExampleScripts, EquilibriumAndPlanHandsBackTheShapeAndDrawsIt) {
    const ScriptExchangeResult result = RunExample("Equilibrium and plan");
    ASSERT_TRUE(result.modelLoaded);
    EXPECT_NEAR(current->NodePositionZ[1], 2.5, 1e-3);  // the mean of the corners' heights
    int drawn = 0;
    for (uint32_t pixel : canvas.Pixels()) drawn += pixel != 0xFFFFFFFFu;
    EXPECT_GT(drawn, 500);
}

TEST_F(ExampleScripts, DoubleThePrestressDoublesEveryForceDensity) {
    ASSERT_TRUE(RunExample("Double the prestress").modelLoaded);
    for (int i = 1; i <= current->NumberOfAllLinks; ++i) EXPECT_EQ(current->LinkForceDensity[i], 2.0) << i;
}

TEST_F(ExampleScripts, TheChartLeavesTheModel) {
    const double z = current->NodePositionZ[1];
    const ScriptExchangeResult result = RunExample("Link force chart");
    EXPECT_TRUE(result.ran);
    EXPECT_FALSE(result.modelLoaded);
    EXPECT_EQ(current->NodePositionZ[1], z);
}

}  // namespace
}  // namespace orvane
