// Border drawing: the collected border lines and the diagonals as lines or
// constant-width polylines, and the linetypes of the dashed styles.
#include "GMUtiAcad.h"
#include "GMUtiAcadError.h"
#include "GridmereSetup.h"
#include "WidthPolylineJoin.h"

#include <aced.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbpl.h>
#include <dbsymtb.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kWhite = 0xFFFFFF;

// Polylines unless BorderObjOpt asks for lines; diagonals and borders agree on it.
bool IsLineMode() { return GridmereSetup::Active().BorderObjOpt != 0; }

// What both strokes of a border line get.
struct BorderStyle {
  AcCmColor color;
  double width = 0;
  AcDb::LineWeight lineWeight = AcDb::kLnWtByLayer;
  AcDbObjectId linetypeId;  // null: a linetype the drawing lacks, which is not set
};

// A record of the working database's symbol table by name; null when it has none.
template <typename Table>
AcDbObjectId FindRecord(Acad::ErrorStatus (AcDbDatabase::*getTable)(Table*&, AcDb::OpenMode), LPCTSTR pszName) {
  AcDbObjectId id;
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  Table* pTable = nullptr;
  if (!pDb || *pszName == 0 || (pDb->*getTable)(pTable, AcDb::kForRead) != Acad::eOk) return id;
  if (pTable->getAt(pszName, id) != Acad::eOk) id.setNull();
  pTable->close();
  return id;
}

// The layer and the linetypes of the border lines, each looked up once per table.
class BorderRecords {
 public:
  BorderRecords() {
    const CString& strLayer = GridmereSetup::Active().BorderLayer;
    if (!strLayer.IsEmpty()) m_layerId = FindRecord(&AcDbDatabase::getLayerTable, strLayer);
  }

  AcDbObjectId Linetype(const CLinetypeName& linetype) {
    const CString* pName = &linetype.GetName();
    for (const auto& [pKnown, id] : m_linetypes)
      if (pKnown == pName) return id;
    const AcDbObjectId id = FindRecord(&AcDbDatabase::getLinetypeTable, *pName);
    m_linetypes.emplace_back(pName, id);
    return id;
  }

  // Setting a property may fail (a linetype or layer the drawing lacks); the entity
  // is drawn all the same.
  void Apply(AcDbEntity* pEntity, const BorderStyle& style) const {
    pEntity->setColor(style.color);
    if (!m_layerId.isNull()) pEntity->setLayer(m_layerId);
    if (!style.linetypeId.isNull()) pEntity->setLinetype(style.linetypeId);
    pEntity->setLinetypeScale(GridmereSetup::Active().LinetypeScale);
  }

 private:
  AcDbObjectId m_layerId;
  std::vector<std::pair<const CString*, AcDbObjectId>> m_linetypes;
};

BorderStyle StyleOf(const CGridLine& line, BorderRecords& records) {
  const GridmereSetup& setup = GridmereSetup::Active();
  BorderStyle style;
  style.width = line.Width;
  style.color = CGMUtiAcad::GetBorderColor(line.Color, style.width);
  style.linetypeId = records.Linetype(line.Linetype);
  // Lines show medium and thick borders by lineweight; a line without width is thin
  // even when a medium width of 0 is set.
  if (CUtiFunc::IsGreater(style.width, 1e-6)) {
    if (CUtiFunc::IsEqual(style.width, setup.MediumLineWidth))
      style.lineWeight = AcDb::kLnWt030;
    else if (CUtiFunc::IsEqual(style.width, setup.ThickLineWidth))
      style.lineWeight = AcDb::kLnWt050;
  }
  return style;
}

void SetBorderLayer(AcDbEntity* pEntity) {
  const CString& strLayer = GridmereSetup::Active().BorderLayer;
  if (!strLayer.IsEmpty()) pEntity->setLayer(strLayer);
}

