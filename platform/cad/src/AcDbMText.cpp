/*
 * Stores formatted multiline text and derives its size, extents, exploded pieces and DXF form from
 * it. Measurements go through layOut, which reuses the last layout while its inputs are unchanged,
 * so the setters need not reset anything. The layout lives in the text's own plane: the location
 * is the origin, the direction is the x axis, and the normal crossed with the direction is the y
 * axis. That only holds while both vectors are of unit length and perpendicular. The rotation
 * angle is not stored but computed from them.
 */
#include <acutads.h>
#include <dbents.h>
#include <dbfiler.h>
#include <dbmtext.h>
#include <dbsymtb.h>
#include <gm/Utf.h>

#include <cstdio>

#include "DatabaseAccess.h"
#include "Geometry.h"
#include "MTextCodes.h"
#include "MTextLayout.h"
#include "RxDefine.h"
#include "Setters.h"
#include "SymbolTableAccess.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE(AcDbMText, AcDbEntity, u"MTEXT")

namespace {
// Contents are written in pieces of this many characters (groups 3, then the rest in 1).
constexpr size_t kChunk = 250;
// The host's text height until a database gives one.
constexpr double kDefaultTextHeight = 0.2;

// A text for a single-line text: "%" doubled where it would start a control code, the
// underline and overline switched on with their codes.
std::u16string SingleLineText(const gm::cad::MTextPiece& piece) {
  std::u16string out;
  if (piece.underline) out += u"%%u";
  if (piece.overline) out += u"%%o";
  // A lone percent sign, as in 5%, stays as it is. Once a piece contains a pair, each percent sign
  // in it is written as three, so a%%b becomes a%%%%%%b.
  const bool percents = piece.text.find(u"%%") != std::u16string::npos;
  for (char16_t c : piece.text) {
    if (c == u'%' && percents) out += u"%%%";
    else out += c;
  }
  return out;
}
}  // namespace

// One finished layout with the inputs it was made from. Callers hold it through a shared pointer,
// so it stays alive for them even when a later call replaces the member.
struct AcDbMText::LayoutCache {
  std::u16string contents;
  gm::cad::MTextInput input;  // its contents view points into the copy above
  gm::cad::MTextLayout layout;
};

gm::cad::MTextInput gm::cad::MTextInputOf(const AcDbMText& text) {
  MTextInput in;
  in.contents = text.contentsConst();
  in.font = FontOfStyle(text.textStyle());
  // A text without a height yet is laid out at the default, so it can be measured before it joins
  // a database.
  in.height = text.textHeight() > 0 ? text.textHeight() : kDefaultTextHeight;
  in.width = text.width();
  in.spacingFactor = text.lineSpacingFactor();
  in.exactSpacing = text.lineSpacingStyle() == AcDb::kExactly;
  in.attachment = text.attachment();
  in.topToBottom = text.flowDirection() == AcDbMText::kTtoB;
  return in;
}

AcDbMText::AcDbMText() = default;

