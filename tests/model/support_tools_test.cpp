// Supports at fixed corners from their reactions, checked against the geometry of each kind worked out by
// hand (ground points along the reaction, mast foot and anchor on either side of the corner), and the node
// fixity listing against the C library's own formatting.
#include "model/support_tools.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace orvane {
namespace {

using M = OrvaneDynamicModel;

TEST(SupportNodeKey, PrefixThenDigitsFiveToEightOfTheCorner) {
    struct Row {
        int32_t prefix, corner, key;
    };
    const Row rows[] = {
        {TieAnchorKeyPrefix, 99000001, 99710001},  {MastFootKeyPrefix, 99000001, 99720001},
        {TieAnchorKeyPrefix, 99000003, 99710003},  {MastFootKeyPrefix, 99001006, 99721006},
        {TieAnchorKeyPrefix, 123456789, 99715678},  // a longer key: still characters 5 to 8
    };
    for (const Row& r : rows) EXPECT_EQ(SupportNodeKey(r.prefix, r.corner), r.key) << r.corner;
}

TEST(ChooseSupportKind, FollowsTheVerticalPartAndTheCheckBoxes) {
    struct Row {
        float Rz;
        bool upward, downward;
        SupportKind kind;
    };
    const Row rows[] = {
        {0.0f, false, true, SupportKind::None},      {0.8f, false, true, SupportKind::Tie},
        {0.8f, true, true, SupportKind::MastAndTie}, {-0.8f, false, true, SupportKind::MastAndTie},
        {-0.8f, false, false, SupportKind::Mast},    {0.001f, false, false, SupportKind::Mast},
        {0.0011f, false, false, SupportKind::Tie},   {-1e-9f, true, false, SupportKind::Mast},
    };
    for (const Row& r : rows) {
        SupportSettings s;
        s.upwardMastAndTie = r.upward;
        s.downwardMastAndTie = r.downward;
        EXPECT_EQ(ChooseSupportKind(Vector3f(0.0f, 0.0f, r.Rz), s), r.kind) << r.Rz;
    }
}

// A free node and corners 99000001, 99000002, ... with the given positions and residuals (the reactions a
// solved model leaves).
struct Corner {
    double x, y, z;
    double Rx, Ry, Rz;
};

std::unique_ptr<M> ModelWithCorners(std::initializer_list<Corner> corners) {
    auto m = std::make_unique<M>();
    m->AddOrMoveNode(40000001, GeomLibPoint(10, 10, 3), 0, 0, 0, false);
    int32_t key = 99000001;
    for (const Corner& c : corners) {
        m->AddOrMoveNode(key, GeomLibPoint(c.x, c.y, c.z), 0, 0, 0, false);
        const int i = m->NumberOfAllNodes;
        m->NodalResidualX[i] = c.Rx;
        m->NodalResidualY[i] = c.Ry;
        m->NodalResidualZ[i] = c.Rz;
        m->InsertElasticLink(40000001, key, 1.0, 100.0, 5.0);
        ++key;
    }
    return m;
}

struct Member {
    bool found = false;
    bool compression = false;
    double L0 = 0;
};

// The link between the nodes keyed a and b, and whether it is a compression link (a mast).
Member FindMember(const M& m, int32_t a, int32_t b) {
    const int ia = m.FindNodeIndex(a), ib = m.FindNodeIndex(b);
    for (int l = 1; l <= m.NumberOfAllLinks; ++l) {
        if (m.LinkNodeA[l] == ia && m.LinkNodeB[l] == ib) {
            EXPECT_EQ(m.LinkForceDensity[l], 1.0);
            EXPECT_EQ(m.LinkStiffness[l], 6000.0);
            return {true, l <= m.NumberOfCompressiveLinks, m.LinkUnstressedLength[l]};
        }
    }
    return {};
}

void ExpectNodeAt(const M& m, int32_t key, double x, double y, double z) {
    const int i = m.FindNodeIndex(key);
    ASSERT_NE(i, 0) << key;
    EXPECT_NEAR(m.NodePositionX[i], x, 1e-5) << key;
    EXPECT_NEAR(m.NodePositionY[i], y, 1e-5) << key;
    EXPECT_NEAR(m.NodePositionZ[i], z, 1e-6) << key;
    EXPECT_GT(i, m.NumberOfFreeOrPartiallyFixedNodes) << key << " is not fully fixed";
}

TEST(CreateSupports, EachKindWithTheDefaultCheckBoxes) {
    // Reactions are given unnormalised: the direction alone counts.
    auto m = ModelWithCorners({
        {0, 0, 5, 3, 0, -4},         // 1: down (0.6, 0, -0.8): mast and back-stay tie
        {20, 0, 4, 0, -0.56, 1.92},  // 2: up (0, -0.28, 0.96): a tie reaching the ground 1.17 away
        {20, 20, 6, 0.06, 0, 0.08},  // 3: up (0.6, 0, 0.8): the tie would land 4.5 away, so mast and tie
        {0, 20, 5, 1, 0, 0},         // 4: horizontal: nothing
        {5, 5, 0, 0, 0, -1},         // 5: on the ground: nothing, reported
    });
    const int nodesBefore = m->NumberOfAllNodes, linksBefore = m->NumberOfAllLinks;
    StringListConsole console;
    const SupportsResult r = CreateSupports(*m, SupportSettings{}, &console);
    EXPECT_EQ(r.ties, 1);
    EXPECT_EQ(r.masts, 0);
    EXPECT_EQ(r.mastsAndTies, 2);
    EXPECT_EQ(r.onGround, 1);
    EXPECT_EQ(console.lines,
              (std::vector<std::string>{
                  "Model.CreateSupports: Node 99000005 stands on the ground (z = 0); it gets no support."}));
    EXPECT_EQ(m->NumberOfAllNodes, nodesBefore + 5);
    EXPECT_EQ(m->NumberOfAllLinks, linksBefore + 5);
    EXPECT_EQ(m->NumberOfCompressiveLinks, 2);

    // Corner 1: foot and anchor m P.z |R.xy| = o P.z |R.xy| = 0.5 x 5 x 0.6 = 1.5 on either side along R.
    ExpectNodeAt(*m, 99720001, 1.5, 0, 0);
    ExpectNodeAt(*m, 99710001, -1.5, 0, 0);
    const Member mast1 = FindMember(*m, 99000001, 99720001), tie1 = FindMember(*m, 99000001, 99710001);
    EXPECT_TRUE(mast1.found && mast1.compression);
    EXPECT_TRUE(tie1.found && !tie1.compression);
    EXPECT_NEAR(mast1.L0, std::sqrt(1.5 * 1.5 + 25.0), 1e-5);
    EXPECT_NEAR(tie1.L0, std::sqrt(1.5 * 1.5 + 25.0), 1e-5);
    // Corner 2: the line from (20, 0, 4) along (0, -0.28, 0.96) meets the ground 4 / 0.96 back along it.
    ExpectNodeAt(*m, 99710002, 20, 0.28 * 4 / 0.96, 0);
    const Member tie2 = FindMember(*m, 99000002, 99710002);
    EXPECT_TRUE(tie2.found && !tie2.compression);
    EXPECT_NEAR(tie2.L0, 4 / 0.96, 1e-5);
    EXPECT_EQ(m->FindNodeIndex(99720002), 0);
    // Corner 3: 0.5 x 6 x 0.6 = 1.8 either side.
    ExpectNodeAt(*m, 99720003, 21.8, 20, 0);
    ExpectNodeAt(*m, 99710003, 18.2, 20, 0);
    EXPECT_EQ(m->FindNodeIndex(99710004) + m->FindNodeIndex(99720004) + m->FindNodeIndex(99710005), 0);
}

TEST(CreateSupports, AReactionThatIsNoNumberGivesNoSupport) {
    auto m = ModelWithCorners({{0, 0, 5, 3, 0, -4}, {20, 0, 4, 0, 0, -1}, {20, 20, 6, 1e300, 0, 1}});
    m->NodalResidualX[2] = std::numeric_limits<double>::quiet_NaN();  // node 1 is the membrane's centre
    m->NodalResidualZ[3] = -std::numeric_limits<double>::infinity();
    const int nodesBefore = m->NumberOfAllNodes;
    StringListConsole console;
    const SupportsResult r = CreateSupports(*m, SupportSettings{}, &console);
    EXPECT_EQ(r.unusable, 3);
    EXPECT_EQ(r.ties + r.masts + r.mastsAndTies, 0);
    EXPECT_EQ(m->NumberOfAllNodes, nodesBefore);
    ASSERT_EQ(console.lines.size(), 3u);
    EXPECT_EQ(console.lines[0],
              "Model.CreateSupports: Error! Node 99000001 has no usable reaction; it gets no support.");
}

TEST(CreateSupports, OtherCheckBoxesSlidersAndExistingSupportNodes) {
    auto m = ModelWithCorners({{0, 0, 5, 0.6, 0, -0.8}, {20, 0, 4, 0, -0.28, 0.96}});
    m->AddOrMoveNode(99710002, GeomLibPoint(30, 30, 0), 0, 0, 0, false);  // already there: used where it is
    SupportSettings s;
    s.downwardMastAndTie = false;  // down: a single mast to where the reaction's line meets the ground
    s.upwardMastAndTie = true;     // up: mast and tie
    s.mastBottomInset = 1.0;
    s.tieOffset = 0.25;
    const SupportsResult r = CreateSupports(*m, s, nullptr);
    EXPECT_EQ(r.masts, 1);
    EXPECT_EQ(r.mastsAndTies, 1);
    ExpectNodeAt(*m, 99720001, 5 * 0.6 / 0.8, 0, 0);
    const Member mast = FindMember(*m, 99000001, 99720001);
    EXPECT_TRUE(mast.found && mast.compression);
    EXPECT_NEAR(mast.L0, 5 / 0.8, 1e-5);
    EXPECT_EQ(m->FindNodeIndex(99710001), 0);
    // Corner 2 upward: foot 1.0 x 4 x 0.28 along R.xy (-y), anchor 0.25 x 4 x 0.28 against it.
    ExpectNodeAt(*m, 99720002, 20, -1.12, 0);
    ExpectNodeAt(*m, 99710002, 30, 30, 0);
    // The tie keeps the length to where its anchor would have gone.
    EXPECT_NEAR(FindMember(*m, 99000002, 99710002).L0, std::sqrt(0.28 * 0.28 + 16.0), 1e-5);
}

TEST(CreateSupports, AModelWithoutRoomIsRefusedBeforeAnythingChanges) {
    auto m = ModelWithCorners({{0, 0, 5, 0, 0, -1}, {20, 0, 5, 0, 0, -1}});
    EXPECT_EQ(CheckSupportsFit(*m), "");
    for (int32_t key = 1; m->NumberOfAllNodes < M::MaxNodes - 3; ++key)
        m->AddOrMoveNode(key, GeomLibPoint(0, 0, 0), 0, 0, 0, false);
    EXPECT_EQ(
        CheckSupportsFit(*m),
        "The supports of 2 corners need up to 4 nodes and links more; the model holds at most 5000 nodes "
        "and 10000 links.");
}

TEST(NodeFixityListing, PrintsAsTheCLibraryDoes) {
    auto m = std::make_unique<M>();
    m->AddOrMoveNode(40010001, GeomLibPoint(1.23456, -7.5, 1234567.0), 0, 0, 0, false);
    m->AddOrMoveNode(99000001, GeomLibPoint(0, 20, -0.00004), 0, 0, 0, false);
    m->AddOrMoveNode(40010001, GeomLibPoint(1.23456, -7.5, 1234567.0), 1, 0, 1, true);
    m->NumberOfFreeOrPartiallyFixedNodes = 1;
    m->NumberOfFullyFixedNodes = 1;
    std::setlocale(LC_NUMERIC, "C");
    char buffer[200];
    std::vector<std::string> expected;
    auto add = [&](const char* format, auto... values) {
        std::snprintf(buffer, sizeof buffer, format, values...);
        std::string line = buffer;
        line.pop_back();  // the format's own line end: the console adds its own
        expected.push_back(line);
    };
    add("NumberOfAllNodes = %12d\n", 2);
    add("NumberOfFreeOrPartiallyFixedNodes = %12d\n", 1);
    add("NumberOfFullyFixedNodes = %12d\n", 1);
    expected.push_back("Free");
    add("%12d %14.4f %14.4f %14.4f %1d%1d%1d\n", 40010001, 1.23456, -7.5, 1234567.0, 1, 0, 1);
    expected.push_back("Fixed");
    add("%12d %14.4f %14.4f %14.4f %1d%1d%1d\n", 99000001, 0.0, 20.0, -0.00004, 0, 0, 0);
    EXPECT_EQ(NodeFixityListing(*m), expected);
}

}  // namespace
}  // namespace orvane