AcDbObjectId AppendToBlock(AcDbEntity* pEntity, AcDbObjectId blockId) {
  const AcDbObjectId id = CUtiFunc::AppendEntityById(pEntity, blockId);
  if (id.isNull()) delete pEntity;
  return id;
}

void AddLine(const AcGePoint3d& start, const AcGePoint3d& end, const BorderStyle& style,
             const BorderRecords& records, AcDbObjectId blockId) {
  auto* pLine = new AcDbLine(start, end);
  records.Apply(pLine, style);
  if (style.lineWeight != AcDb::kLnWtByLayer) pLine->setLineWeight(style.lineWeight);
  AppendToBlock(pLine, blockId);
}

AcDbPolyline* NewTwoPointPolyline(const AcGePoint3d& start, const AcGePoint3d& end) {
  auto* pPolyline = new AcDbPolyline(2);
  pPolyline->addVertexAt(0, AcGePoint2d(start.x, start.y), 0, -1, -1);
  pPolyline->addVertexAt(1, AcGePoint2d(end.x, end.y), 0, -1, -1);
  return pPolyline;
}

bool JoinsOthers(const BorderStyle& style) { return CUtiFunc::IsGreater(style.width, 1e-6); }

// The polyline from start to end, with the vertices that joining put before and after.
AcDbObjectId AddPolyline(const AcGePoint3d& start, const AcGePoint3d& end, const BorderStyle& style,
                         const widthjoin::Polyline* pJoined, const BorderRecords& records, AcDbObjectId blockId) {
  AcDbPolyline* pPolyline = NewTwoPointPolyline(start, end);
  if (pJoined) {
    for (const AcGePoint2d& point : pJoined->front) pPolyline->addVertexAt(0, point, 0, -1, -1);
    for (const AcGePoint2d& point : pJoined->back) pPolyline->addVertexAt(pPolyline->numVerts(), point, 0, -1, -1);
    if (pJoined->bClosed) pPolyline->setClosed(true);
  }
  pPolyline->setConstantWidth(style.width);
  records.Apply(pPolyline, style);
  return AppendToBlock(pPolyline, blockId);
}

// The border polylines of a table. With two width polylines or more, touching ones
// are joined before any is drawn, so each is drawn once with all its vertices; they
// are drawn after the others, at the top of the draw order, where the draw order
// table puts them. With one or none everything is drawn in the order of the lines.
class BorderPolylines {
 public:
  BorderPolylines(AcDbObjectId blockId, const BorderRecords& records, size_t nWidthLines)
      : m_blockId(blockId), m_records(records), m_bJoin(nWidthLines > 1) {
    if (m_bJoin) {
      m_widthLines.reserve(nWidthLines);
      m_joins.reserve(nWidthLines);
    }
  }

  void Add(const CGridLine& line, const BorderStyle& style) {
    if (m_bJoin && JoinsOthers(style)) {
      m_widthLines.push_back({line.Start, line.End, style});
      m_joins.push_back(JoinEntry(line, style));
    } else {
      AddPolyline(line.Start, line.End, style, nullptr, m_records, m_blockId);
    }
    if (line.IsDouble()) AddPolyline(line.SecondStart, line.SecondEnd, style, nullptr, m_records, m_blockId);
  }

  void DrawJoined() {
    if (!m_bJoin) return;
    AcDbObjectIdArray joinedIds;
    for (int i : widthjoin::Join(m_joins)) {
      const WidthLine& line = m_widthLines[static_cast<size_t>(i)];
      const AcDbObjectId id =
          AddPolyline(line.start, line.end, line.style, &m_joins[static_cast<size_t>(i)], m_records, m_blockId);
      if (!id.isNull()) joinedIds.append(id);
    }
    widthjoin::MoveToTop(m_blockId, joinedIds);
  }

 private:
  struct WidthLine {
    AcGePoint3d start;
    AcGePoint3d end;
    BorderStyle style;
  };

