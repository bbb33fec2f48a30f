// .3ds import: the binary chunk file of meshes and materials, read into the model's ImportedMesh buffers, and
// the mesh turned into nodes and triangles.
//
// A chunk is a u16 identifier and a u32 length (little-endian) that counts the 6-byte header, then its
// contents. The file is outside input: every chunk must lie inside its parent and the file (so a length below
// 6, zero included, ends the scan of its level rather than looping), every list must fit its chunk, and every
// face corner must name a vertex of its object. Faces that do not are left out and reported with one "Bad f "
// box per file, as are material groups naming faces the list does not have. A file with a vertex that no
// model file could hold (a NaN or infinite coordinate, or one wider than the 15-character field, such as
// 1e10) is refused whole with a line naming the vertex, so every prop imported can be saved.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "model/model_file_common.h"
#include "model/orvane_dynamic_model.h"
#include "platform/message_box.h"
#include "platform/number_text.h"
#include "platform/open_regular_file.h"

namespace orvane {

namespace {

constexpr uint16_t kMainChunk = 0x4D4D;
constexpr uint16_t kEditorChunk = 0x3D3D;
constexpr uint16_t kNamedObject = 0x4000;
constexpr uint16_t kTriangleMesh = 0x4100;
constexpr uint16_t kVertexList = 0x4110;
constexpr uint16_t kFaceList = 0x4120;
constexpr uint16_t kFaceMaterialGroup = 0x4130;
constexpr uint16_t kMappingList = 0x4140;
constexpr uint16_t kSmoothingGroups = 0x4150;
constexpr uint16_t kMaterial = 0xAFFF;
constexpr uint16_t kMaterialName = 0xA000;
constexpr uint16_t kAmbientColour = 0xA010;
constexpr uint16_t kDiffuseColour = 0xA020;
constexpr uint16_t kSpecularColour = 0xA030;
constexpr uint16_t kTextureMap = 0xA200;
constexpr uint16_t kBumpMap = 0xA230;  // texture, opacity (0xA210), reflection (0xA220) and bump maps
constexpr uint16_t kColour24 = 0x0011;
constexpr uint16_t kPercentage = 0x0030;
constexpr uint16_t kMapFileName = 0xA300;
constexpr size_t kHeaderSize = 6;

// True when a model built from the vertex can be saved: every coordinate fits a model file's field.
bool VertexFitsModelFile(const ImportedVertex& v) {
    return CoordinateFitsModelFile(v.x) && CoordinateFitsModelFile(v.y) && CoordinateFitsModelFile(v.z);
}

// "at (x, y, z) has a coordinate ..." for a vertex that VertexFitsModelFile refuses.
std::string VertexText(const ImportedVertex& v) {
    return "at (" + FormatGeneral(v.x) + ", " + FormatGeneral(v.y) + ", " + FormatGeneral(v.z) +
           ") has a coordinate that no model file holds (not a finite number, or wider than its " +
           std::to_string(kPositionWidth) + "-character field)";
}

struct Chunk {
    uint16_t id = 0;
    size_t begin = 0, end = 0;  // [begin, end) in the file, header included
    size_t Contents() const { return begin + kHeaderSize; }
};

// One entry of the file's material table: name, diffuse colour and the number of its material record.
struct MaterialEntry {
    std::string name;
    uint8_t red = 255, green = 255, blue = 255;
    int record = -1;  // -1 while the material has no map
};

class Reader3ds {
  public:
    Reader3ds(const std::vector<uint8_t>& bytes, ImportedMesh& mesh) : bytes_(bytes), mesh_(mesh) {}

    // False when the file does not start with a main chunk or holds a vertex that no model file could hold
    // (see VertexFitsModelFile; `badVertex` then describes the first); the caller then drops what was read.
    bool Read(std::string& badVertex) {
        Chunk main;
        if (!ReadChunk(0, bytes_.size(), main) || main.id != kMainChunk) return false;
        Chunk child;
        for (size_t offset = main.Contents(); ReadChunk(offset, main.end, child); offset = child.end) {
            if (child.id == kEditorChunk) {
                ReadEditor(child);
                break;
            }
        }
        badVertex = badVertex_;
        return badVertex_.empty();
    }

