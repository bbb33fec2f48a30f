#pragma once
// The structural model record: fixed-capacity parallel arrays of nodes, links, surface triangles and
// T-elements, indexed from 1 (slot 0 is never used), with header counts and the solver's two settings.
// Entities are addressed by 1-based index; files, commands and scripts address nodes by their NodeKey.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/geomlib.h"
#include "model/imported_mesh.h"
#include "platform/console_sink.h"

namespace orvane {

class OrvaneDynamicModel {
public:
    static constexpr int MaxNodes = 5000;
    static constexpr int MaxLinks = 10000;
    static constexpr int MaxTriangles = 10000;
    static constexpr int MaxTElements = 1000;

    template <typename T, int N>
    using OneBased = std::array<T, N + 1>;

    OrvaneDynamicModel();

    // --- header -------------------------------------------------------------------------------
    std::string Name;
    int32_t NumberOfFreeOrPartiallyFixedNodes = 0;
    int32_t NumberOfFullyFixedNodes = 0;
    int32_t NumberOfAllLinks = 0;
    int32_t NumberOfTElements = 0;
    int32_t NumberOfAllNodes = 0;
    int32_t NumberOfElasticLinks = 0;
    int32_t NumberOfCompressiveLinks = 0;
    int32_t NumberOfTriangles = 0;

    // --- nodes (1..NumberOfAllNodes) -----------------------------------------------------------
    OneBased<int32_t, MaxNodes> NodeKey{};
    OneBased<double, MaxNodes> NodePositionX{}, NodePositionY{}, NodePositionZ{};
    OneBased<int32_t, MaxNodes> NodeFreeX{}, NodeFreeY{}, NodeFreeZ{};  // 1 free, 0 fixed
    OneBased<int32_t, MaxNodes> NodeSelected{};
    OneBased<double, MaxNodes> NodalLoadX{}, NodalLoadY{}, NodalLoadZ{};
    OneBased<double, MaxNodes> NodalResidualX{}, NodalResidualY{}, NodalResidualZ{};

    // --- links (1..NumberOfAllLinks) -----------------------------------------------------------
    OneBased<int32_t, MaxLinks> LinkNodeA{}, LinkNodeB{};  // node indices; 0 when a key was not found
    OneBased<double, MaxLinks> LinkUnstressedLength{};     // L0
    OneBased<double, MaxLinks> LinkForceDensity{};         // q
    OneBased<double, MaxLinks> LinkStiffness{};            // EA
    OneBased<int32_t, MaxLinks> LinkSelected{};

    // --- triangles (1..NumberOfTriangles) --------------------------------------------------------
    OneBased<int32_t, MaxTriangles> TriangleNodeA{}, TriangleNodeB{}, TriangleNodeC{};

    // --- T-elements (1..NumberOfTElements) -------------------------------------------------------
    OneBased<int32_t, MaxTElements> TElementNodeA{}, TElementNodeB{};
    OneBased<double, MaxTElements> TElementWeightA{}, TElementWeightB{};

    // --- solver settings -----------------------------------------------------------------------
    double EPS = 0.0;
    int32_t MaxOuterIterations = 0;

    ImportedMesh Imported;

