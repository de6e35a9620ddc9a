// The host's metafile import: a read metafile becomes a block of polylines,
// ellipses, hatches and texts, inserted by the WMFIN command.
#include <gm/Metafile.h>

#include <acedads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbelipse.h>
#include <dbents.h>
#include <dbhatch.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <geell2d.h>
#include <gelnsg2d.h>
#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <gm/WideFormat.h>

#include "DatabaseAccess.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

namespace gm::cad::wmf {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The low byte is red, the next green, the third blue; the top byte is ignored. 0x00FF8000 gives
// red 0, green 128, blue 255.
AcCmColor TrueColor(uint32_t colorRef) {
  AcCmColor color;
  color.setRGB(static_cast<Adesk::UInt8>(colorRef & 0xFF), static_cast<Adesk::UInt8>((colorRef >> 8) & 0xFF),
               static_cast<Adesk::UInt8>((colorRef >> 16) & 0xFF));
  return color;
}

AcGePoint2d P(const Point& p) { return AcGePoint2d(p.x, p.y); }

// The ellipse of an arc segment with its major axis along the longer radius; the
// parameters count from that axis.
struct ArcAxes {
  AcGeVector2d major, minor;
  double majorRadius, minorRadius, start, end;
};

// An ellipse entity takes a radius ratio of at most 1, so when ry is larger the axes swap: the
// major axis points along +Y and the minor along -X, which keeps the sense of rotation, and the
// parameters drop by a quarter turn. With rx 1, ry 2 and start 0 the new start is -pi/2, which is
// still the point (1, 0) from the centre.
ArcAxes AxesOf(const Segment& arc) {
  if (arc.rx >= arc.ry) return {AcGeVector2d(1, 0), AcGeVector2d(0, 1), arc.rx, arc.ry, arc.start, arc.end};
  return {AcGeVector2d(0, 1), AcGeVector2d(-1, 0), arc.ry, arc.rx, arc.start - kPi / 2, arc.end - kPi / 2};
}

// Windows hatch styles as predefined patterns (name, angle in degrees); their lines
// lie about 1/12 inch apart, as Windows draws them at 96 dots per inch.
void SetHatchPattern(AcDbHatch* pHatch, int style) {
  // The index is the style number. Styles 2 and 3 share ANSI31, whose lines rise at 45 degrees;
  // the 90 degree turn of style 2 makes them fall.
  static const struct {
    const ACHAR* name;
    double angle;
  } kPatterns[] = {{u"LINE", 0}, {u"LINE", 90}, {u"ANSI31", 90}, {u"ANSI31", 0}, {u"NET", 0}, {u"ANSI37", 0}};
  if (style < 0 || style >= static_cast<int>(std::size(kPatterns))) {
    pHatch->setPattern(AcDbHatch::kPreDefined, u"SOLID");
    return;
  }
  pHatch->setPatternAngle(kPatterns[style].angle * kPi / 180);
  pHatch->setPatternScale(2.0 / 3);
  pHatch->setPattern(AcDbHatch::kPreDefined, kPatterns[style].name);
}

std::unique_ptr<AcDbHatch> MakeFill(const Path& path) {
  auto pHatch = std::make_unique<AcDbHatch>();
  pHatch->setNormal(AcGeVector3d::kZAxis);
  pHatch->setAssociative(false);
  pHatch->setColor(TrueColor(path.fillColor));
  SetHatchPattern(pHatch.get(), path.hatchStyle);
  bool allLines = true;
  for (const Segment& segment : path.segments) allLines &= !segment.arc;
  Acad::ErrorStatus es;
  if (allLines) {
    AcGePoint2dArray vertices;
    AcGeDoubleArray bulges;
    // Only the start of each segment is stored, since the loop closes itself; this needs segments
    // that join end to end. A bulge of 0 means a straight side.
    for (const Segment& segment : path.segments) {
      vertices.append(P(segment.from));
      bulges.append(0.0);
    }
    es = pHatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, vertices, bulges);
  } else {
    std::vector<std::unique_ptr<AcGeCurve2d>> curves;
    AcGeVoidPointerArray edges;
    AcGeIntArray types;
    for (const Segment& segment : path.segments) {
      if (segment.arc) {
        const ArcAxes axes = AxesOf(segment);
        curves.push_back(std::make_unique<AcGeEllipArc2d>(P(segment.centre), axes.major, axes.minor, axes.majorRadius,
                                                          axes.minorRadius, axes.start, axes.end));
        types.append(AcDbHatch::kEllArc);
      } else {
        curves.push_back(std::make_unique<AcGeLineSeg2d>(P(segment.from), P(segment.to)));
        types.append(AcDbHatch::kLine);
      }
      // edges holds bare pointers while curves owns the objects; when curves grows, the owners
      // move but the objects do not, so earlier pointers stay valid.
      edges.append(curves.back().get());
    }
    es = pHatch->appendLoop(AcDbHatch::kExternal, edges, types);
  }
  if (es != Acad::eOk || pHatch->evaluateHatch() != Acad::eOk) return nullptr;
  return pHatch;
}

