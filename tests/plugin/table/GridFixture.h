// Tables built in code and drawn into a block with the renderer's steps in the
// builder's order; the drawing is saved, checked and read back, and the block's
// entities are described as short texts.
#pragma once
#include "TableFixture.h"

#include <ExcelConstants.h>
#include <GMUtiAcad.h>
#include <UtiFunc.h>
#include <acutads.h>
#include <dbents.h>
#include <dbhatch.h>
#include <dbpl.h>
#include <dbdict.h>
#include <dbelipse.h>
#include <dbwipe.h>
#include <dbsymtb.h>
#include <gearc2d.h>
#include <geell2d.h>
#include <imgent.h>
#include <gm/HostFace.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <sorttab.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace gridtest {

using tabletest::U8;

// Cells are 20 wide and 10 high; the default double-line gap is 1.5.
constexpr double kWidth = 20;
// Tops grow downwards in steps of this height while the drawn y falls: a row at top 10 starts at y
// = -10.
constexpr double kHeight = 10;

// A number as the descriptions show it: up to four decimals, no trailing zeros.
inline std::string Num(double value) {
  // Rounding noise such as -0.00001 would print as -0.0000 and end up as "-0"; zeroing whatever
  // rounds to 0 gives one text for both signs.
  if (std::fabs(value) < 5e-5) value = 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", value);
  std::string text = buffer;
  // The format leaves a decimal point in the text, and the stripping of zeros stops there at the
  // latest: 20 goes from "20.0000" over "20." to "20", and 0.75 from "0.7500" to "0.75".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

inline std::string Point(double x, double y) { return Num(x) + "," + Num(y); }

// A cell at sheet row and column (from 1) with its own geometry; not merged.
inline CGridCell MakeCell(int nRow, int nCol, double left, double top, double width = kWidth,
                          double height = kHeight) {
  CGridCell cell;
  const CString strAddress = CUtiFunc::FormatCellAddress(nRow, nCol, true);
  cell.SetAddress(strAddress);
  // A merge area equal to the cell's own address marks it as not merged; the merged width and
  // height below then have to equal its own.
  cell.SetMergeArea(strAddress);
  cell.SetLeft(left);
  cell.SetTop(top);
  cell.SetWidth(width);
  cell.SetHeight(height);
  cell.SetMergeWidth(width);
  cell.SetMergeHeight(height);
  return cell;
}

// nColor holds red in the lowest byte, and nIndex may also name a diagonal. UpdateWidthAndLinetype
// comes last, once style and weight are in place; a test that wants another linetype sets it after
// this call.
inline void SetBorder(CGridCell& cell, int nIndex, int nStyle, int nWeight = xlThin, int nColor = 0,
                      bool bFromCondition = false) {
  CGridBorder& border = cell.GetBorders()[nIndex];
  border.SetLineStyle(nStyle);
  border.SetWeight(nWeight);
  border.SetColor(nColor);
  border.SetFromCondition(bFromCondition);
  border.UpdateWidthAndLinetype();
}

inline void SetFrame(CGridCell& cell, int nStyle, int nWeight = xlThin, int nColor = 0) {
  for (int nIndex : {CGridBorders::kTop, CGridBorders::kBottom, CGridBorders::kLeft, CGridBorders::kRight})
    SetBorder(cell, nIndex, nStyle, nWeight, nColor);
}

// The colour index decides whether there is a fill: with none or automatic nothing is drawn,
// whatever the colour. The default of 3 is neither of them.
inline void SetFill(CGridCell& cell, int nColor, int nColorIndex = 3) {
  cell.GetInterior().SetColor(nColor);
  cell.GetInterior().SetColorIndex(nColorIndex);
}

// Appends a row of cells at sheet row nRow, columns nFirstCol.., placed at the top.
inline CGridmereRow& AddRow(CGridmere& table, int nRow, int nFirstCol, int nCount, double top) {
  CGridmereRow row;
  // nFirstCol goes into the address alone; x starts at 0 in any case, so a row from column B
  // begins at the left edge of the drawing.
  for (int i = 0; i < nCount; ++i) row.Add(MakeCell(nRow, nFirstCol + i, i * kWidth, top));
  CArray<CGridmereRow, const CGridmereRow&>& rows = table.GetRows();
  // The array holds a copy of the row, and the reference points to that copy. Use it before the
  // next AddRow on the same table, as the array may move its rows when it grows.
  return rows[rows.Add(row)];
}

// nRows x nCols cells from sheet cell A1, every cell framed in the style.
inline void AddGrid(CGridmere& table, int nRows, int nCols, int nStyle = xlContinuous, int nWeight = xlThin) {
  for (int j = 0; j < nRows; ++j) {
    CGridmereRow& row = AddRow(table, j + 1, 1, nCols, j * kHeight);
    for (INT_PTR k = 0; k < row.GetCount(); ++k) SetFrame(row.GetAt(k), nStyle, nWeight);
  }
}

// j and k count from 0 in the table's arrays and are not sheet rows and columns: sheet row 3 added
// as the second row is j = 1.
inline CGridCell& CellAt(CGridmere& table, int j, int k) { return table.GetRows()[j].GetAt(k); }

// What one entity of the block looks like, with the properties the tests check.
struct Drawn {
  std::string text;
  AcCmColor color;
  AcDb::LineWeight lineWeight = AcDb::kLnWtByLayer;
  std::string linetype;
  std::string layer;
  double linetypeScale = 1;
  AcGeVector3d normal;
  double patternScale = 0;
  double patternAngle = 0;
};

// Takes over the string: linetype() and layer() return one that the caller must free, so it is
// converted first and then released. pName is not valid afterwards.
inline std::string TakeName(ACHAR* pName) {
  std::string text = U8(pName);
  acutDelString(pName);
  return text;
}

// "LINE x,y x,y", "PLINE w<width> x,y ... [closed]", "SOLID" with its four corners in
// the solid's order, "HATCH <pattern>" with its loop.
inline Drawn Describe(const AcDbEntity* pEntity) {
  Drawn drawn;
  drawn.color = pEntity->color();
  drawn.lineWeight = pEntity->lineWeight();
  drawn.linetype = TakeName(pEntity->linetype());
  drawn.layer = TakeName(pEntity->layer());
  drawn.linetypeScale = pEntity->linetypeScale();
  if (const AcDbLine* pLine = AcDbLine::cast(pEntity)) {
    drawn.text = "LINE " + Point(pLine->startPoint().x, pLine->startPoint().y) + " " +
                 Point(pLine->endPoint().x, pLine->endPoint().y);
  } else if (const AcDbPolyline* pPolyline = AcDbPolyline::cast(pEntity)) {
    // Starts at a value no real width has, so that a polyline without a constant width does not
    // pass for one of width 0 when the call sets nothing.
    double width = -1;
    pPolyline->getConstantWidth(width);
    drawn.text = "PLINE w" + Num(width);
    for (unsigned int i = 0; i < pPolyline->numVerts(); ++i) {
      AcGePoint2d point;
      pPolyline->getPointAt(i, point);
      drawn.text += " " + Point(point.x, point.y);
      double bulge = 0;
      pPolyline->getBulgeAt(i, bulge);
      if (bulge != 0) drawn.text += "(b" + Num(bulge) + ")";
    }
    if (pPolyline->isClosed()) drawn.text += " closed";
    drawn.normal = pPolyline->normal();
  } else if (const AcDbSolid* pSolid = AcDbSolid::cast(pEntity)) {
    drawn.text = "SOLID";
    // A solid's third and fourth corners lie under its first and second instead of going round the
    // outline: a 20 x 10 cell reads 0,0 20,0 0,-10 20,-10.
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
      AcGePoint3d point;
      pSolid->getPointAt(i, point);
      drawn.text += " " + Point(point.x, point.y);
    }
  } else if (const AcDbHatch* pHatch = AcDbHatch::cast(pEntity)) {
    drawn.text = "HATCH " + U8(pHatch->patternName());
    Adesk::Int32 loopType = 0;
    AcGePoint2dArray vertices;
    AcGeDoubleArray bulges;
    for (int i = 0; i < pHatch->numLoops(); ++i) {
      // This form of getLoopAt reads loops stored as a polyline. For a loop made of separate edges
      // it fails, and the form further down takes over.
      if (pHatch->getLoopAt(i, loopType, vertices, bulges) == Acad::eOk) {
        for (int n = 0; n < vertices.length(); ++n) {
          drawn.text += " " + Point(vertices[n].x, vertices[n].y);
          if (n < bulges.length() && bulges[n] != 0) drawn.text += "(b" + Num(bulges[n]) + ")";
        }
        continue;
      }
      // Edge loops: "arc cx,cy r" and "ellipse cx,cy major minor".
      AcGeVoidPointerArray edges;
      AcGeIntArray types;
      pHatch->getLoopAt(i, loopType, edges, types);
      for (int n = 0; n < edges.length(); ++n) {
        // types runs parallel to edges and decides the cast, as the edges come as untyped
        // pointers. Edges other than circular and elliptic arcs add nothing to the text.
        if (types[n] == AcDbHatch::kCirArc) {
          const auto* pArc = static_cast<const AcGeCircArc2d*>(edges[n]);
          drawn.text += " arc " + Point(pArc->center().x, pArc->center().y) + " " + Num(pArc->radius());
        } else if (types[n] == AcDbHatch::kEllArc) {
          const auto* pArc = static_cast<const AcGeEllipArc2d*>(edges[n]);
          drawn.text += " ellipse " + Point(pArc->center().x, pArc->center().y) + " " + Num(pArc->majorRadius()) +
                        " " + Num(pArc->minorRadius());
        }
      }
    }
    drawn.normal = pHatch->normal();
    drawn.patternScale = pHatch->patternScale();
    drawn.patternAngle = pHatch->patternAngle();
  } else if (const AcDbEllipse* pEllipse = AcDbEllipse::cast(pEntity)) {
    // The major axis is a vector from the centre, not a point, and the angles are in radians, so a
    // full ellipse ends in 0..6.2832.
    drawn.text = "ELLIPSE " + Point(pEllipse->center().x, pEllipse->center().y) + " major " +
                 Point(pEllipse->majorAxis().x, pEllipse->majorAxis().y) + " ratio " + Num(pEllipse->radiusRatio()) +
                 " " + Num(pEllipse->startAngle()) + ".." + Num(pEllipse->endAngle());
    drawn.normal = pEllipse->normal();
  } else if (const AcDbCircle* pCircle = AcDbCircle::cast(pEntity)) {
    drawn.text = "CIRCLE " + Point(pCircle->center().x, pCircle->center().y) + " " + Num(pCircle->radius());
  } else if (const AcDbWipeout* pWipeout = AcDbWipeout::cast(pEntity)) {
    // Wipeouts have to be tried ahead of raster images: AcDbWipeout derives from AcDbRasterImage,
    // so the cast to the base would accept them too.
    AcGePoint3dArray vertices;
    pWipeout->getVertices(vertices);
    drawn.text = "WIPEOUT";
    for (const AcGePoint3d& p : vertices) drawn.text += " " + Point(p.x, p.y);
  } else if (const AcDbRasterImage* pImage = AcDbRasterImage::cast(pEntity)) {
    AcGePoint3d origin;
    AcGeVector3d u, v;
    pImage->getOrientation(origin, u, v);
    drawn.text = "IMAGE " + Point(origin.x, origin.y) + " u " + Point(u.x, u.y) + " v " + Point(v.x, v.y) + " px " +
                 Point(pImage->imageSize().x, pImage->imageSize().y);
  } else if (const AcDbBlockReference* pReference = AcDbBlockReference::cast(pEntity)) {
    drawn.text = "INSERT " + Point(pReference->position().x, pReference->position().y) + " scale " +
                 Point(pReference->scaleFactors().sx, pReference->scaleFactors().sy);
  } else {
    drawn.text = pEntity->isA()->name() ? U8(pEntity->isA()->name()) : "?";
  }
  return drawn;
}

