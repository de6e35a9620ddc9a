// Base of the drawing objects that lie over a worksheet area. The table owns
// them and deletes them through this class.
#pragma once
#include <afx.h>
#include <dbid.h>

class CGridShape : public CObject {
 public:
  ~CGridShape() override;

  // Builds the object's entities into the table's block. 1 when drawn or left
  // out by the settings, 0 when nothing could be drawn.
  virtual int Draw(AcDbObjectId blockId) = 0;

 protected:
  CGridShape() = default;
};
