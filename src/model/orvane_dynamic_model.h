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
    void Clear();
    int FindNodeIndex(int32_t key) const;
    int FindFullyFixedNodeIndex(int32_t key) const;
    void AddOrMoveNode(int32_t key, const GeomLibPoint& position, int fx, int fy, int fz, bool update,
                       ConsoleSink* console = nullptr);
    void InsertCompressionLink(int32_t keyA, int32_t keyB, double q, double EA, double L0,
                               ConsoleSink* console = nullptr);
    void InsertElasticLink(int32_t keyA, int32_t keyB, double q, double EA, double L0,
                           ConsoleSink* console = nullptr);
    void DeleteLink(int i);
    void DeleteTriangle(int i);
    int DeleteNode(int32_t key);
    void DeleteLinksAndTrianglesOfNode(int32_t key);
    void Translate(double dx, double dy, double dz);
    void Scale(double sx, double sy, double sz);
    void Rotate(double angleDegrees);
    void InvertLoading(ConsoleSink* console);
    void SelectObjects() {}
    void DeleteSelectedObjects() {}

    // --- model files (native ".ovm", EIN) ------------------------------------------------------
    void LoadFromEinFile(const std::string& path, ConsoleSink* console);
    void LoadFromOVMFile(const std::string& path, ConsoleSink* console);
    void SaveToFile(const std::string& path, int format, ConsoleSink* console);  // 1 native, 2 EIN

    // --- DRE, Last and .3ds files --------------------------------------------------------------
    void LoadTrianglesFromDreiFile(const std::string& path, ConsoleSink* console,
                                   std::vector<std::string>& lineBuffer);
    void SaveTrianglesToDreiFile(const std::string& path, ConsoleSink* console);
    void LoadLoadingFromLastFile(const std::string& path, std::vector<std::string>& lineBuffer,
                                 ConsoleSink* console);
    void SaveLoadingToLastFile(const std::string& path, std::vector<std::string>& lineBuffer,
                               ConsoleSink* console);
    void SaveResidualsToLastFile(const std::string& path, std::vector<std::string>& lineBuffer,
                                 ConsoleSink* console);
    void Load3dsFile(const std::string& path);
    void FreeImportedMesh();
    void BuildFromImportedMesh();
};

}  // namespace orvane
