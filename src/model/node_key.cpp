// Node-key coding and the link classes that follow from the keys and the link order.

#include "model/node_key.h"

#include <cmath>
#include <cstdlib>

#include "model/orvane_dynamic_model.h"

namespace orvane {

std::string NodeKeyText(int32_t key) { return std::to_string(key); }

std::string NodeKeyDigits(int32_t key, int first, int last) {
    const std::string text = NodeKeyText(key);
    if (first < 1) first = 1;
    if (last > static_cast<int>(text.size())) last = static_cast<int>(text.size());
    if (last < first) return std::string();
    return text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

namespace {

bool FirstCharacterIsOneOf(int32_t key, char a, char b) {
    const char c = NodeKeyText(key)[0];
    return c == a || c == b;
}

}  // namespace

bool IsTextileGridNodeKey(int32_t key) { return key > 40000000 && key < 50000000; }

bool NodeKeyGridCell(int32_t key, int32_t& cell) {
    if (key >= 50000000) return false;
    const std::string row = NodeKeyDigits(key, 1, 4);
    const std::string column = NodeKeyDigits(key, 5, 8);
    if (row.empty() || column.empty() || row == "-") return false;
    // At most four characters each, so both fit comfortably and the sum cannot overflow.
    const long r = std::strtol(row.c_str(), nullptr, 10);
    const long c = std::strtol(column.c_str(), nullptr, 10);
    cell = static_cast<int32_t>(r * 10000 + c);
    return true;
}

bool IsContactRestraintNodeKey(int32_t key) { return key > 66000000 && key < 67000000; }

bool IsCornerNodeKey(int32_t key) { return key > CornerKeyBase && key <= CornerKeyBase + 99; }

int CornerNumber(int32_t key) { return IsCornerNodeKey(key) ? static_cast<int>(key - CornerKeyBase) : 0; }

bool IsCableLink(int32_t keyA, int32_t keyB) {
    return FirstCharacterIsOneOf(keyA, '9', '8') && FirstCharacterIsOneOf(keyB, '9', '8');
}

bool IsWeftLink(int32_t keyA, int32_t keyB) { return NodeKeyDigits(keyA, 5, 8) == NodeKeyDigits(keyB, 5, 8); }

bool IsWarpLink(int32_t keyA, int32_t keyB) { return !IsCableLink(keyA, keyB) && !IsWeftLink(keyA, keyB); }

bool IsTextileLink(int32_t keyA, int32_t keyB) { return !IsCableLink(keyA, keyB); }

bool IsSeamLink(int32_t keyA, int32_t keyB) {
    return FirstCharacterIsOneOf(keyA, '5', '6') && FirstCharacterIsOneOf(keyB, '5', '6');
}

bool IsCurvatureLineLink(int32_t keyA, int32_t keyB) {
    const std::string rowA = NodeKeyDigits(keyA, 1, 4);
    if (rowA == NodeKeyDigits(keyB, 1, 4)) return rowA == "4108";
    return NodeKeyDigits(keyB, 5, 8) == "4108" || NodeKeyDigits(keyA, 5, 8) == "3108";
}

namespace {

int32_t KeyOfNodeIndex(const OrvaneDynamicModel& model, int32_t node) {
    if (node < 1 || node > model.NumberOfAllNodes || node > OrvaneDynamicModel::MaxNodes) return 0;
    return model.NodeKey[static_cast<size_t>(node)];
}

bool IsLinkIndex(const OrvaneDynamicModel& model, int i) {
    return i >= 1 && i <= model.NumberOfAllLinks && i <= OrvaneDynamicModel::MaxLinks;
}

template <typename Test>
bool TestLinkKeys(const OrvaneDynamicModel& model, int i, Test test) {
    if (!IsLinkIndex(model, i)) return false;
    return test(KeyOfNodeIndex(model, model.LinkNodeA[static_cast<size_t>(i)]),
                KeyOfNodeIndex(model, model.LinkNodeB[static_cast<size_t>(i)]));
}

}  // namespace

bool IsCableLink(const OrvaneDynamicModel& model, int i) {
    return TestLinkKeys(model, i, [](int32_t a, int32_t b) { return IsCableLink(a, b); });
}
bool IsWeftLink(const OrvaneDynamicModel& model, int i) {
    return TestLinkKeys(model, i, [](int32_t a, int32_t b) { return IsWeftLink(a, b); });
}
bool IsWarpLink(const OrvaneDynamicModel& model, int i) {
    return TestLinkKeys(model, i, [](int32_t a, int32_t b) { return IsWarpLink(a, b); });
}
bool IsTextileLink(const OrvaneDynamicModel& model, int i) {
    return TestLinkKeys(model, i, [](int32_t a, int32_t b) { return IsTextileLink(a, b); });
}
bool IsSeamLink(const OrvaneDynamicModel& model, int i) {
    return TestLinkKeys(model, i, [](int32_t a, int32_t b) { return IsSeamLink(a, b); });
}
bool IsCurvatureLineLink(const OrvaneDynamicModel& model, int i) {
    return TestLinkKeys(model, i, [](int32_t a, int32_t b) { return IsCurvatureLineLink(a, b); });
}

LinkClass ClassOfLink(const OrvaneDynamicModel& model, int i) {
    if (!IsLinkIndex(model, i)) return LinkClass::None;
    if (i <= model.NumberOfCompressiveLinks) return LinkClass::Compression;
    if (i <= model.NumberOfElasticLinks) return LinkClass::Tie;
    if (i > model.NumberOfAllLinks - model.NumberOfTElements) return LinkClass::TElement;
    return LinkClass::ForceDensity;
}

bool IsElasticLink(const OrvaneDynamicModel& model, int i) {
    return i >= 1 && i <= model.NumberOfElasticLinks;
}

double LinkForceLaw(const OrvaneDynamicModel& model, int i, double L) {
    if (!IsLinkIndex(model, i)) return 0.0;
    const size_t k = static_cast<size_t>(i);
    if (IsElasticLink(model, i)) {
        const double L0 = model.LinkUnstressedLength[k];
        if (L0 == 0.0) return 0.0;
        return model.LinkStiffness[k] * (L - L0) / L0;
    }
    return model.LinkForceDensity[k] * L;
}

double LinkCurrentLength(const OrvaneDynamicModel& model, int i) {
    if (!IsLinkIndex(model, i)) return 0.0;
    const int32_t a = model.LinkNodeA[static_cast<size_t>(i)];
    const int32_t b = model.LinkNodeB[static_cast<size_t>(i)];
    if (a < 0 || a > OrvaneDynamicModel::MaxNodes || b < 0 || b > OrvaneDynamicModel::MaxNodes) return 0.0;
    const double dx =
        model.NodePositionX[static_cast<size_t>(b)] - model.NodePositionX[static_cast<size_t>(a)];
    const double dy =
        model.NodePositionY[static_cast<size_t>(b)] - model.NodePositionY[static_cast<size_t>(a)];
    const double dz =
        model.NodePositionZ[static_cast<size_t>(b)] - model.NodePositionZ[static_cast<size_t>(a)];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace orvane
