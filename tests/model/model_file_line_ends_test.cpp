// Line ends: LF, CR LF and a lone CR (old Mac editors) each end a line of every text file the model reads.
// The shipped model files, DRE files and a Last file written at test time, with their line ends changed to
// CR only, LF only or a mix, read into exactly the model the file as written gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/model_text_io.h"
#include "model_file_test_support.h"

namespace orvane {
namespace {

using namespace orvane::testing;

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadAllTextLines(path, lines)) << path;
    return lines;
}

struct LineSplit {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
};

TEST(TextLineEnds, LfCrLfAndALoneCrEachEndALine) {
    const std::string path = ScratchFolder() + "/lines.txt";
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<LineSplit> cases = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty lines", "\r\r\n\n\ra", {"", "", "", "a"}},
        {"CRs before an LF are one line end", "a\r\r\nb\r\r\r\n", {"a", "b"}},
        {"CRs before no LF end a line each", "a\r\rb\r\r", {"a", "", "b", ""}},
        {"LF CR", "a\n\rb", {"a", "", "b"}},
        {"byte order mark", bom + "a\rb", {"a", "b"}},
        {"no text", "", {}},
        {"a NUL byte is text", std::string("a\0b\rc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const LineSplit& c : cases) {
        WriteWholeFile(path, c.text);
        EXPECT_EQ(Lines(path), c.lines) << c.what;
    }
    // A line end split across the reader's blocks (it reads ahead in blocks of a power of two).
    for (size_t length : {4094u, 4095u, 4096u, 65534u, 65535u, 65536u, 131071u}) {
        const std::string longLine(length, 'x');
        for (const char* end : {"\r\n", "\r\r\n", "\r", "\r\r"}) {
            WriteWholeFile(path, longLine + end + "y");
            const std::vector<std::string> expected = std::string(end) == "\r\r"
                                                          ? std::vector<std::string>{longLine, "", "y"}
                                                          : std::vector<std::string>{longLine, "y"};
            EXPECT_EQ(Lines(path), expected) << length << " characters, then " << (end[1] ? "two" : "one");
        }
    }
}

// `text` with each line end (CR LF or LF) replaced by the next of `ends` in turn; a last line without a line
// end stays without one.
std::string WithLineEnds(const std::string& text, const std::vector<std::string>& ends) {
    std::string result;
    size_t begin = 0, n = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) return result + text.substr(begin);
        const size_t lineEnd = end > begin && text[end - 1] == '\r' ? end - 1 : end;
        result += text.substr(begin, lineEnd - begin) + ends[n++ % ends.size()];
        begin = end + 1;
    }
    return result;
}

// The console lines with every `paths` text replaced by "FILE", so reads of two copies compare.
std::vector<std::string> WithoutPaths(std::vector<std::string> lines, const std::vector<std::string>& paths) {
    for (std::string& line : lines)
        for (const std::string& path : paths)
            for (size_t at = line.find(path); at != std::string::npos; at = line.find(path, at))
                line.replace(at, path.size(), "FILE");
    return lines;
}

struct LineEnds {
    const char* what;
    std::vector<std::string> ends;
};

const std::vector<LineEnds>& OtherLineEnds() {
    static const std::vector<LineEnds> kinds = {
        {"CR", {"\r"}}, {"LF", {"\n"}}, {"mixed", {"\r", "\n", "\r\n", "\r", "\r\n"}}};
    return kinds;
}

class ShippedModelFileLineEnds : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedModelFileLineEnds, ReadsAsTheShippedFileWithAnyLineEnd) {
    const std::string file = GetParam(), shipped = std::string(ORVANE_BIN_DIR) + "/" + file;
    bool native = false;
    IsModelFile(file, native);
    auto read = [native](OrvaneDynamicModel& m, const std::string& path, StringListConsole& console) {
        return native ? m.LoadFromOVMFile(path, &console) : m.LoadFromEinFile(path, &console);
    };
    const std::string text = ReadWholeFile(shipped);
    ASSERT_NE(text.find("\r\n"), std::string::npos) << "shipped files are written with CR LF";
    auto expected = SampleModel();
    StringListConsole expectedConsole;
    ASSERT_TRUE(read(*expected, shipped, expectedConsole));
    EXPECT_FALSE(HasLineContaining(expectedConsole, "Error!"));

