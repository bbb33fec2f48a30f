// .3ds import into ImportedMesh and the model built from it. The fixtures come from
// fixtures/make_3ds_fixtures.py, which spells out every chunk.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model_file_test_support.h"
#include "platform/message_box.h"

namespace orvane {
namespace {

using namespace orvane::testing;

// Records the message boxes shown while it lives.
class RecordedMessageBoxes {
  public:
    RecordedMessageBoxes() {
        previous_ = SetMessageBoxHandler(
            [this](const std::string& text, const std::string&) { texts.push_back(text); });
    }
    ~RecordedMessageBoxes() { SetMessageBoxHandler(previous_); }
    std::vector<std::string> texts;

  private:
    MessageBoxHandler previous_;
};

TEST(Import3ds, ReadsObjectsMaterialsMappingAndSmoothing) {
    auto m = NewModel();
    RecordedMessageBoxes boxes;
    ASSERT_TRUE(m->Load3dsFile(FixturePath("two_objects.3ds")));
    EXPECT_TRUE(boxes.texts.empty());

    const ImportedMesh& mesh = m->Imported;
    ASSERT_EQ(mesh.VertexCount(), 7);
    EXPECT_EQ(mesh.vertices[6].z, 5.5);
    EXPECT_EQ(mesh.vertices[2].u, 0.25);
    EXPECT_EQ(mesh.vertices[2].v, 0.5);
    EXPECT_EQ(mesh.vertices[4].u,
              0.0);  // the second object has no mapping; the first's fifth pair is dropped

    ASSERT_EQ(mesh.FaceCount(), 3);
    // The second object's face refers to its vertices by their numbers over the whole mesh.
    EXPECT_EQ(std::vector<int>({mesh.faces[2].a, mesh.faces[2].b, mesh.faces[2].c}),
              std::vector<int>({4, 5, 6}));
    const ImportedFace& red = mesh.faces[0];
    EXPECT_EQ(std::vector<int>({red.red, red.green, red.blue}), std::vector<int>({255, 0, 0}));
    EXPECT_EQ(red.textured, 1);
    EXPECT_EQ(red.material, 0);
    EXPECT_EQ(red.smoothed, 1);
    EXPECT_EQ(mesh.faces[1].textured, 0);
    EXPECT_EQ(mesh.faces[1].red, 255);
    EXPECT_EQ(mesh.faces[1].smoothed, 1);
    // "Missing" is no material of the file; the mismatched smoothing chunk ends the children before "Blue".
    const ImportedFace& white = mesh.faces[2];
    EXPECT_EQ(std::vector<int>({white.red, white.green, white.blue}), std::vector<int>({255, 255, 255}));
    EXPECT_EQ(white.textured, 0);
    EXPECT_EQ(white.smoothed, 0);

    ASSERT_EQ(mesh.MaterialCount(), 1);
    EXPECT_EQ(mesh.materials[0].textureFileName, "bricks.bmp");
    EXPECT_EQ(mesh.materials[0].hasTexture, 1);

    // A second file is appended; freeing empties all three arrays.
    ASSERT_TRUE(m->Load3dsFile(FixturePath("two_objects.3ds")));
    EXPECT_EQ(mesh.VertexCount(), 14);
    EXPECT_EQ(mesh.faces[5].a, 11);
    EXPECT_EQ(mesh.faces[3].material, 1);
    m->FreeImportedMesh();
    EXPECT_EQ(mesh.VertexCount() + mesh.FaceCount() + mesh.MaterialCount(), 0);
}

TEST(Import3ds, BuildsNodesKeyedFromOneAndResetsEveryCount) {
    auto m = SampleModel();  // links, T-elements and triangles that must all go
    ASSERT_TRUE(m->Load3dsFile(FixturePath("two_objects.3ds")));
    ASSERT_TRUE(m->BuildFromImportedMesh());
    EXPECT_EQ(m->NumberOfAllNodes, 7);
    EXPECT_EQ(m->NumberOfFreeOrPartiallyFixedNodes, 7);
    EXPECT_EQ(m->NumberOfFullyFixedNodes, 0);
    EXPECT_EQ(m->NumberOfAllLinks, 0);
    EXPECT_EQ(m->NumberOfElasticLinks, 0);
    EXPECT_EQ(m->NumberOfCompressiveLinks, 0);
    EXPECT_EQ(m->NumberOfTElements, 0);
    ASSERT_EQ(m->NumberOfTriangles, 3);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(m->NodeKey[i], i);
        EXPECT_EQ(m->FindNodeIndex(i), i);
        EXPECT_EQ(m->NodeFreeX[i] + m->NodeFreeY[i] + m->NodeFreeZ[i], 3);
    }
    EXPECT_EQ(m->NodePositionZ[7], 5.5);
    EXPECT_EQ(std::vector<int>({m->TriangleNodeA[3], m->TriangleNodeB[3], m->TriangleNodeC[3]}),
              std::vector<int>({5, 6, 7}));
    EXPECT_EQ(std::vector<int>({m->TriangleNodeA[2], m->TriangleNodeB[2], m->TriangleNodeC[2]}),
              std::vector<int>({1, 3, 4}));
}

TEST(Import3ds, MeshesLargerThanTheRecordAreRefused) {
    auto m = SampleModel();
    m->Imported.vertices.resize(OrvaneDynamicModel::MaxNodes + 1);
    StringListConsole console;
    EXPECT_FALSE(m->BuildFromImportedMesh(&console));
    ExpectSameModel(*SampleModel(), *m);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].rfind("Model.BuildFromImportedMesh: Error! The mesh has 5001 vertices", 0),
              0u);

    m->Imported.vertices.resize(3);
    m->Imported.faces.resize(1);
    m->Imported.faces[0].c = 3;  // one past the last vertex
    EXPECT_FALSE(m->BuildFromImportedMesh(nullptr));
    ExpectSameModel(*SampleModel(), *m);
}

