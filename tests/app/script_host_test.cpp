// The JavaScript host: the run's lifecycle, the global functions and the class "Point", checked by
// their console transcripts.

#include <gtest/gtest.h>

#include "app/script/script_model_class.h"
#include "app/script/script_point_class.h"
#include "script_test_support.h"

namespace orvane {
namespace {

using Lines = std::vector<std::string>;
const std::string Defined = "JavaScript: Defined global user functions OK.";
const std::string RunOk = "JavaScript: Script run OK.";
const std::string RunFailed = "JavaScript: Error running script!";

struct TranscriptCase {
    const char* name;
    const char* script;
    bool silent;
    bool ok;
    Lines console;  // the whole script console after the run
};

class ScriptTranscripts : public ScriptHostFixture {
  protected:
    void Check(const std::vector<TranscriptCase>& cases) {
        for (const TranscriptCase& c : cases) {
            silent = c.silent;
            EXPECT_EQ(Run(c.script), c.ok) << c.name;
            EXPECT_EQ(console.lines, c.console) << c.name;
        }
    }
};

TEST_F(ScriptTranscripts, GlobalFunctions) {
    Check({
        {"trace kinds",
         "trace('hello'); trace(42); trace(0.5); trace(2.0); trace(-2.5e-7)",
         false,
         true,
         {Defined, "hello", "42", "0.5", "2", "-2.5E-7", RunOk}},
        {"trace integer boundary",
         "trace(1073741823); trace(1073741824); trace(-1073741825)",
         false,
         true,
         {Defined, "1073741823", "1073741824", "-1073741825", RunOk}},
        {"trace shows even when silent", "trace('still here')", true, true, {"still here"}},
        {"trace of a boolean fails",
         "trace(true); trace('not reached')",
         false,
         false,
         {Defined, "trace: Error! Argument must be of type String or Number.", RunFailed}},
        {"a failing native is not catchable",
         "try { trace(true) } catch (e) { trace('caught') }",
         false,
         false,
         {Defined, "trace: Error! Argument must be of type String or Number.", RunFailed}},
        {"trace count",
         "trace()",
         true,
         false,
         {"trace: Error! Wrong number of arguments. Need 1, 0 provided.", RunFailed}},
        {"ClearImage count",
         "ClearImage(1)",
         true,
         false,
         {"ClearImage: Error! Wrong number of arguments. Need 0. 1 provided.", RunFailed}},
        {"PlotLine pixels",
         "PlotLine(0, 0, 10, 10); PlotLine(1.9, 0.5, 2, 0)",
         false,
         true,
         {Defined, "Plot ( 0, 510 , 10, 500 );", "Plot ( 1, 510 , 2, 510 );", RunOk}},
        {"PlotLine silent", "PlotLine(0, 0, 10, 10)", true, true, {}},
        {"PlotLine count",
         "PlotLine(1, 2, 3)",
         false,
         false,
         {Defined, "Plot: Error! Wrong number of arguments: Need 4. 3 provided.", RunFailed}},
        {"PlotLine NaN",
         "PlotLine(NaN, 0, 1, 1)",
         false,
         false,
         {Defined, "Plot: Error! Arguments must be finite numbers.", RunFailed}},
        {"PlotLine not a number",
         "PlotLine('a', 0, 1, 1)",
         false,
         false,
         {Defined, "Plot: Error! Arguments must be finite numbers.", RunFailed}},
        {"PlotLine huge",
         "PlotLine(1e300, 0, -1e300, 5)",
         false,
         true,
         {Defined, "Plot ( 1073741823, 510 , -1073741824, 505 );", RunOk}},
        {"MoveTo and LineTo",
         "MoveTo(5, 5); LineTo(50, 5.9)",
         false,
         true,
         {Defined, "MoveTo ( 5, 505 );", "LineTo ( 50, 505 );", RunOk}},
        {"MoveTo count",
         "MoveTo(5)",
         false,
         false,
         {Defined, "MoveTo: Error! Wrong number of arguments: Need 2. 1 provided.", RunFailed}},
        {"LineTo count",
         "LineTo(5, 6, 7)",
         false,
         false,
         {Defined, "LineTo: Error! Wrong number of arguments: Need 2. 3 provided.", RunFailed}},
        {"LineTo infinite",
         "LineTo(Infinity, 6)",
         false,
         false,
         {Defined, "LineTo: Error! Arguments must be finite numbers.", RunFailed}},
        {"TextOut",
         "TextOut(10, 20, 'A'); TextOut(10.5, 20.25, 'x')",
         false,
         true,
         {Defined, "TextOut ( 10, 490, \"A\" );", "TextOut ( 10.5, 489.75, \"x\" );", RunOk}},
        {"TextOut kinds",
         "TextOut('a', 1, 'b')",
         false,
         false,
         {Defined, "TextOut: Error! Arguments wrong type. Need: int,int,String or number,number,String.",
          RunFailed}},
        {"TextOut NaN",
         "TextOut(1, NaN, 'b')",
         false,
         false,
         {Defined, "TextOut: Error! Arguments wrong type. Need: int,int,String or number,number,String.",
          RunFailed}},
        {"TextOut count",
         "TextOut(1, 2)",
         false,
         false,
         {Defined, "TextOut: Error! Wrong number of arguments: Need 3. 2 provided.", RunFailed}},
        {"SaveImageToFile kind",
         "SaveImageToFile(3)",
         false,
         false,
         {Defined, "SaveImageToFile: Error! Argument must be string.", RunFailed}},
        {"SaveImageToFile count",
         "SaveImageToFile()",
         false,
         false,
         {Defined, "SaveImageToFile: Error! Wrong number of arguments. Need 1. 0 provided.", RunFailed}},
        {"SaveImageToFile unwritable",
         "SaveImageToFile('no_such_folder/x.bmp')",
         false,
         false,
         {Defined, "SaveImageToFile ( \"no_such_folder/x.bmp\" );",
          "SaveImageToFile: Error! Could not write file: no_such_folder/x.bmp", RunFailed}},
    });
}

TEST_F(ScriptTranscripts, DoItOverEachKind) {
    Check({
        {"numbers",
         "DoIt(7, 2.5)",
         false,
         true,
         {Defined, "Running DoIt...", "argv[0] is a number.", "argv[0] is an int.", "JSVAL_TO_INT 7",
          "argv[1] is a number.", "argv[1] is a double.", "JS_ValueToNumber: 2.5", RunOk}},
        {"integer boundary",
         "DoIt(1073741823, 1073741824)",
         false,
         true,
         {Defined, "Running DoIt...", "argv[0] is a number.", "argv[0] is an int.", "JSVAL_TO_INT 1073741823",
          "argv[1] is a number.", "argv[1] is a double.", "JS_ValueToNumber: 1073741824", RunOk}},
        {"negative boundary",
         "DoIt(-1073741824, -1073741825)",
         false,
         true,
         {Defined, "Running DoIt...", "argv[0] is a number.", "argv[0] is an int.",
          "JSVAL_TO_INT -1073741824", "argv[1] is a number.", "argv[1] is a double.",
          "JS_ValueToNumber: -1073741825", RunOk}},
        {"string and point",
         "DoIt('12.5abc', new Point(3, 4, 5))",
         false,
         true,
         {Defined, "Running DoIt...", "argv[0] is a string.", "JS_GetStringBytes: 12.5abc",
          "Double from string: 12.5", "argv[1] is an object.", "Class name: Point", "DoIt: Point.X = 3",
          RunOk}},
        {"text without a number, and a model",
         "DoIt('abc', new Model())",
         false,
         true,
         {Defined, "Running DoIt...", "argv[0] is a string.", "JS_GetStringBytes: abc",
          "Double from string: 0", "argv[1] is an object.", "Class name: Model",
          "DoIt: Model.NumberOfAllNodes = 0", RunOk}},
        {"unknown class goes on",
         "DoIt({}, [1]); trace('after')",
         false,
         true,
         {Defined, "Running DoIt...", "argv[0] is an object.", "Class name: Object",
          "DoIt: Error! Argument has unknown object class: Object", "argv[1] is an object.",
          "Class name: Array", "DoIt: Error! Argument has unknown object class: Array", "after", RunOk}},
        {"booleans, null, undefined, prototypes",
         "DoIt(true, null); DoIt(undefined, Point.prototype)",
         false,
         true,
         {Defined, "Running DoIt...", "Running DoIt...", "argv[1] is an object.", "Class name: Point",
          RunOk}},
        {"silent keeps only errors",
         "DoIt(1, {})",
         true,
         true,
         {"DoIt: Error! Argument has unknown object class: Object"}},
        {"count",
         "DoIt(1)",
         false,
         false,
         {Defined, "Running DoIt...", "DoIt: Error! Wrong number of arguments. Need 2, 1 provided.",
          RunFailed}},
    });
}

TEST_F(ScriptTranscripts, PointClass) {
    Check({
        {"properties",
         "var p = new Point(1, 2, 3); trace(p.X); p.X = 7; trace(p.X + ',' + p.Y + ',' + p.Z);"
         "var q = new Point(); trace(q.Z)",
         true,
         true,
         {"1", "7,2,3", "0"}},
        {"methods echo",
         "var p = new Point(1, 2, 3); p.SetZ(2.5); trace(p.GetZ()); p.GetX()",
         false,
         true,
         {Defined, "Point.SetZ ( 2.5 );", "Point.GetZ ();", "2.5", "Point.GetX ();", RunOk}},
        {"property of wrong kind",
         "var p = new Point(); p.Y = 'a'; trace('not reached')",
         false,
         false,
         {Defined, "Point.Y: Error! Argument wrong type.", RunFailed}},
        {"two arguments end silently",
         "var p = new Point(1, 2); trace('not reached')",
         false,
         false,
         {Defined, RunFailed}},
        {"three of the wrong kind",
         "new Point(1, 'a', 3)",
         false,
         false,
         {Defined, "Point ( X, Y, Z ): Error! Arguments wrong type.", RunFailed}},
        {"getter count",
         "new Point().GetY(1)",
         false,
         false,
         {Defined, "Point.GetY (): Error! Wrong number of arguments: Need 0. 1 provided.", RunFailed}},
        {"setter count",
         "new Point().SetY()",
         false,
         false,
         {Defined, "Point.SetY (): Error! Wrong number of arguments: Need 1. 0 provided.", RunFailed}},
        {"setter kind",
         "new Point().SetX('s')",
         false,
         false,
         {Defined, "Point.SetX (): Error! Argument wrong type.", RunFailed}},
        {"called without new",
         "Point(1, 2, 3)",
         false,
         false,
         {Defined, "Point: Error! A Point is made with new Point ( X, Y, Z ).", RunFailed}},
        {"method on another object",
         "Point.prototype.GetX.call({})",
         false,
         false,
         {Defined, "Point.GetX (): Error! Not called on a Point.", RunFailed}},
        {"prototype has no coordinates", "trace(typeof Point.prototype.X)", true, true, {"undefined"}},
    });
}

TEST_F(ScriptHostFixture, LineBreaksSeparateLinesSoCommentsEndWithTheirLine) {
    silent = true;
    EXPECT_TRUE(Run(
        "trace('a') // a comment\ntrace('b')\nvar x = 1\nvar y = 2\ntrace(x + y)\n/* block\n*/trace('c')"));
    EXPECT_EQ(console.lines, (Lines{"a", "b", "3", "c"}));
}

TEST_F(ScriptHostFixture, TheEnginesOwnMessageFollowsTheFailure) {
    silent = true;
    EXPECT_FALSE(Run("trace('one')\nthrow new Error('boom')"));
    ASSERT_EQ(console.lines.size(), 3u);
    EXPECT_EQ(console.lines[1], RunFailed);
    EXPECT_EQ(console.lines[2], "JavaScript: script line 2: Error: boom");

    EXPECT_FALSE(Run("var ok = 1;\nvar = ;"));
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0], RunFailed);
    EXPECT_EQ(console.lines[1], "JavaScript: script line 2: SyntaxError: missing variable name");
}