std::shared_ptr<const AcDbMText::LayoutCache> AcDbMText::layOut() const {
  const gm::cad::MTextInput in = gm::cad::MTextInputOf(*this);
  const std::shared_ptr<const LayoutCache>& pLast = m_pLayout;
  // Each input that affects the layout has to be compared here. A field added to the input but not
  // to this test would let an outdated layout be returned. The contents are compared with the
  // cache's own copy.
  if (pLast && pLast->contents == m_contents && pLast->input.font.family == in.font.family &&
      pLast->input.font.bold == in.font.bold && pLast->input.font.italic == in.font.italic &&
      pLast->input.font.widthFactor == in.font.widthFactor && pLast->input.height == in.height &&
      pLast->input.width == in.width && pLast->input.spacingFactor == in.spacingFactor &&
      pLast->input.exactSpacing == in.exactSpacing && pLast->input.attachment == in.attachment &&
      pLast->input.topToBottom == in.topToBottom)
    return pLast;
  auto pCache = std::make_shared<LayoutCache>();
  pCache->contents = m_contents;
  pCache->input = in;
  // The input copied above still views the string it was built from, which may change later. It is
  // pointed at the cache's copy before the layout is made.
  pCache->input.contents = pCache->contents;
  pCache->layout = gm::cad::LayOutMText(pCache->input);
  m_pLayout = pCache;
  return pCache;
}

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& point) {
  GM_REQUIRE_WRITE();
  m_location = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal) {
  GM_REQUIRE_WRITE();
  // The result goes to a local first, so a refused normal leaves the text unchanged.
  AcGeVector3d unit;
  const Acad::ErrorStatus es = gm::cad::CheckNormal(normal, unit);
  if (es != Acad::eOk) return es;
  // Keep the direction in the new plane at the same angle.
  const double angle = rotation();
  // The angle had to be taken before this line, because rotation() measures against the current
  // normal.
  m_normal = unit;
  m_direction = gm::cad::DirectionInPlane(angle, m_normal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& direction) {
  GM_REQUIRE_WRITE();
  // Only its part in the text's plane counts.
  const AcGeVector3d inPlane = direction - m_normal * direction.dotProduct(m_normal);
  // A direction along the normal has no part in the plane and is refused. With normal (0,0,1), the
  // direction (3,0,4) is reduced to (3,0,0) and stored as (1,0,0).
  if (inPlane.isZeroLength()) return Acad::eInvalidInput;
  m_direction = inPlane.normal();
  return Acad::eOk;
}

double AcDbMText::rotation() const { return gm::cad::AngleInPlane(m_direction, m_normal); }

Acad::ErrorStatus AcDbMText::setRotation(double angle) {
  GM_REQUIRE_WRITE();
  m_direction = gm::cad::DirectionInPlane(angle, m_normal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setWidth(double width) {
  GM_REQUIRE_WRITE();
  // Zero is accepted here, unlike for the text height, and the negated test also refuses NaN.
  if (!(width >= 0)) return Acad::eInvalidInput;
  m_width = width;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setHeight(double height) {
  GM_REQUIRE_WRITE();
  if (!(height >= 0)) return Acad::eInvalidInput;
  m_definedHeight = height;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setTextHeight(double height) {
  GM_REQUIRE_WRITE();
  if (!(height > 0)) return Acad::eInvalidInput;
  m_textHeight = height;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint attachment) {
  GM_REQUIRE_WRITE();
  if (attachment < kTopLeft || attachment > kBottomRight) return Acad::eInvalidInput;
  m_attachment = attachment;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection direction) {
  GM_REQUIRE_WRITE();
  if (direction < kLtoR || direction > kByStyle) return Acad::eInvalidInput;
  m_flowDirection = direction;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId styleId) {
  GM_REQUIRE_WRITE();
  // The id has to lead to a text style record; an object of another class fails the cast and is
  // refused.
  if (!AcDbTextStyleTableRecord::cast(DatabaseAccess::Object(styleId))) return Acad::eInvalidInput;
  m_styleId = styleId;
  return Acad::eOk;
}

// The caller gets its own copy and has to release it with acutDelString.
ACHAR* AcDbMText::contents() const { return acutNewString(m_contents.c_str()); }

Acad::ErrorStatus AcDbMText::setContents(const ACHAR* text) {
  GM_REQUIRE_WRITE();
  m_contents = text ? text : u"";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double factor) {
  GM_REQUIRE_WRITE();
  if (!(factor >= 0.25 && factor <= 4.0)) return Acad::eInvalidInput;
  m_lineSpacingFactor = factor;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setLineSpacingStyle(AcDb::LineSpacingStyle style) {
  GM_REQUIRE_WRITE();
  if (style != AcDb::kAtLeast && style != AcDb::kExactly) return Acad::eInvalidInput;
  m_lineSpacingStyle = style;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::subAddedToDatabase(AcDbDatabase* pDb) {
  AcDbEntity::subAddedToDatabase(pDb);
  // An object id belongs to one database, so a style from another one is replaced by this
  // database's current style, just like a missing one. A height set beforehand is kept; only a
  // height of zero or less takes the database's text size.
  if (m_styleId.isNull() || m_styleId.database() != pDb) m_styleId = pDb->textstyle();
  if (m_textHeight <= 0) m_textHeight = pDb->textsize();
  return Acad::eOk;
}

void AcDbMText::getHardReferenceIds(AcDbObjectIdArray& ids) const {
  AcDbEntity::getHardReferenceIds(ids);
  if (!m_styleId.isNull()) ids.append(m_styleId);
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  const gm::cad::PlaneMapping m = gm::cad::MapPlane(xform, m_normal);
  // This test comes before the first change, so a refused matrix leaves the text as it was. One
  // height and one width cannot describe text that is stretched unevenly.
  if (!m.uniform) return Acad::eCannotScaleNonUniformly;
  m_location.transformBy(xform);
  // The matrix may scale the direction, so it is brought back to unit length and the sizes take
  // the scale separately. With a factor of 2, a height of 0.2 becomes 0.4.
  m_direction = (xform * m_direction).normal();
  m_normal = m.normal;
  m_textHeight *= m.scale;
  m_width *= m.scale;
  m_definedHeight *= m.scale;
  return Acad::eOk;
}

double AcDbMText::actualWidth() const { return layOut()->layout.actualWidth; }

double AcDbMText::actualHeight() const { return layOut()->layout.actualHeight; }

Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const {
  const std::shared_ptr<const LayoutCache> pLayout = layOut();
  const gm::cad::MTextLayout& layout = pLayout->layout;
  // A layout with nothing in it has no box, which is reported as a status and leaves the caller's
  // extents untouched.
  if (layout.empty) return Acad::eInvalidExtents;
  const AcGeVector3d xAxis = m_direction, yAxis = m_normal.crossProduct(m_direction);
  extents = AcDbExtents();
  // All four corners are needed once the text is rotated: a box of 2 by 1 turned by 45 degrees
  // spans about 2.12 in both directions, which one diagonal alone would not show.
  for (double x : {layout.minX, layout.maxX})
    for (double y : {layout.minY, layout.maxY}) extents.addPoint(m_location + xAxis * x + yAxis * y);
  return Acad::eOk;
}

// Turns each visible piece of the layout into a single-line text placed at the piece's baseline.
// The new entities are not added to a database; they pass to the caller through the array.
Acad::ErrorStatus AcDbMText::explode(AcDbVoidPtrArray& entitySet) const {
  const std::shared_ptr<const LayoutCache> pLayout = layOut();
  const gm::cad::MTextLayout& layout = pLayout->layout;
  const AcGeVector3d xAxis = m_direction, yAxis = m_normal.crossProduct(m_direction);
  const double angle = rotation();
  for (const gm::cad::MTextPiece& piece : layout.pieces) {
    // Spaces alone draw nothing.
    if (piece.text.find_first_not_of(u" \t") == std::u16string::npos) continue;
    const std::u16string text = SingleLineText(piece);
    auto* pText = new AcDbText(m_location + xAxis * piece.x + yAxis * piece.baseline, text.c_str(), m_styleId,
                               piece.height, angle);
    // The general properties are copied first so that a color from the formatting codes can
    // override the copied one below. A negative index and a negative true color mean that the
    // piece has no color of its own.
    pText->setPropertiesFrom(this);
    pText->setNormal(m_normal);
    if (piece.font.widthFactor != 1.0) pText->setWidthFactor(piece.font.widthFactor);
    if (piece.colorIndex >= 0) {
      pText->setColorIndex(static_cast<Adesk::UInt16>(piece.colorIndex));
    } else if (piece.trueColor >= 0) {
      AcCmColor color;
      // The true color is packed with red highest: 0xFF8000 gives red 255, green 128 and blue 0.
      color.setRGB(static_cast<Adesk::UInt8>(piece.trueColor >> 16), static_cast<Adesk::UInt8>(piece.trueColor >> 8),
                   static_cast<Adesk::UInt8>(piece.trueColor));
      pText->setColor(color);
    }
    entitySet.append(pText);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbMText");
  f->writePoint(10, m_location);
  f->writeDouble(40, m_textHeight);
  f->writeDouble(41, m_width);
  f->writeDouble(46, m_definedHeight);
  f->writeInt(71, m_attachment);
  f->writeInt(72, m_flowDirection);
  if (f->keepsText()) {
    // Codes that cannot be read are written escaped, and pieces never cut a code.
    const std::u16string contents = gm::cad::mtext::ForFile(m_contents);
    const std::vector<std::u16string_view> pieces = gm::cad::mtext::SplitForFile(contents, kChunk);
    // Every piece but the last goes into a group 3, and the last into group 1. With no code near a
    // cut, 600 characters give 250, 250 and 100. The split has to return at least one piece, even
    // for empty contents.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) f->writeString(3, pieces[i]);
    f->writeString(1, pieces.back());
    const std::u16string style = gm::cad::RecordName(m_styleId);
    f->writeString(7, style.empty() ? u"Standard" : style);
  }
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector(210, m_normal);
  f->writeVector(11, m_direction);
  f->writeInt(73, m_lineSpacingStyle);
  f->writeDouble(44, m_lineSpacingFactor);
  return f->status();
}

Acad::ErrorStatus AcDbMText::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbMText")) return f->status();
  AcDbDxfItem item;
  std::u16string pieces, last;
  bool haveDirection = false;
  double rotationAngle = 0.0;
  int value = 0;
  // The style group may be missing from the file, so the standard style holds until a group 7
  // names another.
  m_styleId = DatabaseAccess::Impl(f->database()).standardStyle;
  while (f->nextField(item)) {
    switch (item.code) {
      case 10: f->readPoint(item, m_location); break;
      case 40: f->readDouble(item, m_textHeight); break;
      case 41: f->readDouble(item, m_width); break;
      case 46: f->readDouble(item, m_definedHeight); break;
      case 71:
        if (f->readInt16(item, value) && (value < kTopLeft || value > kBottomRight))
          f->fail(item, "attachment point out of range 1..9");
        m_attachment = static_cast<AttachmentPoint>(value);
        break;
      case 72:
        if (f->readInt16(item, value) && (value < kLtoR || value > kByStyle)) f->fail(item, "flow direction out of range");
        m_flowDirection = static_cast<FlowDirection>(value);
        break;
      case 3: {
        std::u16string piece;
        if (f->readString(item, piece)) pieces += piece;
        break;
      }
      case 1: f->readString(item, last); break;
      case 7: {
        std::u16string name;
        if (!f->readString(item, name)) break;
        m_styleId = gm::cad::FindRecord(f->database(), DatabaseAccess::Impl(f->database()).textStyleTable, name);
        // An unknown style is first added under its name; the read fails only if that yields no id
        // either.
        if (m_styleId.isNull()) m_styleId = gm::cad::AddMissingTextStyle(f->database(), name);
        if (m_styleId.isNull()) f->fail(item, "text style \"" + gm::ToUtf8(name) + "\" is not in the STYLE table");
        break;
      }
      case 210:
        if (f->readVector(item, m_normal) && gm::cad::CheckNormal(m_normal, m_normal) != Acad::eOk)
          f->fail(item, "a zero normal");
        break;
      case 11:
        if (f->readVector(item, m_direction)) haveDirection = true;
        break;
      case 50: f->readAngle(item, rotationAngle); break;
      case 73:
        if (!f->readInt16(item, value)) break;
        if (value != AcDb::kAtLeast && value != AcDb::kExactly) {
          // Other programs write 0; every reader takes what is not "exactly" as "at least".
          f->noteRepair(item, "MTEXT line spacing style " + std::to_string(value) + " was read as 1 (at least)");
          value = AcDb::kAtLeast;
        }
        m_lineSpacingStyle = static_cast<AcDb::LineSpacingStyle>(value);
        break;
      case 44: f->readDouble(item, m_lineSpacingFactor); break;
      default: f->keep(item); break;
    }
  }
  // The last piece was held apart until now, so the contents come out in order even if group 1
  // stood before a group 3.
  m_contents = pieces + last;
  // A usable direction vector wins over the rotation angle, whichever came first in the file. The
  // angle is converted only here because it depends on the normal, which may be read after it.
  // With neither present, the angle is 0.
  if (haveDirection && !m_direction.isZeroLength()) m_direction.normalize();
  else m_direction = gm::cad::DirectionInPlane(rotationAngle, m_normal);
  return f->status();
}