// A .3ds file of one object whose three vertices are `xyz` (nine floats) and one face.
std::string OneTriangle3ds(const float (&xyz)[9]) {
    auto chunk = [](uint16_t id, const std::string& contents) {
        std::string bytes(6, '\0');
        const uint32_t length = static_cast<uint32_t>(contents.size() + 6);
        bytes[0] = char(id & 0xFF), bytes[1] = char(id >> 8);
        for (int k = 0; k < 4; ++k) bytes[2 + k] = char((length >> (8 * k)) & 0xFF);
        return bytes + contents;
    };
    std::string vertices("\x03\x00", 2);
    vertices.append(reinterpret_cast<const char*>(xyz), sizeof xyz);  // little-endian floats
    const std::string faces("\x01\x00\x00\x00\x01\x00\x02\x00\x00\x00", 10);
    const std::string mesh = chunk(0x4100, chunk(0x4110, vertices) + chunk(0x4120, faces));
    return chunk(0x4D4D, chunk(0x3D3D, chunk(0x4000, std::string("tri\0", 4) + mesh)));
}

// A vertex with a NaN or infinite coordinate makes the file a damaged one: refused whole, the meshes imported
// before it kept as they were; a mesh holding such a vertex builds no model.
TEST(Import3ds, VerticesThatAreNoFinitePointsAreRefused) {
    const std::string path = ScratchFolder() + "/vertex.3ds";
    const float nan = std::nanf(""), inf = HUGE_VALF;
    WriteWholeFile(path, OneTriangle3ds({0, 0, 0, 1, 0, 0, 0, 1, 0.5f}));
    auto m = NewModel();
    ASSERT_TRUE(m->Load3dsFile(path));  // the same file with finite vertices reads
    EXPECT_EQ(m->Imported.VertexCount(), 3);
    for (const float bad : {nan, inf, -inf}) {
        for (int coordinate = 0; coordinate < 9; coordinate += 4) {
            float xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0.5f};
            xyz[coordinate] = bad;
            WriteWholeFile(path, OneTriangle3ds(xyz));
            auto model = NewModel();
            ASSERT_TRUE(model->Load3dsFile(FixturePath("two_objects.3ds")));
            const ImportedMesh before = model->Imported;
            EXPECT_FALSE(model->Load3dsFile(path)) << bad << " at " << coordinate;
            EXPECT_EQ(model->Imported.VertexCount(), before.VertexCount());
            EXPECT_EQ(model->Imported.FaceCount(), before.FaceCount());
            EXPECT_EQ(model->Imported.MaterialCount(), before.MaterialCount());
            EXPECT_EQ(model->Imported.vertices.back().z, before.vertices.back().z);
        }
    }
    auto model = SampleModel();
    model->Imported.vertices.resize(3);
    model->Imported.vertices[1].y = std::nan("");
    StringListConsole console;
    EXPECT_FALSE(model->BuildFromImportedMesh(&console));
    ExpectSameModel(*SampleModel(), *model);
    EXPECT_EQ(console.lines, std::vector<std::string>{"Model.BuildFromImportedMesh: Error! Vertex 1 is not a "
                                                      "finite point. The model was not changed."});
}