  private:
    // --- bytes -------------------------------------------------------------------------------------------
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(bytes_[at] | bytes_[at + 1] << 8); }
    uint32_t U32(size_t at) const {
        return static_cast<uint32_t>(bytes_[at]) | static_cast<uint32_t>(bytes_[at + 1]) << 8 |
               static_cast<uint32_t>(bytes_[at + 2]) << 16 | static_cast<uint32_t>(bytes_[at + 3]) << 24;
    }
    float F32(size_t at) const {
        const uint32_t bits = U32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The chunk whose header starts at `offset`, when header and contents lie within [offset, limit).
    bool ReadChunk(size_t offset, size_t limit, Chunk& chunk) const {
        limit = std::min(limit, bytes_.size());
        if (offset > limit || limit - offset < kHeaderSize) return false;
        const uint32_t length = U32(offset + 2);
        if (length < kHeaderSize || length > limit - offset) return false;
        chunk = {U16(offset), offset, offset + length};
        return true;
    }

    // A zero-terminated name within [begin, end); `after` is the offset behind its terminator.
    bool ReadName(size_t begin, size_t end, std::string& name, size_t& after) const {
        if (begin >= end) return false;
        const void* zero = std::memchr(bytes_.data() + begin, 0, end - begin);
        if (!zero) return false;
        const size_t terminator = static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes_.data());
        name.assign(reinterpret_cast<const char*>(bytes_.data() + begin), terminator - begin);
        after = terminator + 1;
        return true;
    }

    // A u16 count at `at` followed by count records of `recordSize` bytes, all before `end`.
    bool ReadCountedList(size_t at, size_t end, size_t recordSize, size_t& count) const {
        if (at > end || end - at < 2) return false;
        count = U16(at);
        return count * recordSize <= end - at - 2;
    }

    void ReportBadFace() {
        if (!badFaceShown_) ShowMessageBox("Bad f ");
        badFaceShown_ = true;
    }

    // --- editor ------------------------------------------------------------------------------------------
    void ReadEditor(const Chunk& editor) {
        Chunk child;
        for (size_t offset = editor.Contents(); ReadChunk(offset, editor.end, child); offset = child.end) {
            if (child.id == kNamedObject) ReadNamedObject(child);
            if (child.id == kMaterial) ReadMaterial(child);
        }
    }

    // A named object: its name, then a triangle mesh as its first child.
    void ReadNamedObject(const Chunk& object) {
        std::string name;
        size_t after = 0;
        Chunk mesh;
        if (!ReadName(object.Contents(), object.end, name, after)) return;
        if (!ReadChunk(after, object.end, mesh) || mesh.id != kTriangleMesh) return;
        objectName_ = name;
        objectVertexStart_ = mesh_.vertices.size();
        objectVertexCount_ = 0;
        Chunk child;
        for (size_t offset = mesh.Contents(); ReadChunk(offset, mesh.end, child); offset = child.end) {
            if (child.id < 0x4001 || child.id > 0x5000) break;
            if (child.id == kVertexList) ReadVertexList(child);
            if (child.id == kMappingList) ReadMappingList(child);
            if (child.id == kFaceList) ReadFaceList(child);
        }
    }

    // u16 count, then count x (x, y, z) floats.
    void ReadVertexList(const Chunk& list) {
        size_t count = 0;
        if (!ReadCountedList(list.Contents(), list.end, 12, count)) return;
        const size_t start = mesh_.vertices.size();
        try {
            mesh_.vertices.resize(start + count);
        } catch (const std::bad_alloc&) {
            ShowMessageBox("Out of Memory");
            return;
        }
        objectVertexStart_ = start;
        objectVertexCount_ = count;
        const size_t data = list.Contents() + 2;
        for (size_t i = 0; i < count; ++i) {
            ImportedVertex& v = mesh_.vertices[start + i];
            v.x = F32(data + 12 * i);
            v.y = F32(data + 12 * i + 4);
            v.z = F32(data + 12 * i + 8);
            if (badVertex_.empty() && !VertexFitsModelFile(v))
                badVertex_ =
                    "Vertex " + std::to_string(i) + " of object \"" + objectName_ + "\" " + VertexText(v);
        }
    }