  widthjoin::Polyline JoinEntry(const CGridLine& line, const BorderStyle& style) {
    widthjoin::Polyline entry;
    entry.first.set(line.Start.x, line.Start.y);
    entry.last.set(line.End.x, line.End.y);
    entry.width = style.width;
    // All border polylines share the layer, so colour and linetype make the look.
    const auto look = std::make_pair(style.color, style.linetypeId);
    const auto it = std::find(m_looks.begin(), m_looks.end(), look);
    entry.look = static_cast<int>(it - m_looks.begin());
    if (it == m_looks.end()) m_looks.push_back(look);
    entry.bHasEnds = entry.bJoinable = true;
    return entry;
  }

  AcDbObjectId m_blockId;
  const BorderRecords& m_records;
  bool m_bJoin;
  std::vector<WidthLine> m_widthLines;
  std::vector<widthjoin::Polyline> m_joins;
  std::vector<std::pair<AcCmColor, AcDbObjectId>> m_looks;
};

// How far a diagonal's end is pulled into the cell from a crossing border, so that
// the end of a width polyline does not reach over it. A border that is not drawn
// pulls nothing.
double DiagonalPull(const CGridBorder& border) {
  const GridmereSetup& setup = GridmereSetup::Active();
  switch (CGMUtiAcad::GetBorderKind(border)) {
    case CGMUtiAcad::kBorderDouble: return setup.DoubleLineGap / 2;
    case CGMUtiAcad::kBorderSingle: return setup.LineClrOpt != 2 ? border.GetWidth() / 2 : 0;
    default: return 0;
  }
}

// The diagonal of the cell at (j, k) from start to end (both given at the corners),
// pulled in along x by the borders xStart/xEnd and along y by yStart/yEnd in
// polyline mode. The start meets the first cell's borders and the end the last
// cell's, so that in a merge area both ends stop at the area's outline.
bool DrawDiagonal(const CGridmere& table, int j, int k, int nDiagonal, AcGePoint3d start, AcGePoint3d end,
                  int xStart, int yStart, int xEnd, int yEnd, AcDbObjectId blockId) {
  const CGridBorders& first = table.GetRows()[j].GetAt(k).GetBorders();
  const CGridBorders& last = CGMUtiAcad::MergeAreaLastCell(table, j, k).GetBorders();
  const CGridBorder& diagonal = first[nDiagonal];
  if (diagonal.GetLinetype().IsEmpty()) return false;
  // The borders at each end: left and top are the first cell's, right and bottom the last's.
  auto across = [&first, &last](int nBorder) -> const CGridBorder& {
    return nBorder == CGridBorders::kRight || nBorder == CGridBorders::kBottom ? last[nBorder] : first[nBorder];
  };
  if (!IsLineMode()) {
    const double dx = end.x > start.x ? 1 : -1;
    const double dy = end.y > start.y ? 1 : -1;
    start.x += dx * DiagonalPull(across(xStart));
    start.y += dy * DiagonalPull(across(yStart));
    end.x -= dx * DiagonalPull(across(xEnd));
    end.y -= dy * DiagonalPull(across(yEnd));
  }
  AcDbPolyline* pPolyline = NewTwoPointPolyline(start, end);
  double dWidth = diagonal.GetWidth();
  CGMUtiAcad::ApplyBorderColor(pPolyline, diagonal.GetColor(), dWidth);
  pPolyline->setConstantWidth(dWidth);
  SetBorderLayer(pPolyline);
  return !AppendToBlock(pPolyline, blockId).isNull();
}

}  // namespace