TEST_F(ScriptHostFixture, EndlessRecursionIsAnErrorNotACrash) {
    silent = true;
    EXPECT_FALSE(Run("function f(n) { return f(n + 1) + 1; }\nf(0)"));
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_NE(console.lines[1].find("too much recursion"), std::string::npos) << console.lines[1];
}

TEST_F(ScriptHostFixture, NothingOfARunSurvivesIntoTheNext) {
    silent = false;
    EXPECT_TRUE(Run(
        "var leftover = 5; var points = []; for (var i = 0; i < 500; i++) points.push(new Point(i, 0, 0));"
        "var models = [new Model(), new Model()]; Point.prototype.extra = 1;"));
    EXPECT_EQ(JSPoint::LiveCount(), 0);
    EXPECT_EQ(JSModel::LiveCount(), 0);
    EXPECT_TRUE(Run("trace(typeof leftover); trace(typeof Point.prototype.extra)"));
    EXPECT_EQ(console.lines, (Lines{Defined, "undefined", "undefined", RunOk}));  // the console starts empty
}

TEST_F(ScriptHostFixture, ModelsMadeInALoopAreCollectedDuringTheRun) {
    silent = true;
    int mostAlive = 0;
    runner.processPendingEvents = [&] { mostAlive = std::max(mostAlive, JSModel::LiveCount()); };
    // Each record holds a few megabytes outside the engine's heap; the collector must know.
    EXPECT_TRUE(Run("for (var i = 0; i < 600; i++) { var m = new Model(); m.Plot(); }"));
    EXPECT_LT(mostAlive, 600);
    EXPECT_EQ(JSModel::LiveCount(), 0);
}