    // --- editing primitives --------------------------------------------------------------------
    // Zeroes nodes (but not their residuals), links, T-elements and triangles up to their counts, empties
    // Name and sets all eight counts to 0. EPS, MaxOuterIterations and Imported are kept.
    void Clear();
    // Index 1..NumberOfAllNodes of the first node with `key`, 0 when there is none.
    int FindNodeIndex(int32_t key) const;
    // The same search over the fully fixed group (NumberOfFreeOrPartiallyFixedNodes + 1..NumberOfAllNodes).
    int FindFullyFixedNodeIndex(int32_t key) const;
    // A new key appends a fully fixed node (flags 0 whatever fx, fy, fz say; selection, loads and residuals
    // 0). A known key with `update` set takes the position and flags in place; without it nothing changes.
    // At MaxNodes a new node is refused with an "Error!" line on `console` and the model is unchanged.
    void AddOrMoveNode(int32_t key, const GeomLibPoint& position, int fx, int fy, int fz, bool update,
                       ConsoleSink* console = nullptr);
    // New compression link at index 1 (all, elastic and compressive counts grow by one); its ends are the
    // indices of the keys, 0 for a key not present. Refused at MaxLinks like AddOrMoveNode.
    void InsertCompressionLink(int32_t keyA, int32_t keyB, double q, double EA, double L0,
                               ConsoleSink* console = nullptr);
    // New tie at index NumberOfCompressiveLinks + 1 (all and elastic counts grow by one). Refused at MaxLinks.
    void InsertElasticLink(int32_t keyA, int32_t keyB, double q, double EA, double L0,
                           ConsoleSink* console = nullptr);
    // Removes link i (1..NumberOfAllLinks), keeping the class order; other indices are ignored.
    // Selection flags move with their links.
    void DeleteLink(int i);
    // Moves the last triangle into slot i (1..NumberOfTriangles); other indices are ignored.
    void DeleteTriangle(int i);
    // Removes the first node with `key` in the fully fixed group: the last node (every per-node field) moves
    // into its slot and the links, triangles and T-elements that named the last node follow it; those that
    // still named the removed node get 0. Returns 1, or 0 (model unchanged) when no such node exists.
    int DeleteNode(int32_t key);
    // Removes every link and triangle at the first fully fixed node with `key` (nothing when none).
    void DeleteLinksAndTrianglesOfNode(int32_t key);
    // Whole-model transforms of every node position (fixed nodes too; loads unchanged). Rotate turns about
    // the vertical axis: x' = cos(a) x + sin(a) y, y' = cos(a) y - sin(a) x, clockwise from above.
    void Translate(double dx, double dy, double dz);
    void Scale(double sx, double sy, double sz);
    void Rotate(double angleDegrees);
    // Negates every nodal load; reports "Model.InvertLoading: Inverting nodal load vectors." first.
    void InvertLoading(ConsoleSink* console);
    // Offered to scripts; they leave the model unchanged.
    void SelectObjects() {}
    void DeleteSelectedObjects() {}

    // --- model files (native ".ovm", EIN) ------------------------------------------------------
    // Each reader parses and validates the whole file before it changes the model: on any error it reports
    // "Error!" on the console and returns false with the model exactly as it was. Saving builds the whole
    // text first, refuses values that would not read back, and replaces the file only on success.
    bool LoadFromEinFile(const std::string& path, ConsoleSink* console);
    bool LoadFromOVMFile(const std::string& path, ConsoleSink* console);
    bool SaveToFile(const std::string& path, int format, ConsoleSink* console);  // 1 native, 2 EIN

    // --- DRE, Last and .3ds files --------------------------------------------------------------
    bool LoadTrianglesFromDreiFile(const std::string& path, ConsoleSink* console,
                                   std::vector<std::string>& lineBuffer);
    bool SaveTrianglesToDreiFile(const std::string& path, ConsoleSink* console);
    bool LoadLoadingFromLastFile(const std::string& path, std::vector<std::string>& lineBuffer,
                                 ConsoleSink* console);
    bool SaveLoadingToLastFile(const std::string& path, std::vector<std::string>& lineBuffer,
                               ConsoleSink* console);
    bool SaveResidualsToLastFile(const std::string& path, std::vector<std::string>& lineBuffer,
                                 ConsoleSink* console);
    // Appends the meshes of a .3ds file to `Imported`; false when the file cannot be read, is not a regular
    // file or is no .3ds file, and false with `Imported` as it was and a line naming the vertex when a vertex
    // has a coordinate no model file holds (NaN, infinite, or wider than the 15-character field, as 1e10).
    // Only the bytes the main chunk spans are read.
    bool Load3dsFile(const std::string& path, ConsoleSink* console = nullptr);
    void FreeImportedMesh();
    // Replaces nodes and triangles by the imported mesh (vertex v becomes node v + 1 with key v + 1);
    // refuses, leaving the model unchanged, a mesh larger than the record, one with a vertex that is not a
    // finite point or that no model file holds, or a face naming a vertex the mesh does not have.
    bool BuildFromImportedMesh(ConsoleSink* console = nullptr);

private:
    // Shifts links index..NumberOfAllLinks up one slot (each with its selection flag) and stores the new link
    // at `index`; refuses with an "Error!" line naming `operation` when the links are at capacity.
    bool InsertLinkAt(int index, int32_t keyA, int32_t keyB, double q, double EA, double L0, const char* operation,
                      ConsoleSink* console);
    // Every link end, triangle corner and T-element reference naming node `from` names node `to` instead.
    void RenumberNodeReferences(int from, int to);
};

}  // namespace orvane
