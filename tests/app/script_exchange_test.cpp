// The model exchange around a script run, end to end: the current model reaches the script through
// "ScriptInputModel.ein" and comes back through "ScriptOutputModel.ein".

#include "app/script/script_exchange.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "model/analysis_ff.h"
#include "script_test_support.h"

namespace orvane {
namespace {

using Lines = std::vector<std::string>;
const std::string Net = std::string(ORVANE_TEST_DATA_DIR) + "/script_square_net.ein";

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ScriptExchange : public ScriptHostFixture {
  protected:
    // The exchange files lie in the current folder: each test works in a folder of its own, as CTest runs
    // tests side by side in one working folder.
    ScriptExchange() {
        const std::string folder =
            std::string("exchange_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        silent = true;
        current->LoadFromEinFile(Net, nullptr);
        std::remove(ScriptOutputModelFile);
    }
    ScriptExchangeResult Exchange(const std::string& script) {
        return RunScriptExchange(*current, &mainConsole, [&] { return Run(script); });
    }
    ~ScriptExchange() override { std::filesystem::current_path(home); }

    const std::filesystem::path home = std::filesystem::current_path();
    std::unique_ptr<OrvaneDynamicModel> current = std::make_unique<OrvaneDynamicModel>();
    StringListConsole mainConsole;
};

TEST_F(ScriptExchange, AScriptEquilibriumComesBackAsTheCppOperationsGiveIt) {
    const auto result = Exchange(
        "var m = new Model();\nm.LoadFromFile('ScriptInputModel.ein');\nm.SetLinkForceDensity(3, 2);\n"
        "m.Equilibrium();\nm.SaveToFile('ScriptOutputModel.ein');");
    EXPECT_TRUE(result.ran);
    EXPECT_TRUE(result.modelLoaded);
    EXPECT_EQ(mainConsole.lines.front(), "Running script...");
    EXPECT_EQ(mainConsole.lines.back(), "Done.");

    // The same steps in C++: through the same file, so the rounding of the exchange is the same.
    auto expected = std::make_unique<OrvaneDynamicModel>();
    expected->LoadFromEinFile(Net, nullptr);
    expected->SaveToFile("exchange_expected_input.ein", 2, nullptr);
    expected->LoadFromEinFile("exchange_expected_input.ein", nullptr);
    expected->LinkForceDensity[3] = 2;
    auto analysis = std::make_unique<CAnalysisFF>();
    analysis->Equilibrium(*expected, nullptr);
    expected->SaveToFile("exchange_expected.ein", 2, nullptr);
    expected->LoadFromEinFile("exchange_expected.ein", nullptr);

    current->SaveToFile("exchange_current.ein", 2, nullptr);
    EXPECT_EQ(ReadWholeFile("exchange_current.ein"), ReadWholeFile("exchange_expected.ein"));
    EXPECT_NE(current->NodePositionZ[1], 0.0);  // the free node did move
}

TEST_F(ScriptExchange, AStaleOutputFileFromAnEarlierRunIsNotLoaded) {
    ASSERT_TRUE(Exchange("var m = new Model(); m.LoadFromFile('ScriptInputModel.ein'); m.Translate(0, 0, 9);"
                         "m.SaveToFile('ScriptOutputModel.ein')")
                    .modelLoaded);
    ASSERT_EQ(current->NodePositionZ[2], 9.0);
    mainConsole.lines.clear();

    const auto result = Exchange("trace('writes nothing')");
    EXPECT_TRUE(result.ran);
    EXPECT_FALSE(result.modelLoaded);
    EXPECT_EQ(current->NodePositionZ[2], 9.0);
    EXPECT_EQ(
        mainConsole.lines,
        (Lines{"Running script...",
               "Scripting: The script wrote no ScriptOutputModel.ein; the model is unchanged.", "Done."}));
}

TEST_F(ScriptExchange, AFailedRunLeavesTheModel) {
    const double before = current->NodePositionX[1];
    const auto result = Exchange("var m = new Model(); m.SaveToFile('ScriptOutputModel.ein'); trace(true)");
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(current->NodePositionX[1], before);
    EXPECT_EQ(mainConsole.lines, (Lines{"Running script...", "Error running script!"}));
}

}  // namespace
}  // namespace orvane