// The block's entities in the order of the block.
inline std::vector<Drawn> BlockEntities(AcDbObjectId blockId) {
  // An empty result also stands for a block that could not be opened. The iterator made by
  // newIterator is owned here and deleted at the end, and each entity is closed before the next
  // step.
  std::vector<Drawn> entities;
  AcDbBlockTableRecord* pBlock = nullptr;
  if (acdbOpenObject(pBlock, blockId, AcDb::kForRead) != Acad::eOk) return entities;
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  pBlock->newIterator(pIterator);
  for (; pIterator && !pIterator->done(); pIterator->step()) {
    AcDbEntity* pEntity = nullptr;
    if (pIterator->getEntity(pEntity, AcDb::kForRead) != Acad::eOk) continue;
    entities.push_back(Describe(pEntity));
    pEntity->close();
  }
  delete pIterator;
  pBlock->close();
  return entities;
}

inline std::vector<std::string> Texts(const std::vector<Drawn>& entities) {
  std::vector<std::string> texts;
  for (const Drawn& drawn : entities) texts.push_back(drawn.text);
  return texts;
}

inline std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// The block's entities from bottom to top by its draw order table; empty without one.
inline std::vector<std::string> DrawOrder(AcDbObjectId blockId) {
  std::vector<std::string> order;
  AcDbBlockTableRecord* pBlock = nullptr;
  if (acdbOpenObject(pBlock, blockId, AcDb::kForRead) != Acad::eOk) return order;
  // Only the id is needed from the block, so it is closed before the dictionary is opened. The
  // draw order table is kept in that extension dictionary under ACAD_SORTENTS.
  const AcDbObjectId dictionaryId = pBlock->extensionDictionary();
  pBlock->close();
  AcDbDictionary* pDictionary = nullptr;
  if (dictionaryId.isNull() || acdbOpenObject(pDictionary, dictionaryId, AcDb::kForRead) != Acad::eOk) return order;
  AcDbObject* pObject = nullptr;
  const Acad::ErrorStatus es = pDictionary->getAt(_T("ACAD_SORTENTS"), pObject, AcDb::kForRead);
  pDictionary->close();
  if (es != Acad::eOk) return order;
  AcDbObjectIdArray ids;
  if (const AcDbSortentsTable* pTable = AcDbSortentsTable::cast(pObject)) pTable->getFullDrawOrder(ids);
  pObject->close();
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* pEntity = nullptr;
    if (acdbOpenObject(pEntity, id, AcDb::kForRead) != Acad::eOk) continue;
    order.push_back(Describe(pEntity).text);
    pEntity->close();
  }
  return order;
}