    // u16 count, then count x (u, v) floats for the object's vertices in order.
    void ReadMappingList(const Chunk& list) {
        size_t count = 0;
        if (!ReadCountedList(list.Contents(), list.end, 8, count)) return;
        const size_t data = list.Contents() + 2;
        for (size_t i = 0; i < count && i < objectVertexCount_; ++i) {
            ImportedVertex& v = mesh_.vertices[objectVertexStart_ + i];
            v.u = F32(data + 8 * i);
            v.v = F32(data + 8 * i + 4);
        }
    }

    // u16 count, then count x (a, b, c, flags) u16; then material groups and smoothing groups.
    void ReadFaceList(const Chunk& list) {
        size_t count = 0;
        if (!ReadCountedList(list.Contents(), list.end, 8, count)) return;
        const size_t faceStart = mesh_.faces.size();
        const size_t data = list.Contents() + 2;
        std::vector<int64_t> faceOfEntry;  // mesh face of each entry of the list, -1 when left out
        try {
            faceOfEntry.assign(count, -1);
            mesh_.faces.reserve(faceStart + count);
        } catch (const std::bad_alloc&) {
            ShowMessageBox("Out of Memory");
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            const size_t corner[3] = {U16(data + 8 * i), U16(data + 8 * i + 2), U16(data + 8 * i + 4)};
            if (corner[0] >= objectVertexCount_ || corner[1] >= objectVertexCount_ ||
                corner[2] >= objectVertexCount_) {
                ReportBadFace();
                continue;
            }
            ImportedFace face;
            face.a = static_cast<int32_t>(objectVertexStart_ + corner[0]);
            face.b = static_cast<int32_t>(objectVertexStart_ + corner[1]);
            face.c = static_cast<int32_t>(objectVertexStart_ + corner[2]);
            faceOfEntry[i] = static_cast<int64_t>(mesh_.faces.size());
            mesh_.faces.push_back(face);
        }
        Chunk child;
        for (size_t offset = data + 8 * count; ReadChunk(offset, list.end, child); offset = child.end) {
            if (child.id == kFaceMaterialGroup)
                ReadFaceMaterialGroup(child, faceOfEntry);
            else if (child.id != kSmoothingGroups || !ReadSmoothingGroups(child, faceOfEntry))
                break;
        }
    }

    // Material name, u16 count, count x u16 face numbers of the list.
    void ReadFaceMaterialGroup(const Chunk& group, const std::vector<int64_t>& faceOfEntry) {
        std::string name;
        size_t after = 0, count = 0;
        if (!ReadName(group.Contents(), group.end, name, after) ||
            !ReadCountedList(after, group.end, 2, count))
            return;
        const MaterialEntry* material = nullptr;
        for (const MaterialEntry& entry : materials_)
            if (entry.name == name) {
                material = &entry;
                break;
            }
        for (size_t i = 0; i < count; ++i) {
            const size_t f = U16(after + 2 + 2 * i);
            if (f >= faceOfEntry.size()) {
                ReportBadFace();
                continue;
            }
            if (!material || faceOfEntry[f] < 0) continue;
            ImportedFace& face = mesh_.faces[static_cast<size_t>(faceOfEntry[f])];
            face.red = material->red, face.green = material->green, face.blue = material->blue;
            if (material->record >= 0) {
                face.textured = 1;
                face.material = material->record;
            }
        }
    }

    // One u32 per face of the list; false (ending the list's children) when the size does not match.
    bool ReadSmoothingGroups(const Chunk& groups, const std::vector<int64_t>& faceOfEntry) {
        if ((groups.end - groups.begin - kHeaderSize) / 4 != faceOfEntry.size()) return false;
        for (int64_t face : faceOfEntry)
            if (face >= 0) mesh_.faces[static_cast<size_t>(face)].smoothed = 1;
        return true;
    }