bool CGMUtiAcad::DrawBorders(CGridmere& table, AcDbObjectId blockId) {
  if (!(GridmereSetup::Active().ImportObj & GridmereSetup::kDrawBorders)) return true;
  CGridLineCollections collections;
  CollectBorders(table, collections);

  const bool bDrawWhite = (GridmereSetup::Active().ImportObj & GridmereSetup::kDrawWhiteBorders) != 0;
  const bool bLineMode = IsLineMode();
  const int nCollections = static_cast<int>(collections.GetSize());
  BorderRecords records;
  // The lines that are drawn, with their style.
  const auto forEachDrawn = [&](auto&& draw, auto&& collectionDone) {
    for (int i = 0; i < nCollections; ++i) {
      const CGridLineCollection& lines = *collections.GetAt(i);
      for (INT_PTR n = 0; n < lines.GetSize(); ++n) {
        const CGridLine& line = lines[n];
        if (line.Start == line.End || ((line.Color & kWhite) == kWhite && !bDrawWhite)) continue;
        draw(line, StyleOf(line, records));
      }
      collectionDone(i);
    }
  };
  // Whether width polylines are joined is known before the first is drawn.
  size_t nWidthLines = 0;
  if (!bLineMode)
    forEachDrawn([&](const CGridLine&, const BorderStyle& style) { nWidthLines += JoinsOthers(style) ? 1 : 0; },
                 [](int) {});

  BorderPolylines polylines(blockId, records, nWidthLines);
  if (nCollections > 0) {
    acedSetStatusBarProgressMeter(_T("Drawing the borders:"), 0, nCollections);
    forEachDrawn(
        [&](const CGridLine& line, const BorderStyle& style) {
          if (!bLineMode) {
            polylines.Add(line, style);
            return;
          }
          AddLine(line.Start, line.End, style, records, blockId);
          if (line.IsDouble()) AddLine(line.SecondStart, line.SecondEnd, style, records, blockId);
        },
        [&](int i) {
          // A drawn grid line's lines are freed at once: the entities drawn next take
          // their memory instead of fresh pages.
          collections.GetAt(i)->RemoveAll();
          collections.GetAt(i)->FreeExtra();
          acedSetStatusBarProgressMeterPos(i);
        });
    acedRestoreStatusBar();
  }
  polylines.DrawJoined();
  return true;
}

bool CGMUtiAcad::DrawDiagonalDown(const CGridmere& table, int j, int k, AcDbObjectId blockId) {
  const CGridCell& cell = table.GetRows()[j].GetAt(k);
  const double x = cell.GetLeft(), y = -cell.GetTop();
  return DrawDiagonal(table, j, k, CGridBorders::kDiagonalDown, AcGePoint3d(x, y, 0),
                      AcGePoint3d(x + cell.GetMergeWidth(), y - cell.GetMergeHeight(), 0), CGridBorders::kLeft,
                      CGridBorders::kTop, CGridBorders::kRight, CGridBorders::kBottom, blockId);
}

bool CGMUtiAcad::DrawDiagonalUp(const CGridmere& table, int j, int k, AcDbObjectId blockId) {
  const CGridCell& cell = table.GetRows()[j].GetAt(k);
  const double x = cell.GetLeft(), y = -cell.GetTop();
  return DrawDiagonal(table, j, k, CGridBorders::kDiagonalUp, AcGePoint3d(x, y - cell.GetMergeHeight(), 0),
                      AcGePoint3d(x + cell.GetMergeWidth(), y, 0), CGridBorders::kLeft, CGridBorders::kBottom,
                      CGridBorders::kRight, CGridBorders::kTop, blockId);
}

void CGMUtiAcad::LoadBorderLinetypes() {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  if (!pDb) {
    GMUTIACAD_ARX_ERROR(Acad::eNoDatabase);
    return;
  }
  for (LPCTSTR pszLinetype : {_T("DASHED"), _T("DASHDOT"), _T("DIVIDE"), _T("DOT")}) {
    const Acad::ErrorStatus es = pDb->loadLineTypeFile(pszLinetype, _T("default.lin"));
    if (es != Acad::eOk && es != Acad::eDuplicateRecordName) GMUTIACAD_ARX_ERROR(es);
  }
}
