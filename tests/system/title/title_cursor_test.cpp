/*
 * Builds the keyboard cursor's graph from item boxes and their left-click results, then checks
 * which node each direction leads to. Neighbours are indexes into nodes, not into the boxes passed
 * in, and the two differ once an item is left out.
 */
#include <gtest/gtest.h>

#include "system/title/title_cursor.h"

namespace {

RECT Box(int x, int y, int w = 100, int h = 40) { return RECT{x, y, x + w, y + h}; }

TEST(TitleCursorGraph, AlignedNeighboursComeBeforeNearerOnesOffTheLine)
{
    CCursor cursor;
    // 0 and 1 share a row; 2 lies nearer to 0 but below-right, off 0's row.
    ASSERT_TRUE(cursor.Build({Box(0, 0), Box(400, 0), Box(150, 60)}, {1, 2, 3}));
    // Node 1 is 400 away between centres and node 2 only about 162, but node 1 shares the row, and
    // that counts before distance.
    EXPECT_EQ(cursor.nodes[0].neighbours[kCursorRight], 1) << "aligned";
    EXPECT_EQ(cursor.nodes[2].neighbours[kCursorUp], 0) << "overlapping columns, nearest above";
}

TEST(TitleCursorGraph, WithoutAnAlignedNodeTheNearestInTheHalfPlane)
{
    CCursor cursor;
    ASSERT_TRUE(cursor.Build({Box(0, 0), Box(300, 200), Box(600, 500)}, {1, 2, 3}));
    EXPECT_EQ(cursor.nodes[0].neighbours[kCursorRight], 1);
    EXPECT_EQ(cursor.nodes[0].neighbours[kCursorDown], 1);
}

TEST(TitleCursorGraph, AtAnEdgeTheNodeIsItsOwnNeighbourAndNothingWraps)
{
    CCursor cursor;
    ASSERT_TRUE(cursor.Build({Box(0, 0), Box(0, 100)}, {1, 2}));
    EXPECT_EQ(cursor.nodes[0].neighbours[kCursorUp], 0);
    EXPECT_EQ(cursor.nodes[0].neighbours[kCursorLeft], 0);
    EXPECT_EQ(cursor.nodes[1].neighbours[kCursorDown], 1);
    EXPECT_EQ(cursor.nodes[0].neighbours[kCursorDown], 1);
}

TEST(TitleCursorGraph, OnlyItemsWithALeftResultAreNodesAndPageResultsGetJumpKeys)
{
    CCursor cursor;
    EXPECT_FALSE(cursor.Build({Box(0, 0)}, {-1}));
    EXPECT_FALSE(cursor.OnKey(nullptr, POINT{0, 0}, 0x27)) << "no node takes no key";
    ASSERT_TRUE(cursor.Build({Box(0, 0), Box(200, 0), Box(400, 0)}, {1001, -1, 1002}));
    ASSERT_EQ(cursor.nodes.size(), 2u);
    EXPECT_EQ(cursor.nodes[0].jump_key, 0x21u);
    EXPECT_EQ(cursor.nodes[1].jump_key, 0x22u);
    // The item without a result is dropped, so the third box becomes node 1, with its centre at
    // 400 + 50. The second Build also replaces the earlier empty graph.
    EXPECT_EQ(cursor.nodes[1].centre_x, 450);
}

}  // namespace