TEST_F(ScriptHostFixture, ASecondRunDuringARunIsRefused) {
    silent = true;
    bool nestedResult = true;
    runner.processPendingEvents = [&] {
        runner.processPendingEvents = nullptr;  // once
        nestedResult = runner.RunScript({"trace('inner')"});
    };
    EXPECT_TRUE(Run("PlotLine(0, 0, 1, 1); trace('outer done')"));
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(console.lines, (Lines{"JavaScript: Error! A script is already running.", "outer done"}));
    EXPECT_FALSE(runner.IsRunning());
}

TEST_F(ScriptHostFixture, AnEndlessLoopLetsEventsRunAndCanBeStopped) {
    silent = true;
    int events = 0;
    runner.processPendingEvents = [&] {
        if (++events == 3) runner.RequestStop();  // the user presses "Stop" while the loop spins
    };
    EXPECT_FALSE(Run("try { for (;;) {} } catch (e) { trace('caught') }"));
    EXPECT_GE(events, 3);
    EXPECT_EQ(console.lines, (Lines{"JavaScript: Script stopped by the user.", RunFailed}));

    // The stop request does not carry over into the next run.
    runner.processPendingEvents = nullptr;
    EXPECT_TRUE(Run("trace('next')"));
    EXPECT_EQ(console.lines, (Lines{"next"}));
}