class GridTest : public tabletest::TableTest {
 protected:
  // The captured text is a static that outlives a test, so it is emptied first. The handler goes
  // in before LoadBorderLinetypes, so that a message from loading the linetypes is caught as well.
  void SetUp() override {
    TableTest::SetUp();
    CommandLine().clear();
    m_previousLine = gm::cad::SetCommandLineHandler(&CaptureLine);
    CGMUtiAcad::LoadBorderLinetypes();
  }
  void TearDown() override {
    gm::cad::SetCommandLineHandler(m_previousLine);
    TableTest::TearDown();
  }

  static std::string& CommandLine() {
    static std::string text;
    return text;
  }

  static AcDbObjectId NewBlock() {
    AcDbObjectId blockId;
    EXPECT_EQ(CUtiFunc::CreateAnonymousBlock(blockId), Acad::eOk);
    return blockId;
  }

  // The builder's steps for the cells and borders: layout preparation, a new block,
  // the cell passes, then the borders.
  static AcDbObjectId DrawGrid(CGridmere& table) {
    // Calls such as GetBorderColor take no table and need the setup from elsewhere. The pointer
    // leads into the table and is not reset here, so it must not be used once the table is gone.
    CurrentSetup = &table.GetSetup();
    // Has to run before the cells are drawn, as it empties the inside of merge areas. Borders are
    // added last and so come after the fills in the block.
    CGMUtiAcad::PrepareLayout(table);
    const AcDbObjectId blockId = NewBlock();
    CGMUtiAcad::DrawCells(table, blockId);
    if (table.GetSetup().ImportObj & GridmereSetup::kDrawBorders) CGMUtiAcad::DrawBorders(table, blockId);
    return blockId;
  }

  // Saves the drawing, runs the DXF checks and reads it back into the database
  // given; the id of the block in it.
  AcDbObjectId SaveAndReadBack(AcDbObjectId blockId, AcDbDatabase& read) {
    const std::string path = gmtest::ScratchFolder() + "/grid.dxf";
    const CString strPath(gm::FromUtf8(path).c_str());
    EXPECT_EQ(Db()->dxfOut(strPath), Acad::eOk) << U8(Db()->dxfErrorText());
    EXPECT_EQ(gmtest::CheckDxf(path), "");
    EXPECT_EQ(read.readDwgFile(strPath), Acad::eOk) << U8(read.dxfErrorText());
    AcDbObjectId readId;
    // Object ids belong to one database, but handles are kept in the file, so the block is found
    // again by its handle. The false asks for no new id when the handle is unknown.
    EXPECT_EQ(read.getAcDbObjectId(readId, false, blockId.handle()), Acad::eOk);
    return readId;
  }

 private:
  static void CaptureLine(const std::u16string& text) { CommandLine() += gm::ToUtf8(text); }
  gm::cad::CommandLineHandler m_previousLine = nullptr;
};

}  // namespace gridtest