    // --- materials -----------------------------------------------------------------------------------------
    // Children 0xA000..0xAFFE; an unexpected sub-chunk ends the material.
    void ReadMaterial(const Chunk& materialChunk) {
        MaterialEntry* entry = nullptr;
        Chunk child;
        for (size_t offset = materialChunk.Contents(); ReadChunk(offset, materialChunk.end, child);
             offset = child.end) {
            if (child.id < kMaterialName || child.id > 0xAFFE) return;
            Chunk sub;
            const bool hasSub = ReadChunk(child.Contents(), child.end, sub);
            if (child.id == kMaterialName) {
                std::string name;
                size_t after = 0;
                if (!ReadName(child.Contents(), child.end, name, after)) return;
                try {
                    materials_.push_back(MaterialEntry{name});
                } catch (const std::bad_alloc&) {
                    return;
                }
                entry = &materials_.back();
            } else if (child.id == kAmbientColour || child.id == kSpecularColour) {
                if (!hasSub || sub.id != kColour24) return;
            } else if (child.id == kDiffuseColour) {
                if (!hasSub || sub.id != kColour24 || sub.end - sub.Contents() < 3) return;
                if (entry) {
                    entry->red = bytes_[sub.Contents()];
                    entry->green = bytes_[sub.Contents() + 1];
                    entry->blue = bytes_[sub.Contents() + 2];
                }
            } else if (child.id >= kTextureMap && child.id <= kBumpMap && (child.id & 0xF) == 0) {
                if (!entry) return;
                if (entry->record < 0) {
                    try {
                        mesh_.materials.emplace_back();
                    } catch (const std::bad_alloc&) {
                        ShowMessageBox("Out of Memory");
                        return;
                    }
                    entry->record = static_cast<int>(mesh_.materials.size() - 1);
                }
                Chunk fileName;
                std::string name;
                size_t after = 0;
                if (!hasSub || sub.id != kPercentage) return;
                if (!ReadChunk(sub.end, child.end, fileName) || fileName.id != kMapFileName) return;
                if (!ReadName(fileName.Contents(), fileName.end, name, after)) return;
                if (child.id == kTextureMap) {
                    ImportedMaterial& record = mesh_.materials[static_cast<size_t>(entry->record)];
                    record.textureFileName = name.substr(0, ImportedMaterial::MaxTextureNameLength);
                    record.hasTexture = 1;
                }
            }
        }
    }

    const std::vector<uint8_t>& bytes_;
    ImportedMesh& mesh_;
    size_t objectVertexStart_ = 0, objectVertexCount_ = 0;
    std::string objectName_;
    std::vector<MaterialEntry> materials_;  // the file's material table, gone with the reader
    bool badFaceShown_ = false;
    std::string badVertex_;  // the first vertex no model file could hold, "" while there is none
};

// Reads the part of a regular file that its main chunk spans: the chunk's length, which bounds the whole
// scan, cut to the file's size. Nothing is allocated unless the file starts with a main chunk, so a folder,
// a pipe or a foreign file never asks for memory. False when the file cannot be read or holds no main chunk;
// `why` then says why a file could not be opened ("Not a directory", "not a file"), or stays empty.
bool ReadMainChunkBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    std::FILE* file = nullptr;
    int64_t size = 0;
    int error = 0;
    const OpenRegularFileResult opened = OpenRegularFileForReading(path, file, &size, &error);
    if (opened == OpenRegularFileResult::NotAFile) why = "not a file";
    if (opened == OpenRegularFileResult::CannotOpen)
        why = error != 0 ? std::strerror(error) : "cannot be opened";
    if (opened != OpenRegularFileResult::Opened) return false;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    uint8_t header[kHeaderSize];
    if (size < static_cast<int64_t>(kHeaderSize) || std::fread(header, 1, kHeaderSize, file) != kHeaderSize)
        return false;
    const uint16_t id = static_cast<uint16_t>(header[0] | header[1] << 8);
    const uint32_t length = static_cast<uint32_t>(header[2]) | static_cast<uint32_t>(header[3]) << 8 |
                            static_cast<uint32_t>(header[4]) << 16 | static_cast<uint32_t>(header[5]) << 24;
    if (id != kMainChunk) return false;
    const size_t wanted = static_cast<size_t>(std::min<int64_t>(size, length));
    try {
        bytes.resize(std::max(wanted, kHeaderSize));
    } catch (const std::bad_alloc&) {
        ShowMessageBox("Out of Memory");
        return false;
    }
    std::memcpy(bytes.data(), header, kHeaderSize);
    const size_t rest = bytes.size() - kHeaderSize;
    bytes.resize(kHeaderSize + std::fread(bytes.data() + kHeaderSize, 1, rest, file));
    return true;
}

}  // namespace