TEST_F(ScriptHostFixture, AnEmptyScriptRuns) {
    silent = false;
    EXPECT_TRUE(runner.RunScript({}));
    EXPECT_EQ(console.lines, (Lines{Defined, RunOk}));
}

TEST_F(ScriptHostFixture, DeclaredArgumentCountsAreTheFunctionsLengths) {
    silent = true;
    EXPECT_TRUE(
        Run("trace([trace.length, ClearImage.length, PlotLine.length, MoveTo.length, LineTo.length,"
            " TextOut.length, SaveImageToFile.length, DoIt.length].join(' '))\n"
            "var m = new Model(); trace([m.Plot.length, m.Scale.length, m.SelectObjects.length,"
            " m.Orient.length, m.SetNodePosition.length].join(' '))"));
    EXPECT_EQ(console.lines, (Lines{"1 0 4 2 2 3 1 2", "4 3 1 3 4"}));
}

TEST_F(ScriptHostFixture, DrawingReachesTheCanvasAndTheImageFile) {
    silent = true;
    EXPECT_TRUE(
        Run("ClearImage(); MoveTo(5, 5); LineTo(50, 5); PlotLine(100, 0, 100, 100);"
            "SaveImageToFile('host_drawing.bmp')"));
    for (int x = 5; x < 50; ++x) EXPECT_EQ(canvas.PixelAt(x, 505), 0xFF000000u) << x;
    EXPECT_EQ(canvas.PixelAt(50, 505), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.PixelAt(100, 509), 0xFF000000u);  // y = 1 is the bottom row
    EXPECT_EQ(canvas.PixelAt(100, 411), 0xFF000000u);
    EXPECT_EQ(canvas.PixelAt(100, 410), 0xFFFFFFFFu);  // the end pixel is left out
    std::FILE* file = std::fopen("host_drawing.bmp", "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
}

}  // namespace
}  // namespace orvane