// What the import takes, a model file saves: a coordinate wider than the 15-character field of the model
// files (1e10, or -1e9 with its sign) refuses the file with a line naming the vertex, the meshes imported
// before kept as they were; the widest coordinates that fit import, build and save in both formats.
TEST(Import3ds, VerticesNoModelFileHoldsAreRefusedAndNamed) {
    struct Case {
        float value;
        const char* text;  // as the refusal shows it
        bool fits;
    };
    const Case cases[] = {{1e10f, "10000000000", false},
                          {-1e9f, "-1000000000", false},
                          {3.4e38f, "3.39999995214436E38", false},
                          {9.999e9f, "", true},
                          {-9.99e8f, "", true}};
    const std::string folder = ScratchFolder(), path = folder + "/vertex.3ds";
    for (const Case& c : cases) {
        for (int coordinate = 0; coordinate < 9; coordinate += 4) {
            SCOPED_TRACE(std::string(c.fits ? "fits: " : "refused: ") + std::to_string(c.value) + " at " +
                         std::to_string(coordinate));
            float xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0.5f};
            xyz[coordinate] = c.value;
            WriteWholeFile(path, OneTriangle3ds(xyz));
            auto model = NewModel();
            ASSERT_TRUE(model->Load3dsFile(FixturePath("two_objects.3ds")));
            const ImportedMesh before = model->Imported;
            StringListConsole console;
            if (c.fits) {
                ASSERT_TRUE(model->Load3dsFile(path, &console));
                ASSERT_TRUE(model->BuildFromImportedMesh(&console));
                EXPECT_TRUE(model->SaveToFile(folder + "/prop.ovm", 1, &console));
                EXPECT_TRUE(model->SaveToFile(folder + "/prop.ein", 2, &console));
                EXPECT_TRUE(console.lines.empty()) << console.lines.front();
                continue;
            }
            EXPECT_FALSE(model->Load3dsFile(path, &console));
            EXPECT_EQ(model->Imported.VertexCount(), before.VertexCount());
            EXPECT_EQ(model->Imported.FaceCount(), before.FaceCount());
            EXPECT_EQ(model->Imported.MaterialCount(), before.MaterialCount());
            EXPECT_EQ(model->Imported.vertices.back().z, before.vertices.back().z);
            ASSERT_EQ(console.lines.size(), 1u);
            EXPECT_EQ(console.lines[0].rfind("Model.Load3dsFile: Error! Vertex " +
                                                 std::to_string(coordinate / 3) + " of object \"tri\" at (",
                                             0),
                      0u)
                << console.lines[0];
            EXPECT_NE(console.lines[0].find(c.text), std::string::npos) << console.lines[0];
            EXPECT_NE(console.lines[0].find("15-character field"), std::string::npos) << console.lines[0];
            EXPECT_NE(console.lines[0].find("Nothing was imported from " + path), std::string::npos);
        }
    }
    // A mesh holding such a vertex builds no model.
    auto model = SampleModel();
    model->Imported.vertices.resize(3);
    model->Imported.vertices[2].x = 1e10;
    StringListConsole console;
    EXPECT_FALSE(model->BuildFromImportedMesh(&console));
    ExpectSameModel(*SampleModel(), *model);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].rfind(
                  "Model.BuildFromImportedMesh: Error! Vertex 2 at (10000000000, 0, 0) has a coordinate", 0),
              0u)
        << console.lines[0];
}