// The outline: runs of straight segments as polylines, arcs as elliptical arcs.
void MakeOutline(const Path& path, std::vector<std::unique_ptr<AcDbEntity>>& entities) {
  std::unique_ptr<AcDbPolyline> run;
  auto finishRun = [&]() {
    if (!run) return;
    if (path.penWidth > 0) run->setConstantWidth(path.penWidth);
    run->setColor(TrueColor(path.penColor));
    entities.push_back(std::move(run));
  };
  // With an arc in the path the closed flag cannot be used: it would join a run to its own first
  // vertex, not to the start of the figure.
  bool allLines = true;
  for (const Segment& segment : path.segments) allLines &= !segment.arc;
  for (const Segment& segment : path.segments) {
    if (segment.arc) {
      finishRun();
      const ArcAxes axes = AxesOf(segment);
      auto pEllipse = std::make_unique<AcDbEllipse>();
      const AcGeVector3d major(axes.major.x * axes.majorRadius, axes.major.y * axes.majorRadius, 0);
      // The negated test also stops NaN and keeps the ratio from dividing by zero. An arc that the
      // ellipse refuses is left out and the rest of the outline goes on.
      if (!(axes.majorRadius > 0) ||
          pEllipse->set(AcGePoint3d(segment.centre.x, segment.centre.y, 0), AcGeVector3d::kZAxis, major,
                        axes.minorRadius / axes.majorRadius, axes.start, axes.end) != Acad::eOk)
        continue;
      pEllipse->setColor(TrueColor(path.penColor));
      entities.push_back(std::move(pEllipse));
      continue;
    }
    // Only the first segment of a run adds its start; later ones add just their end, so A-B, B-C
    // gives the vertices A, B, C.
    if (!run) {
      run = std::make_unique<AcDbPolyline>();
      run->addVertexAt(0, P(segment.from));
    }
    // A closed figure of straight segments closes the polyline instead of repeating its start.
    if (allLines && path.closed && &segment == &path.segments.back()) {
      run->setClosed(true);
      continue;
    }
    run->addVertexAt(run->numVerts(), P(segment.to));
  }
  finishRun();
}

std::unique_ptr<AcDbText> MakeText(const Text& text) {
  if (!(text.height > 0) || text.text.empty()) return nullptr;
  auto pText = std::make_unique<AcDbText>();
  const AcGePoint3d position(text.position.x, text.position.y, 0);
  pText->setTextString(text.text.c_str());
  pText->setHeight(text.height);
  pText->setRotation(text.angle);
  pText->setPosition(position);
  static const AcDb::TextHorzMode kHorizontal[] = {AcDb::kTextLeft, AcDb::kTextCenter, AcDb::kTextRight};
  static const AcDb::TextVertMode kVertical[] = {AcDb::kTextTop, AcDb::kTextBase, AcDb::kTextBottom};
  // horizontal and vertical index these tables directly, so each must be 0, 1 or 2.
  pText->setHorizontalMode(kHorizontal[text.horizontal]);
  pText->setVerticalMode(kVertical[text.vertical]);
  // Left and baseline together are the default and use the position; other alignments are measured
  // from the alignment point, which gets the same coordinates.
  if (!pText->isDefaultAlignment()) pText->setAlignmentPoint(position);
  pText->setColor(TrueColor(text.color));
  return pText;
}

// A "WMF<n>" that the block table does not hold: the first from one past the number the
// last import took (a name taken since, by a user or a file, is passed over).
std::u16string FreeBlockName(AcDbBlockTable* pTable) {
  // A reference into the database's own data, so the count outlives this call, even when the
  // import is cancelled later. With next at 3 and WMF3 taken, the name is WMF4 and next becomes 5.
  int& next = DatabaseAccess::Impl(pTable->database()).nextMetafileBlock;
  for (;; ++next) {
    const std::u16string name = FormatWide(u"WMF%d", next);
    if (!pTable->has(name.c_str())) {
      ++next;
      return name;
    }
  }
}

bool ReadFileBytes(const std::u16string& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The record must be closed before this is called, or opening it for write fails and the block
// stays.
void EraseBlock(AcDbObjectId blockId) {
  AcDbObject* pBlock = nullptr;
  if (acdbOpenObject(pBlock, blockId, AcDb::kForWrite) != Acad::eOk) return;
  pBlock->erase();
  pBlock->close();
}

// Refuses the import with one line; the answers given with the command are dropped.
void Refuse(const std::u16string& text) {
  WriteCommandLine(u"\n" + text);
  CancelCommandInput();
}

}  // namespace

