/*
 * Keeps a multileader as a flat list of its DXF groups in file order and works on that list
 * directly. References carry an object id, other groups their raw text. The meaning of a code
 * depends on its nesting, so the methods count opening and closing groups as they walk: depth 0 is
 * the entity itself, depth 1 is directly inside a section. Output replays the list, so the order
 * of the groups must be preserved.
 */
#include <dbfiler.h>
#include <dbmleader.h>
#include <dbsymtb.h>

#include "DatabaseAccess.h"
#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbMLeader, AcDbEntity, u"MULTILEADER")

namespace {

bool IsReference(int code) { return code >= 330 && code <= 369; }

// The brackets of the entity's nested sections: the content context (300/301), a
// leader (302/303) and a leader line (304/305).
int DepthChange(int code, const std::string& text) {
  // The code alone does not open a section: a 304 whose text does not end in a brace is plain
  // content and leaves the depth as it is.
  if ((code == 300 || code == 302 || code == 304) && !text.empty() && text.back() == '{') return 1;
  if ((code == 301 || code == 303 || code == 305) && text == "}") return -1;
  return 0;
}

}  // namespace

AcDbMLeader::AcDbMLeader() = default;

int AcDbMLeader::blockContentIndex() const {
  int depth = 0;
  for (size_t i = 0; i < m_groups.size(); ++i) {
    depth += DepthChange(m_groups[i].code, m_groups[i].text);
    if (depth == 0 && m_groups[i].code == 344) return static_cast<int>(i);
  }
  return -1;
}

AcDbObjectId AcDbMLeader::blockContentId() const {
  const int index = blockContentIndex();
  return index < 0 ? AcDbObjectId::kNull : m_groups[static_cast<size_t>(index)].id;
}

Acad::ErrorStatus AcDbMLeader::setBlockContentId(AcDbObjectId blockId) {
  GM_REQUIRE_WRITE();
  if (!blockId.isNull() && !AcDbBlockTableRecord::cast(gm::cad::DatabaseAccess::Object(blockId)))
    return Acad::eInvalidInput;
  const int index = blockContentIndex();
  // A new reference can simply go at the end, because balanced sections bring the depth back to 0
  // there.
  if (index < 0)
    m_groups.push_back({344, "", blockId});
  else
    m_groups[static_cast<size_t>(index)].id = blockId;
  // The content context names the block too (341 directly inside it).
  int depth = 0;
  for (Group& g : m_groups) {
    const int change = DepthChange(g.code, g.text);
    depth += change;
    if (change == 0 && depth == 1 && g.code == 341) g.id = blockId;
  }
  return Acad::eOk;
}

void AcDbMLeader::getHardReferenceIds(AcDbObjectIdArray& ids) const {
  AcDbEntity::getHardReferenceIds(ids);
  // 340 to 349 is the DXF range for hard pointers; references in the other ranges are not reported
  // here.
  for (const Group& g : m_groups)
    if (g.code >= 340 && g.code <= 349 && !g.id.isNull()) ids.append(g.id);
}

Acad::ErrorStatus AcDbMLeader::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbMLeader");
  for (const Group& g : m_groups) {
    if (IsReference(g.code))
      f->writeObjectId(g.code, g.id);
    else
      f->writeAscii(g.code, g.text);
  }
  return f->status();
}

Acad::ErrorStatus AcDbMLeader::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbMLeader")) return f->status();
  AcDbDxfItem item;
  int depth = 0;
  while (f->nextField(item)) {
    Group g{item.code, std::string(item.text), AcDbObjectId::kNull};
    if (IsReference(item.code)) {
      if (!f->readObjectId(item, g.id)) return f->status();
      // The id now stands for the reference, and output writes it from there.
      g.text.clear();
    }
    depth += DepthChange(g.code, g.text);
    // The test runs at each group, since a stray closing followed by a stray opening would end at
    // depth 0 and look balanced.
    if (depth < 0) return f->fail(item, "a multileader section closed that was not opened"), f->status();
    m_groups.push_back(std::move(g));
  }
  if (depth != 0) f->fail(f->currentLine(), "a multileader section is not closed");
  return f->status();
}