bool OrvaneDynamicModel::Load3dsFile(const std::string& path, ConsoleSink* console) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadMainChunkBytes(path, bytes, why)) {
        if (!why.empty()) Report(console, "Model.Load3dsFile: Error! Could not open " + path + ": " + why);
        return false;
    }
    const size_t vertices = Imported.vertices.size(), faces = Imported.faces.size(),
                 materials = Imported.materials.size();
    std::string badVertex;
    if (Reader3ds(bytes, Imported).Read(badVertex)) return true;
    if (!badVertex.empty())
        Report(console, "Model.Load3dsFile: Error! " + badVertex + ". Nothing was imported from " + path);
    // A refused file adds nothing: the meshes imported before stay as they were.
    Imported.vertices.resize(vertices);
    Imported.faces.resize(faces);
    Imported.materials.resize(materials);
    return false;
}

void OrvaneDynamicModel::FreeImportedMesh() {
    std::vector<ImportedVertex>().swap(Imported.vertices);
    std::vector<ImportedFace>().swap(Imported.faces);
    std::vector<ImportedMaterial>().swap(Imported.materials);
}

bool OrvaneDynamicModel::BuildFromImportedMesh(ConsoleSink* console) {
    const std::string prefix = "Model.BuildFromImportedMesh: Error! ";
    const size_t vertexCount = Imported.vertices.size(), faceCount = Imported.faces.size();
    if (vertexCount > static_cast<size_t>(MaxNodes) || faceCount > static_cast<size_t>(MaxTriangles)) {
        Report(console, prefix + "The mesh has " + std::to_string(vertexCount) + " vertices and " +
                            std::to_string(faceCount) + " faces; a model holds at most " +
                            std::to_string(MaxNodes) + " nodes and " + std::to_string(MaxTriangles) +
                            " triangles. The model was not changed.");
        return false;
    }
    for (size_t v = 0; v < vertexCount; ++v) {
        const ImportedVertex& vertex = Imported.vertices[v];
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z)) {
            Report(console, prefix + "Vertex " + std::to_string(v) +
                                " is not a finite point. The model was not changed.");
            return false;
        }
        if (!VertexFitsModelFile(vertex)) {
            Report(console, prefix + "Vertex " + std::to_string(v) + " " + VertexText(vertex) +
                                ". The model was not changed.");
            return false;
        }
    }
    for (size_t f = 0; f < faceCount; ++f) {
        const ImportedFace& face = Imported.faces[f];
        for (int32_t corner : {face.a, face.b, face.c})
            if (corner < 0 || static_cast<size_t>(corner) >= vertexCount) {
                Report(console, prefix + "Face " + std::to_string(f) + " names vertex " +
                                    std::to_string(corner) +
                                    ", which the mesh does not have. The model was not changed.");
                return false;
            }
    }
    // Every count is reset, so no link, T-element or triangle of the former model survives.
    NumberOfAllNodes = NumberOfFreeOrPartiallyFixedNodes = static_cast<int32_t>(vertexCount);
    NumberOfFullyFixedNodes = 0;
    NumberOfAllLinks = NumberOfElasticLinks = NumberOfCompressiveLinks = NumberOfTElements = 0;
    NumberOfTriangles = static_cast<int32_t>(faceCount);
    for (size_t v = 0; v < vertexCount; ++v) {
        const size_t i = v + 1;
        NodeKey[i] = static_cast<int32_t>(i);  // keys from 1: key 0 would read as "not found"
        NodePositionX[i] = Imported.vertices[v].x;
        NodePositionY[i] = Imported.vertices[v].y;
        NodePositionZ[i] = Imported.vertices[v].z;
        NodeFreeX[i] = NodeFreeY[i] = NodeFreeZ[i] = 1;
        NodalLoadX[i] = NodalLoadY[i] = NodalLoadZ[i] = 0.0;
    }
    for (size_t f = 0; f < faceCount; ++f) {
        TriangleNodeA[f + 1] = Imported.faces[f].a + 1;
        TriangleNodeB[f + 1] = Imported.faces[f].b + 1;
        TriangleNodeC[f + 1] = Imported.faces[f].c + 1;
    }
    return true;
}

}  // namespace orvane