// The entities are built before the block table is opened, so an empty picture returns
// eInvalidInput with the drawing untouched; the command reports that code as a picture that draws
// nothing. blockId is of use only when eOk comes back.
Acad::ErrorStatus MakeMetafileBlock(AcDbDatabase* pDb, const Picture& picture, AcDbObjectId& blockId) {
  if (!pDb) return Acad::eNoDatabase;
  std::vector<std::unique_ptr<AcDbEntity>> entities;
  // The fill goes in before the outline, so the outline is drawn over it.
  for (const Path& path : picture.paths) {
    if (path.filled)
      if (std::unique_ptr<AcDbHatch> pFill = MakeFill(path)) entities.push_back(std::move(pFill));
    if (path.stroked) MakeOutline(path, entities);
  }
  for (const Text& text : picture.texts)
    if (std::unique_ptr<AcDbText> pText = MakeText(text)) entities.push_back(std::move(pText));
  if (entities.empty()) return Acad::eInvalidInput;

  AcDbBlockTable* pTable = nullptr;
  Acad::ErrorStatus es = pDb->getBlockTable(pTable, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  auto* pBlock = new AcDbBlockTableRecord;
  es = pBlock->setName(FreeBlockName(pTable).c_str());
  if (es == Acad::eOk) es = pTable->add(blockId, pBlock);
  pTable->close();
  if (es != Acad::eOk) {
    // The database does not own the record yet, so it is deleted here; once added it may only be
    // closed or erased.
    delete pBlock;
    return es;
  }
  // Ownership passes to the block only on a successful append. After a failure that entity and
  // those behind it are freed with the vector, and those before it go with the erased block.
  for (std::unique_ptr<AcDbEntity>& pEntity : entities) {
    es = pBlock->appendAcDbEntity(pEntity.get());
    if (es != Acad::eOk) break;
    pEntity.release()->close();
  }
  pBlock->close();
  if (es != Acad::eOk) EraseBlock(blockId);
  return es;
}

void MetafileImportCommand() {
  ACHAR answer[1024];
  if (acedGetString(1, u"\nMetafile to import: ", answer) != RTNORM || !*answer) return CancelCommandInput();
  const std::u16string path = answer;
  std::vector<unsigned char> bytes;
  if (!ReadFileBytes(path, bytes)) return Refuse(u"Cannot open the metafile " + path + u".");
  Picture picture;
  std::string error;
  if (!ReadMetafile(bytes.data(), bytes.size(), picture, error))
    return Refuse(u"Cannot import " + path + u": " + FromUtf8(error) + u".");
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectId blockId;
  const Acad::ErrorStatus es = MakeMetafileBlock(pDb, picture, blockId);
  if (es != Acad::eOk)
    return Refuse(u"Cannot import " + path + u": " +
                  (es == Acad::eInvalidInput ? u"it draws nothing" : std::u16string(acadErrorStatusText(es))) + u".");

  ads_point point;
  double sx = 1, sy = 1, rotation = 0;
  // Each question is asked only while rc is RTNORM. Enter gives RTNONE, which the scales and the
  // angle turn into their default but the point does not, so Enter there ends the import.
  int rc = acedGetPoint(nullptr, u"\nSpecify insertion point: ", point);
  if (rc == RTNORM) {
    rc = acedGetReal(u"\nX scale factor <1>: ", &sx);
    if (rc == RTNONE) sx = 1, rc = RTNORM;
  }
  if (rc == RTNORM) {
    sy = sx;
    rc = acedGetReal(u"\nY scale factor (default=X): ", &sy);
    if (rc == RTNONE) sy = sx, rc = RTNORM;
  }
  if (rc == RTNORM) {
    rc = acedGetAngle(point, u"\nRotation angle <0>: ", &rotation);
    if (rc == RTNONE) rotation = 0, rc = RTNORM;
  }
  // The block is already in the drawing by now, so leaving without a reference has to erase it.
  if (rc != RTNORM || sx == 0 || sy == 0) {
    // Nothing of a cancelled import stays in the drawing.
    EraseBlock(blockId);
    if (rc == RTNORM) WriteCommandLine(u"\nA scale factor of 0 is not allowed.");
    return CancelCommandInput();
  }
  auto* pReference = new AcDbBlockReference(AcGePoint3d(point[0], point[1], point[2]), blockId);
  pReference->setScaleFactors(AcGeScale3d(sx, sy, 1));
  pReference->setRotation(rotation);
  AcDbBlockTableRecord* pSpace = nullptr;
  Acad::ErrorStatus appended = acdbOpenObject(pSpace, pDb->currentSpaceId(), AcDb::kForWrite);
  if (appended == Acad::eOk) {
    appended = pSpace->appendAcDbEntity(pReference);
    pSpace->close();
  }
  // This covers a space that could not be opened as well as a failed append; in both cases the
  // reference has no other owner and is deleted here.
  if (appended != Acad::eOk) {
    delete pReference;
    EraseBlock(blockId);
    return Refuse(u"Cannot insert the metafile: " + std::u16string(acadErrorStatusText(appended)) + u".");
  }
  pReference->close();
}

}  // namespace gm::cad::wmf
