#include "model/node_key.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/orvane_dynamic_model.h"

namespace orvane {
namespace {

TEST(NodeKey, DigitsAreCharactersOfTheKeyText) {
    struct Case {
        int32_t key;
        int first, last;
        const char* digits;
    } cases[] = {
        {40120034, 1, 4, "4012"}, {40120034, 5, 8, "0034"}, {123456, 5, 8, "56"},
        {1234, 5, 8, ""},         {7, 1, 4, "7"},           {-1234567, 1, 4, "-123"},
        {-1234567, 5, 8, "4567"}, {0, 1, 1, "0"},           {-2147483647 - 1, 5, 8, "7483"},
    };
    for (const Case& c : cases) EXPECT_EQ(NodeKeyDigits(c.key, c.first, c.last), c.digits) << c.key;
}

TEST(NodeKey, NodeClasses) {
    EXPECT_TRUE(IsTextileGridNodeKey(40000001));
    EXPECT_TRUE(IsTextileGridNodeKey(49999999));
    EXPECT_FALSE(IsTextileGridNodeKey(40000000));
    EXPECT_FALSE(IsTextileGridNodeKey(50000000));
    EXPECT_TRUE(IsContactRestraintNodeKey(66000001));
    EXPECT_FALSE(IsContactRestraintNodeKey(66000000));
    EXPECT_EQ(CornerNumber(99000001), 1);
    EXPECT_EQ(CornerNumber(99000099), 99);
    EXPECT_EQ(CornerNumber(99000100), 0);
    EXPECT_EQ(CornerNumber(99000000), 0);

    int32_t cell = -1;
    EXPECT_TRUE(NodeKeyGridCell(40120034, cell));
    EXPECT_EQ(cell, 40120034);  // an 8-digit key is its own cell
    EXPECT_TRUE(NodeKeyGridCell(123456, cell));
    EXPECT_EQ(cell, 1234 * 10000 + 56);
    EXPECT_FALSE(NodeKeyGridCell(1234, cell));  // no column digits
    EXPECT_FALSE(NodeKeyGridCell(50000000, cell));
}

TEST(NodeKey, LinkClassesByKey) {
    struct Case {
        int32_t a, b;
        bool cable, weft, warp, textile, seam;
    } cases[] = {
        {12, 3456, false, true, false, true, false},            // both shorter than five digits: weft
        {90000001, 80000001, true, true, false, false, false},  // "9" and "8": cable
        {90001234, 50005678, false, false, true, true,
         false},                                               // "9" to "5", digits 5-8 differ: warp, textile
        {50001234, 60001234, false, true, false, true, true},  // seam, and weft by digits 5-8
        {40010002, 40010003, false, false, true, true, false},   // neighbours in a row: warp
        {40010002, 40020002, false, true, false, true, false},   // neighbours in a column: weft
        {-90000001, 90000001, false, false, true, true, false},  // the "-" is the first character
        {70000001, 80000001, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " - " << c.b);
        EXPECT_EQ(IsCableLink(c.a, c.b), c.cable);
        EXPECT_EQ(IsWeftLink(c.a, c.b), c.weft);
        EXPECT_EQ(IsWarpLink(c.a, c.b), c.warp);
        EXPECT_EQ(IsTextileLink(c.a, c.b), c.textile);
        EXPECT_EQ(IsSeamLink(c.a, c.b), c.seam);
    }
}

TEST(NodeKey, CurvatureLines) {
    struct Case {
        int32_t a, b;
        bool curvature;
    } cases[] = {
        {41080001, 41080002, true},   // same digits 1-4, "4108"
        {31080001, 31080002, false},  // same digits 1-4, "3108"
        {40014108, 40014108, false},  // same digits 1-4 but not "4108", whatever digits 5-8 say
        {40010001, 40024108, true},   // different rows: B's digits 5-8 are "4108"
        {40024108, 40010001, false},  // the same link turned round
        {40013108, 40020001, true},   // A's digits 5-8 are "3108"
        {40020001, 40013108, false}, {1, 2, false},  // short keys: equal (empty) digits 5-8 do not matter
    };
    for (const Case& c : cases) EXPECT_EQ(IsCurvatureLineLink(c.a, c.b), c.curvature) << c.a << " - " << c.b;
}

TEST(NodeKey, LinkClassAndForceLawByIndex) {
    auto m = std::make_unique<OrvaneDynamicModel>();
    m->NumberOfAllNodes = m->NumberOfFullyFixedNodes = 2;
    m->NodeKey[1] = 90000001;
    m->NodeKey[2] = 80000001;
    m->NodePositionX[2] = 3;
    m->NodePositionY[2] = 4;
    m->NumberOfAllLinks = 7;
    m->NumberOfCompressiveLinks = 1;
    m->NumberOfElasticLinks = 3;
    m->NumberOfTElements = 2;
    for (int i = 1; i <= 7; ++i) {
        m->LinkNodeA[i] = 1;
        m->LinkNodeB[i] = 2;
        m->LinkUnstressedLength[i] = 4;
        m->LinkStiffness[i] = 200;
        m->LinkForceDensity[i] = 1.5;
    }
    const LinkClass expected[] = {LinkClass::None,     LinkClass::Compression,  LinkClass::Tie,
                                  LinkClass::Tie,      LinkClass::ForceDensity, LinkClass::ForceDensity,
                                  LinkClass::TElement, LinkClass::TElement,     LinkClass::None};
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(ClassOfLink(*m, i), expected[i]) << i;

    EXPECT_DOUBLE_EQ(LinkCurrentLength(*m, 2), 5.0);
    EXPECT_DOUBLE_EQ(LinkForceLaw(*m, 2, 5.0), 200 * (5.0 - 4.0) / 4.0);  // elastic: EA strain
    EXPECT_DOUBLE_EQ(LinkForceLaw(*m, 4, 5.0), 1.5 * 5.0);                // force density: q L
    m->LinkUnstressedLength[1] = 0;
    EXPECT_EQ(LinkForceLaw(*m, 1, 5.0), 0.0);  // no reference length: no strain, not infinity

    EXPECT_TRUE(IsCableLink(*m, 4));
    m->LinkNodeB[4] = 0;  // a missing end reads as key 0
    EXPECT_FALSE(IsCableLink(*m, 4));
    EXPECT_FALSE(IsCableLink(*m, 8));
}

}  // namespace
}  // namespace orvane
