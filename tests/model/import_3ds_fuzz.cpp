// libFuzzer target: the .3ds import and the model built from the mesh, on arbitrary bytes.
#include "fuzz_support.h"
#include "platform/message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    static const bool quiet = [] {
        SetMessageBoxHandler([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    OrvaneDynamicModel& model = fuzzing::FuzzModel();
    model.FreeImportedMesh();
    model.Load3dsFile(fuzzing::WriteInput(data, size));
    const ImportedMesh& mesh = model.Imported;
    for (const ImportedFace& face : mesh.faces)
        if (face.a < 0 || face.b < 0 || face.c < 0 || face.a >= mesh.VertexCount() ||
            face.b >= mesh.VertexCount() || face.c >= mesh.VertexCount() || face.material < 0 ||
            (face.textured && face.material >= mesh.MaterialCount()))
            std::abort();
    model.BuildFromImportedMesh(nullptr);
    fuzzing::CheckModel(model);
    return 0;
}
