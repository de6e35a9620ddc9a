// Rectangular wipeouts in a table's block: the area from a corner, kept in the saved
// drawing, and the message when the block does not take one.
#include "GridFixture.h"

#include <dbwipe.h>

using namespace gridtest;

namespace {

// Adds wipeouts to a block through CGMUtiAcad::AddRectangleWipeout and compares the block's
// contents with the expected outline, once in memory and once after a save and reread. Input that
// gives no rectangle or no block has to return null and put a message on the command line.
class RectangleWipeout : public GridTest {};

TEST_F(RectangleWipeout, CoversTheRectangleRightAndDownFromItsCorner) {
  const AcDbObjectId blockId = NewBlock();
  AcDbWipeout* pWipeout = CGMUtiAcad::AddRectangleWipeout(blockId, AcGePoint3d(5, -10, 0), 20, 8);
  ASSERT_NE(pWipeout, nullptr);
  EXPECT_TRUE(pWipeout->isWriteEnabled()) << "left open for the caller";
  // The entity comes back open for write, so it is closed before BlockEntities reads the block.
  pWipeout->close();
  // Width 20 runs from x 5 to 25 and height 8 down from y -10 to -18; the fifth point repeats the
  // corner.
  const std::vector<std::string> expected = {"WIPEOUT 5,-10 25,-10 25,-18 5,-18 5,-10"};
  EXPECT_EQ(Texts(BlockEntities(blockId)), expected);
  AcDbDatabase read(false, true);
  EXPECT_EQ(Texts(BlockEntities(SaveAndReadBack(blockId, read))), expected);
  EXPECT_EQ(CommandLine(), "");
}

TEST_F(RectangleWipeout, WhatCannotBeAddedIsSaidAndLeavesNothing) {
  const struct {
    const char* name;
    bool validBlock;
    double width, height;
  } cases[] = {{"no block", false, 20, 8}, {"no width", true, 0, 8}, {"no height", true, 20, 0}};
  for (const auto& c : cases) {
    // Emptied so that a message from the case before cannot satisfy this one.
    CommandLine().clear();
    const AcDbObjectId blockId = c.validBlock ? NewBlock() : AcDbObjectId::kNull;
    EXPECT_EQ(CGMUtiAcad::AddRectangleWipeout(blockId, AcGePoint3d(5, -10, 0), c.width, c.height), nullptr) << c.name;
    EXPECT_NE(CommandLine().find("\nCannot add the wipeout."), std::string::npos) << c.name << ": " << CommandLine();
    if (c.validBlock) {
      EXPECT_TRUE(BlockEntities(blockId).empty()) << c.name;
    }
  }
}

}  // namespace
