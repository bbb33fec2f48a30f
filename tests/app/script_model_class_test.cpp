// The script class "Model": echo and error texts, the fail-versus-ignore rules, refused indices and
// counts, and the results of its methods on a small net whose equilibrium is known in closed form.

#include "app/script/script_model_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "model/analysis_ff.h"
#include "script_test_support.h"

namespace orvane {
namespace {

using Lines = std::vector<std::string>;
const std::string RunFailed = "JavaScript: Error running script!";

// One free node (key 1001) tied by four force-density links (q = 1, L0 = 0) to the fixed corners
// (0,0,0), (20,0,0), (20,20,5), (0,20,5): in equilibrium it sits at their mean, (10, 10, 2.5).
const std::string Net = std::string(ORVANE_TEST_DATA_DIR) + "/script_square_net.ein";

class ScriptModel : public ScriptHostFixture {
  protected:
    // The script console without the host's lines and the model operations' own progress lines.
    Lines Calls() const {
        Lines lines;
        for (const std::string& line : Transcript())
            if (line.rfind("Model.LoadFromEinFile: ", 0) != 0 && line.rfind("Model.Equilibrium: ", 0) != 0)
                lines.push_back(line);
        return lines;
    }
    // Runs `script` after "var m = new Model(); m.LoadFromFile(<net>);".
    bool RunOnNet(const std::string& script) {
        return Run("var m = new Model(); m.LoadFromFile('" + Net + "');\n" + script);
    }
    const std::string LoadEcho = "Model.LoadFromFile ( \"" + Net + "\" );";
};

struct ModelCase {
    const char* name;
    const char* script;  // runs after the net is loaded into m
    bool ok;
    Lines calls;  // the echo, trace and error lines that follow the load's echo
};

TEST_F(ScriptModel, TranscriptsOfEchoesErrorsAndIgnoredCalls) {
    const std::vector<ModelCase> cases = {
        {"getter echo and value",
         "trace(m.GetLinkForceDensity(1.0))",
         true,
         {"Model.GetLinkForceDensity ( 1 );", "1"}},
        {"getter with a fraction fails",
         "m.GetLinkForceDensity(1.5); trace('not reached')",
         false,
         {"Model.GetLinkForceDensity: Error! Argument wrong type.", RunFailed}},
        {"getter above the integers fails",
         "m.GetNodePositionArrayX(1073741824)",
         false,
         {"Model.GetNodePositionArrayX: Error! Argument wrong type.", RunFailed}},
        {"largest integer is an index out of range",
         "m.GetNodePositionArrayZ(1073741823)",
         false,
         {"Model.GetNodePositionArrayZ: Error! Node index 1073741823 out of range 1..5000.", RunFailed}},
        {"node index 0",
         "m.GetNodePositionArrayY(0)",
         false,
         {"Model.GetNodePositionArrayY: Error! Node index 0 out of range 1..5000.", RunFailed}},
        {"node indices up to the record's capacity name its slots",
         "m.SetNodePositionArray(5000, 1, 2, 3); trace(m.GetNodePositionArrayZ(5000)); "
         "trace(m.GetNodePositionArrayX(10)); m.GetNodePositionArrayX(5001)",
         false,
         {"Model.SetNodePositionArray ( 5000 1 , 2, 3 );", "Model.GetNodePositionArrayZ ( 5000 );", "3",
          "Model.GetNodePositionArrayX ( 10 );", "0",
          "Model.GetNodePositionArrayX: Error! Node index 5001 out of range 1..5000.", RunFailed}},
        {"link indices up to the record's capacity name its slots",
         "m.SetLinkForceDensity(10000, 2.5); trace(m.GetLinkForceDensity(10000)); trace(m.GetLinkForce(5));"
         "m.GetLinkForce(10001)",
         false,
         {"Model.SetLinkForceDensity ( 10000 2.5 );", "Model.GetLinkForceDensity ( 10000 );", "2.5",
          "Model.GetLinkForce ( 5 );", "0",
          "Model.GetLinkForce: Error! Link index 10001 out of range 1..10000.", RunFailed}},
        {"setter index out of range",
         "m.SetLinkUnstressedLength(-1, 2)",
         false,
         {"Model.SetLinkUnstressedLength: Error! Link index -1 out of range 1..10000.", RunFailed}},
        {"getter count",
         "m.GetLinkStrain()",
         false,
         {"Model.GetLinkStrain: Error! Wrong number of arguments: Need 1. 0 provided.", RunFailed}},
        {"position setter echo",
         "m.SetNodePositionArray(3, 1, 2, 3); trace(m.GetNodePositionArrayY(3))",
         true,
         {"Model.SetNodePositionArray ( 3 1 , 2, 3 );", "Model.GetNodePositionArrayY ( 3 );", "2"}},
        {"link setter echo", "m.SetLinkForceDensity(1, 2.5)", true, {"Model.SetLinkForceDensity ( 1 2.5 );"}},
        {"setter kinds",
         "m.SetLinkForceDensity(1.5, 2)",
         false,
         {"Model.SetLinkForceDensity: Error! Arguments wrong type.", RunFailed}},
        {"setter value not a number",
         "m.SetNodePosition(1001, 1, 'x', 3)",
         false,
         {"Model.SetNodePosition: Error! Arguments wrong type.", RunFailed}},
        {"setter value NaN",
         "m.SetNodePositionArray(1, NaN, 0, 0)",
         false,
         {"Model.SetNodePositionArray: Error! Arguments wrong type.", RunFailed}},
        {"setter count",
         "m.SetLinkDesiredForce(1)",
         false,
         {"Model.SetLinkDesiredForce: Error! Wrong number of arguments: Need 2. 1 provided.", RunFailed}},
        {"strain without an unstressed length",
         "trace(String(isNaN(m.GetLinkStrain(2))))",
         true,
         {"Model.GetLinkStrain ( 2 );", "Model.GetLinkStrain: Error! Link 2 has unstressed length 0.",
          "true"}},
        {"transforms echo",
         "m.Translate(1, 2, 3); m.Scale(2); m.Scale(2, 3); m.Scale(1, 1, 0.5); m.Rotate(90)",
         true,
         {"Model.Translate ( 1 , 2, 3 );", "Model.Scale ( 2 );", "Model.Scale ( 2 , 3, 1.0 );",
          "Model.Scale ( 1 , 1, 0.5 );", "Model.Rotate ( 90 );"}},
        {"transforms ignore what is not a finite number",
         "m.Translate('a', 0, 0); m.Scale(2, null); m.Rotate(NaN); m.Scale(Infinity); "
         "trace(m.GetNodePositionX(1001))",
         true,
         {"Model.GetNodePositionX ( 1001 );", "10"}},
        {"Scale count",
         "m.Scale(1, 2, 3, 4)",
         false,
         {"Model.Scale: Error! Wrong number of arguments: Need 1, 2 or 3. 4 provided.", RunFailed}},
        {"Translate count",
         "m.Translate(1, 2)",
         false,
         {"Model.Translate: Error! Wrong number of arguments: Need 3. 2 provided.", RunFailed}},
        {"no-argument methods",
         "m.Plot(); m.InvertLoading(); m.SelectObjects(); m.DeleteSelectedObjects();"
         "m.Orient(); m.AddObjects(); m.BuildMeshes(); m.BuildLoading()",
         true,
         {"Model.Plot ();", "Model.InvertLoading ();", "Model.SelectObjects ();",
          "Model.DeleteSelectedObjects ();", "Model.Orient ();", "Model.AddObjects ();",
          "Model.BuildMeshes ();", "Model.BuildLoading ();"}},
        {"declared but not accepted",
         "m.Plot(0, 0, 100, 100)",
         false,
         {"Model.Plot: Error! Wrong number of arguments: Need 0. 4 provided.", RunFailed}},
        {"file method with a path that is no string",
         "m.SaveToFile(3); m.LoadFromFile({}); trace('goes on')",
         true,
         {"goes on"}},
        {"file methods that do nothing",
         "m.ImportFromFile('a.dxf'); m.ExportToFile('b.dxf')",
         true,
         {"Model.ImportFromFile ( \"a.dxf\" );", "Model.ExportToFile ( \"b.dxf\" );"}},
        {"file method count",
         "m.LoadFromFile()",
         false,
         {"Model.LoadFromFile: Error! Wrong number of arguments: Need 1. 0 provided.", RunFailed}},
        {"copy from a Point",
         "m.SetPropsFromModel(new Point(1, 2, 3)); trace('goes on')",
         true,
         {"SetPropsFromModel: ModelA.NumberOfAllNodes = 5", "SetPropsFromModel: Class name: Point",
          "SetPropsFromModel: Error! Argument has unknown object class: Point", "goes on"}},
        {"copy from null or a number is ignored",
         "m.SetPropsFromModel(null); m.SetPropsFromModel(3)",
         true,
         {}},
        {"copy count",
         "m.SetPropsFromModel()",
         false,
         {"SetPropsFromModel: Error! Wrong number of arguments. Need 1, 0 provided.", RunFailed}},
        {"count properties",
         "m.NumberOfAllNodes = 3; trace(m.NumberOfAllNodes); m.NumberOfAllLinks = 10000",
         true,
         {"3"}},
        {"node count above the capacity",
         "m.NumberOfAllNodes = 5001",
         false,
         {"Model.NumberOfAllNodes: Error! Count 5001 out of range 0..5000.", RunFailed}},
        {"negative link count",
         "m.NumberOfAllLinks = -1",
         false,
         {"Model.NumberOfAllLinks: Error! Count -1 out of range 0..10000.", RunFailed}},
        {"count that is no integer",
         "m.NumberOfAllLinks = 2.5",
         false,
         {"Model.NumberOfAllLinks: Error! Argument wrong type.", RunFailed}},
        {"Name is the script's own",
         "trace(typeof m.Name); m.Name = 'net'; trace(m.Name)",
         true,
         {"undefined", "net"}},
        {"method on another object",
         "Model.prototype.Plot.call(new Point())",
         false,
         {"Model.Plot: Error! Not called on a Model.", RunFailed}},
        {"called without new",
         "Model()",
         false,
         {"Model: Error! A Model is made with new Model ().", RunFailed}},
    };
    for (const ModelCase& c : cases) {
        EXPECT_EQ(RunOnNet(c.script), c.ok) << c.name;
        Lines expected{LoadEcho};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(Calls(), expected) << c.name;
    }
}

TEST_F(ScriptModel, NewModelsAreEmptyAndKeysThatNoNodeBearsTouchNoNode) {
    silent = true;
    EXPECT_TRUE(
        Run("var m = new Model(); trace(m.NumberOfAllNodes + ' ' + m.NumberOfAllLinks);"
            "trace(m.GetNodePositionX(12345));"
            "m.LoadFromFile('" +
            Net +
            "'); m.SetNodePosition(12345, 7, 8, 9);"
            "trace(m.GetNodePositionX(12345)); trace(m.GetNodePositionArrayX(1) + ' ' + "
            "m.GetNodePositionArrayX(5))"));
    EXPECT_EQ(console.lines, (Lines{"0 0", "0", "7", "10 0"}));
}

// A model record that cannot be allocated ends the script with an error line, and the program goes on.
TEST_F(ScriptModel, NewModelWithoutMemoryEndsTheScriptWithAnError) {
    const ModelRecordAllocator previous =
        SetModelRecordAllocator([]() -> OrvaneDynamicModel* { return nullptr; });
    const bool ok = Run("var a = new Model(); trace('not reached')");
    SetModelRecordAllocator(previous);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Calls(), (Lines{"Model: Error! Out of memory: no room for another model.", RunFailed}));
    EXPECT_EQ(JSModel::LiveCount(), 0);
    // With memory again, the next run makes models as before.
    EXPECT_TRUE(Run("var b = new Model(); trace(b.NumberOfAllNodes)"));
    EXPECT_EQ(Calls().back(), "0");
}

TEST_F(ScriptModel, LinkLengthsStrainsAndDesiredForces) {
    silent = true;
    // Link 1 runs from the free node to the corner at the origin.
    EXPECT_TRUE(
        RunOnNet("m.SetNodePositionArray(1, 2, 0, 0); trace(m.GetLinkCurrentLength(1));"
                 "m.SetLinkDesiredForce(1, 10); trace(m.GetLinkForceDensity(1)); trace(m.GetLinkForce(1));"
                 "m.SetLinkUnstressedLength(1, 1.6); trace(m.GetLinkStrain(1));"
                 "m.SetNodePositionArray(1, 3, 4, 12); trace(m.GetLinkCurrentLength(1))"));
    EXPECT_EQ(console.lines, (Lines{"2", "5", "10", "0.25", "13"}));

    // A link of length 0 has no force density for a desired force: refused, q kept.
    EXPECT_FALSE(RunOnNet("m.SetNodePositionArray(1, 0, 0, 0); m.SetLinkDesiredForce(1, 10)"));
    EXPECT_EQ(console.lines, (Lines{"Model.SetLinkDesiredForce: Error! Link 1 has length 0.", RunFailed}));
}

TEST_F(ScriptModel, TransformsMoveEveryNode) {
    silent = true;
    EXPECT_TRUE(RunOnNet(
        "m.Scale(2, 3); trace(m.GetNodePositionX(99000003) + ' ' + m.GetNodePositionY(99000003) +"
        " ' ' + m.GetNodePositionZ(99000003));"
        "m.SetNodePositionArray(2, 1, 0, 4); m.Rotate(90); trace(Math.round(m.GetNodePositionArrayX(2)"
        " * 1e12) / 1e12 + ' ' + m.GetNodePositionArrayY(2) + ' ' + m.GetNodePositionArrayZ(2));"
        "m.Translate(1, 2, 3); trace(m.GetNodePositionArrayZ(2))"));
    EXPECT_EQ(console.lines, (Lines{"40 60 5", "0 -1 4", "7"}));
}

TEST_F(ScriptModel, SetPropsFromModelCopiesPositionsByKey) {
    silent = false;
    // B holds the net moved up by 1 plus, as its last node, a key A lacks; A lacks nothing else.
    EXPECT_TRUE(RunOnNet(
        "var b = new Model(); b.LoadFromFile('" + Net +
        "'); b.Translate(0, 0, 1);"
        "b.NumberOfAllNodes = 6; b.SetNodePositionArray(6, 50, 50, 50);"
        "m.SetPropsFromModel(b); trace(m.GetNodePositionArrayZ(1) + ' ' + m.GetNodePositionArrayZ(5) +"
        " ' ' + m.NumberOfAllNodes)"));
    const Lines calls = Calls();
    ASSERT_GE(calls.size(), 6u);
    const Lines tail(calls.end() - 6, calls.end());
    EXPECT_EQ(tail,
              (Lines{"SetPropsFromModel: ModelA.NumberOfAllNodes = 5", "SetPropsFromModel: Class name: Model",
                     "SetPropsFromModel: ModelB.NumberOfAllNodes = 6", "Model.GetNodePositionArrayZ ( 1 );",
                     "Model.GetNodePositionArrayZ ( 5 );", "1 6 5"}));
}

TEST_F(ScriptModel, PlotDrawsTheLinksInPlan) {
    silent = true;
    // Link 1 from the free node (10, 10) to the corner (0, 0): pixels (10, 500) down to (1, 509).
    EXPECT_TRUE(RunOnNet("m.NumberOfAllLinks = 1; m.Plot()"));
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(canvas.PixelAt(k, 510 - k), 0xFF000000u) << k;
    EXPECT_EQ(canvas.PixelAt(0, 509), 0xFFFFFFFFu);

    // Far-away nodes are clipped, not converted out of range.
    EXPECT_TRUE(RunOnNet("m.SetNodePositionArray(1, 1e300, -1e300, 0); m.Plot(); trace('drawn')"));
    EXPECT_EQ(console.lines, (Lines{"drawn"}));
}

TEST_F(ScriptModel, EquilibriumFindsTheClosedFormShape) {
    silent = true;
    EXPECT_TRUE(
        RunOnNet("m.Equilibrium(); trace(m.GetNodePositionArrayX(1).toFixed(6) + ' ' +"
                 " m.GetNodePositionArrayY(1).toFixed(6) + ' ' + m.GetNodePositionArrayZ(1).toFixed(6))"));
    EXPECT_EQ(console.lines, (Lines{"10.000000 10.000000 2.500000"}));
}

TEST_F(ScriptModel, LoadFilesGoThroughTheHiddenBufferAndOperationsReportOnlyWhenNotSilent) {
    // A load file with one load on the free node, written by a script and read back by another model.
    const std::string script =
        "var m = new Model(); m.LoadFromFile('" + Net +
        "'); m.SaveLoadingToFile('loads_out.las');"
        "m.SaveResidualsToFile('residuals_out.las'); m.LoadLoadingFromFile('loads_out.las'); trace('end')";
    silent = true;
    ASSERT_TRUE(Run(script));
    EXPECT_EQ(console.lines, (Lines{"end"}));  // neither echoes nor the operations' progress lines

    silent = false;
    ASSERT_TRUE(Run(script));
    const Lines lines = console.lines;
    auto has = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has("Model.SaveLoadingToFile ( \"loads_out.las\" );"));
    EXPECT_TRUE(has("Model.SaveResidualsToFile ( \"residuals_out.las\" );"));
    EXPECT_TRUE(has("Model.LoadLoadingFromFile ( \"loads_out.las\" );"));
    EXPECT_TRUE(has("Model.SaveLoadingToLastFile: Saving to Last file: loads_out.las..."));
    EXPECT_TRUE(std::ifstream("residuals_out.las").good());
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ScriptModel, AScriptEquilibriumMatchesTheModelOperations) {
    // The script's load, equilibrium and save give the same file as the same steps in C++.
    silent = true;
    EXPECT_TRUE(Run("var m = new Model(); m.LoadFromFile('" + Net +
                    "'); m.SetLinkForceDensity(2, 3);"
                    "m.Equilibrium(); m.SaveToFile('script_result.ein')"));
    auto model = std::make_unique<OrvaneDynamicModel>();
    model->LoadFromEinFile(Net, nullptr);
    model->LinkForceDensity[2] = 3;
    auto analysis = std::make_unique<CAnalysisFF>();
    analysis->Equilibrium(*model, nullptr);
    model->SaveToFile("cpp_result.ein", 2, nullptr);
    const std::string scripted = ReadWholeFile("script_result.ein");
    EXPECT_FALSE(scripted.empty());
    EXPECT_EQ(scripted, ReadWholeFile("cpp_result.ein"));
}

}  // namespace
}  // namespace orvane