    const std::string folder = ScratchFolder();
    for (const LineEnds& kind : OtherLineEnds()) {
        const std::string path = folder + "/" + kind.what + std::filesystem::path(file).extension().string();
        WriteWholeFile(path, WithLineEnds(text, kind.ends));
        auto m = SampleModel();
        StringListConsole console;
        EXPECT_TRUE(read(*m, path, console)) << kind.what << ": " << console.lines.back();
        ExpectSameModel(*expected, *m);
        EXPECT_EQ(WithoutPaths(console.lines, {path}), WithoutPaths(expectedConsole.lines, {shipped}))
            << kind.what;
    }
}

INSTANTIATE_TEST_SUITE_P(ApplicationFolder, ShippedModelFileLineEnds,
                         ::testing::ValuesIn(ShippedModelFiles()), ShippedFileTestName);

// The projects of the application folder that have a DRE file beside their EIN file.
struct Project {
    std::string ein, dre;
};

std::vector<Project> ShippedProjectsWithTriangles() {
    std::vector<Project> projects;
    for (const auto& folder :
         std::filesystem::directory_iterator(std::string(ORVANE_BIN_DIR) + "/Projects")) {
        Project project;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            std::string extension = entry.path().extension().string();
            for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (extension == ".ein") project.ein = entry.path().string();
            if (extension == ".dre") project.dre = entry.path().string();
        }
        if (!project.ein.empty() && !project.dre.empty()) projects.push_back(project);
    }
    return projects;
}

// The project's EIN file, its DRE file and a Last file of loads on every node read into one model.
struct ProjectRead {
    std::unique_ptr<OrvaneDynamicModel> model = NewModel();
    StringListConsole console;
    bool ok = false;
};

ProjectRead ReadProject(const std::string& ein, const std::string& dre, const std::string& last) {
    ProjectRead r;
    std::vector<std::string> buffer;
    r.ok = r.model->LoadFromEinFile(ein, nullptr) &&
           r.model->LoadTrianglesFromDreiFile(dre, &r.console, buffer) &&
           r.model->LoadLoadingFromLastFile(last, buffer, &r.console);
    return r;
}

TEST(ProjectFileLineEnds, TrianglesAndLoadsReadTheSameWithAnyLineEnd) {
    const std::vector<Project> projects = ShippedProjectsWithTriangles();
    ASSERT_GE(projects.size(), 3u);
    const std::string folder = ScratchFolder();
    for (const Project& project : projects) {
        SCOPED_TRACE(project.dre);
        // A Last file as the program writes it: a load on every node.
        auto loaded = NewModel();
        ASSERT_TRUE(loaded->LoadFromEinFile(project.ein, nullptr));
        for (int i = 1; i <= loaded->NumberOfAllNodes; ++i) {
            loaded->NodalLoadX[i] = 0.25 * i;
            loaded->NodalLoadY[i] = -1.5;
            loaded->NodalLoadZ[i] = i % 7 - 3.125;
        }
        std::vector<std::string> buffer;
        const std::string last = folder + "/written.last";
        ASSERT_TRUE(loaded->SaveLoadingToLastFile(last, buffer, nullptr));

        const ProjectRead expected = ReadProject(project.ein, project.dre, last);
        ASSERT_TRUE(expected.ok);
        EXPECT_FALSE(HasLineContaining(expected.console, "Error!"));
        ASSERT_GT(expected.model->NumberOfTriangles, 1);
        const std::string dreText = ReadWholeFile(project.dre), lastText = ReadWholeFile(last);
        for (const LineEnds& kind : OtherLineEnds()) {
            const std::string dre = folder + "/" + kind.what + ".dre",
                              lastCopy = folder + "/" + kind.what + ".last";
            WriteWholeFile(dre, WithLineEnds(dreText, kind.ends));
            WriteWholeFile(lastCopy, WithLineEnds(lastText, kind.ends));
            const ProjectRead r = ReadProject(project.ein, dre, lastCopy);
            EXPECT_TRUE(r.ok) << kind.what;
            ExpectSameModel(*expected.model, *r.model);
            EXPECT_EQ(WithoutPaths(r.console.lines, {dre, lastCopy}),
                      WithoutPaths(expected.console.lines, {project.dre, last}))
                << kind.what;
        }
    }
}

}  // namespace
}  // namespace orvane