TEST(Import3ds, AZeroLengthChunkEndsTheScan) {
    auto m = NewModel();
    ASSERT_TRUE(m->Load3dsFile(FixturePath("zero_length_chunk.3ds")));
    EXPECT_EQ(m->Imported.VertexCount(), 3);
    EXPECT_EQ(m->Imported.FaceCount(), 1);
}

TEST(Import3ds, FacesNamingMissingVerticesOrFacesAreLeftOutWithOneBox) {
    auto m = NewModel();
    RecordedMessageBoxes boxes;
    ASSERT_TRUE(m->Load3dsFile(FixturePath("missing_vertex.3ds")));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Bad f "});
    ASSERT_EQ(m->Imported.FaceCount(), 1);
    EXPECT_EQ(m->Imported.faces[0].green, 128);  // the group's valid face number still applies
    ASSERT_TRUE(m->BuildFromImportedMesh());
    EXPECT_EQ(m->NumberOfTriangles, 1);
}

TEST(Import3ds, ListsLongerThanTheirChunksAreIgnored) {
    auto m = NewModel();
    RecordedMessageBoxes boxes;
    ASSERT_TRUE(m->Load3dsFile(FixturePath("overlong_lists.3ds")));
    EXPECT_EQ(m->Imported.VertexCount(), 3);  // only the honest object
    EXPECT_EQ(m->Imported.FaceCount(), 1);
    EXPECT_EQ(m->Imported.faces[0].a, 0);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST(Import3ds, FilesThatAreNoCompleteMeshAddNothing) {
    const std::string text = ScratchFolder() + "/text.3ds";
    WriteWholeFile(text, "MM is not enough");
    for (const std::string& path : {FixturePath("truncated.3ds"), text, FixturePath("no_such_file.3ds")}) {
        auto m = NewModel();
        EXPECT_FALSE(m->Load3dsFile(path)) << path;
        EXPECT_EQ(m->Imported.VertexCount() + m->Imported.FaceCount() + m->Imported.MaterialCount(), 0)
            << path;
    }
}

TEST(Import3ds, FoldersAndPipesAreNoFilesAndAskForNoMemory) {
    // A folder once read as a file of LLONG_MAX bytes; a pipe would wait for a writer.
    const std::string folder = ScratchFolder(), pipe = folder + "/pipe.3ds";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    RecordedMessageBoxes boxes;
    for (const std::string& path : {folder, pipe}) {
        auto m = NewModel();
        EXPECT_FALSE(m->Load3dsFile(path)) << path;
        EXPECT_EQ(m->Imported.VertexCount(), 0) << path;
    }
    EXPECT_TRUE(boxes.texts.empty());  // no "Out of Memory"
}

// A file the system cannot open, or no file, is refused with the reason on the console; a file that opens but
// holds no mesh says nothing of opening.
TEST(Import3ds, AFileThatCannotBeOpenedIsRefusedWithTheSystemsReason) {
    const std::string folder = ScratchFolder();
    WriteWholeFile(folder + "/plain", "a file, not a folder");
    WriteWholeFile(folder + "/text.3ds", "MM is not enough");
    const struct {
        std::string path;
        std::string reason;  // "" for no line about opening
    } cases[] = {
        {folder + "/plain/prop.3ds", std::strerror(ENOTDIR)},
        {folder + "/missing.3ds", std::strerror(ENOENT)},
        {folder, "not a file"},
        {folder + "/text.3ds", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto m = NewModel();
        StringListConsole console;
        EXPECT_FALSE(m->Load3dsFile(c.path, &console));
        const std::vector<std::string> expected =
            c.reason.empty() ? std::vector<std::string>{}
                             : std::vector<std::string>{"Model.Load3dsFile: Error! Could not open " + c.path +
                                                        ": " + c.reason};
        EXPECT_EQ(console.lines, expected);
    }
}

TEST(Import3ds, BytesAfterTheMainChunkAreNotRead) {
    const std::string path = ScratchFolder() + "/trailing.3ds";
    WriteWholeFile(path, ReadWholeFile(FixturePath("two_objects.3ds")) + std::string(1000, '\xff'));
    auto m = NewModel();
    ASSERT_TRUE(m->Load3dsFile(path));
    EXPECT_EQ(m->Imported.VertexCount(), 7);
    EXPECT_EQ(m->Imported.FaceCount(), 3);
}

}  // namespace
}  // namespace orvane
