/*
 * Keeps the workbook links of a drawing as a list of groups, each holding one link (path,
 * worksheet, range) and the ids of the objects that share it. Groups are found by comparing links,
 * or by an equivalent text key when many objects are added at once. Relinking and unlinking change
 * both the list and the extended data on the objects, while replacing a folder changes the list
 * alone. Highlighting turns a group's ids into the entities that show them and redraws those.
 */
#include "CXlsLinkMan.h"

#include <acedads.h>
#include <dbapserv.h>
#include <dbgroup.h>
#include <dbsymtb.h>

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "ArxUtils.h"
#include "GMUtiAcadLink.h"
#include "UtiFunc.h"

IMPLEMENT_DYNAMIC(CXlsLinkMan, CObject)

namespace {

// The entities that show an object: the references of a block, the members of a group.
void CollectEntities(AcDbObjectId id, AcDbObjectIdArray& entities) {
  // The typed open fails for an object of another class, which is how a block is told from a
  // group. An id that is neither adds no entities.
  AcDbBlockTableRecord* pBlock = nullptr;
  if (acdbOpenObject(pBlock, id, AcDb::kForRead) == Acad::eOk) {
    pBlock->getBlockReferenceIds(entities, true, false);
    pBlock->close();
    return;
  }
  AcDbGroup* pGroup = nullptr;
  if (acdbOpenObject(pGroup, id, AcDb::kForRead) == Acad::eOk) {
    pGroup->allEntityIds(entities);
    pGroup->close();
  }
}

}  // namespace

// Embedded paths and null ids are ignored. The first group with the same link takes the id, once;
// a new group is made if there is none.
void CXlsLinkMan::Add(xlslinkinfo& link, AcDbObjectId id) {
  if (CUtiFunc::IsEmbeddedPath(link.WorkbookPath) || id.isNull()) return;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    xlslinkinfo& group = ElementAt(i);
    if (!IsSameLink(group, link)) continue;
    if (!group.ObjectIds.contains(id)) group.ObjectIds.append(id);
    return;
  }
  AddGroup(link, id);
}

// Copies the three link strings and the one id. Ids already held by the passed link are not
// carried over.
void CXlsLinkMan::AddGroup(const xlslinkinfo& link, AcDbObjectId id) {
  xlslinkinfo group;
  group.WorkbookPath = link.WorkbookPath;
  group.Worksheet = link.Worksheet;
  group.Range = link.Range;
  group.ObjectIds.append(id);
  // Qualified because this class's own Add hides the one of the base class.
  CArray::Add(group);
}

// Groups objects as Add does, but with hash lookups instead of a scan per object. The pairs (A,
// 1), (A, 1), (A, 2) give one group with ids 1 and 2.
void CXlsLinkMan::AddAll(const std::vector<std::pair<xlslinkinfo, AcDbObjectId>>& objects) {
  // The groups by their links' keys (the first of equal groups) and the ids each holds.
  std::unordered_map<std::u16string, INT_PTR> groups;
  std::vector<std::unordered_set<AcDbObjectId>> groupIds;
  // Must run once per group in list order, because groupIds[i] has to describe element i. emplace
  // leaves an existing key alone, so the first of equal groups stays the one found.
  auto index = [&](INT_PTR i) {
    const xlslinkinfo& group = ElementAt(i);
    groups.emplace(LinkKey(group), i);
    std::unordered_set<AcDbObjectId>& ids = groupIds.emplace_back();
    for (int j = 0; j < group.ObjectIds.length(); ++j) ids.insert(group.ObjectIds[j]);
  };
  for (INT_PTR i = 0; i < GetSize(); ++i) index(i);
  for (const auto& [link, id] : objects) {
    if (CUtiFunc::IsEmbeddedPath(link.WorkbookPath) || id.isNull()) continue;
    if (const auto found = groups.find(LinkKey(link)); found != groups.end()) {
      if (groupIds[static_cast<size_t>(found->second)].insert(id).second) ElementAt(found->second).ObjectIds.append(id);
      continue;
    }
    AddGroup(link, id);
    index(GetSize() - 1);
  }
}

// Returns 0 when either path is empty, leaving *pNotChanged untouched, and otherwise 1, even if no
// group matched or some objects could not be written.
int CXlsLinkMan::Relink(xlslinkinfo& newLink, xlslinkinfo& oldLink, int* pNotChanged) {
  if (newLink.WorkbookPath.IsEmpty() || oldLink.WorkbookPath.IsEmpty()) return 0;
  int nNotChanged = 0;
  const CString strDate = COleDateTime::GetCurrentTime().Format();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    xlslinkinfo& group = ElementAt(i);
    if (!IsSameLink(group, oldLink)) continue;
    for (int j = 0; j < group.ObjectIds.length(); ++j) {
      AcDbObject* pObject = nullptr;
      if (acdbOpenObject(pObject, group.ObjectIds[j], AcDb::kForWrite) != Acad::eOk) {
        ++nNotChanged;
        continue;
      }
      // Writing stops at the first failure, so an object counted as not changed may already carry
      // some of the new strings.
      const bool bWritten = CUtiFunc::SetXDataString(pObject, kLinkPathApp, newLink.WorkbookPath) &&
                            CUtiFunc::SetXDataString(pObject, kLinkWorksheetApp, newLink.Worksheet) &&
                            CUtiFunc::SetXDataString(pObject, kLinkRangeApp, newLink.Range) &&
                            CUtiFunc::SetXDataString(pObject, kLinkDateApp, strDate);
      if (!bWritten) ++nNotChanged;
      pObject->close();
    }
    // The group takes the new link even if some of its objects failed. It is not merged with a
    // group that already has that link, so equal groups can stand side by side, and the loops here
    // go through all of them.
    group.WorkbookPath = newLink.WorkbookPath;
    group.Worksheet = newLink.Worksheet;
    group.Range = newLink.Range;
  }
  if (pNotChanged) *pNotChanged = nNotChanged;
  return 1;
}

int CXlsLinkMan::Unlink(xlslinkinfo& link) {
  if (link.WorkbookPath.IsEmpty()) return 0;
  // Runs backwards because RemoveAt moves the later groups down by one; those have been visited
  // already. The passed link must not be an element of this list, as it would be removed while
  // still being compared.
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
    xlslinkinfo& group = ElementAt(i);
    if (!IsSameLink(group, link)) continue;
    for (int j = 0; j < group.ObjectIds.length(); ++j)
      for (LPCTSTR pszApp : {kLinkMarkerApp, kLinkPathApp, kLinkWorksheetApp, kLinkRangeApp, kLinkDateApp})
        deleteXdata(group.ObjectIds[j], pszApp);
    RemoveAt(i);
  }
  return 1;
}

void CXlsLinkMan::Highlight(xlslinkinfo& link) {
  // Clears the earlier highlight first, so that one link at a time stands out.
  UnhighlightAll();
  Redraw(&link, 3);
}

void CXlsLinkMan::UnhighlightAll() { Redraw(nullptr, 4); }

// A null pOnly takes in every group. Mode 3 of acedRedraw highlights an entity and mode 4 removes
// the highlight.
void CXlsLinkMan::Redraw(const xlslinkinfo* pOnly, int nMode) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    xlslinkinfo& group = ElementAt(i);
    if (pOnly && !IsSameLink(group, const_cast<xlslinkinfo&>(*pOnly))) continue;
    AcDbObjectIdArray entities;
    for (int j = 0; j < group.ObjectIds.length(); ++j) CollectEntities(group.ObjectIds[j], entities);
    for (int j = 0; j < entities.length(); ++j) {
      ads_name name;
      if (acdbGetAdsName(name, entities[j]) == Acad::eOk) acedRedraw(name, nMode);
    }
  }
  acedRedraw(nullptr, 0);
}

int CXlsLinkMan::ReplaceFolder(CString strOldFolder, CString strNewFolder) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    xlslinkinfo& group = ElementAt(i);
    // The old folder is cut off by length, so both folders must agree on a closing backslash: from
    // D:\a to E:\b, D:\a\x.xlsx becomes E:\b\x.xlsx. The objects' extended data keeps the old
    // path.
    if (IsPathInFolder(group.WorkbookPath, strOldFolder))
      group.WorkbookPath = strNewFolder + group.WorkbookPath.Mid(strOldFolder.GetLength());
  }
  return 1;
}

std::u16string CXlsLinkMan::LinkKey(const xlslinkinfo& link) {
  // Each part as far as its first null (as the comparisons read it), after its length, so
  // that no two different links give one key.
  std::u16string key;
  auto append = [&](std::u16string_view part, bool bLower) {
    // The length takes two 16-bit units, low half first: a part of five characters starts with 5,
    // 0.
    key += static_cast<char16_t>(part.size() & 0xFFFF);
    key += static_cast<char16_t>(part.size() >> 16);
    for (char16_t c : part) key += bLower ? towlower16(c) : c;
  };
  append(static_cast<LPCTSTR>(FoldedWorkbookPath(link.WorkbookPath)), false);
  append(static_cast<LPCTSTR>(link.Worksheet), true);
  append(static_cast<LPCTSTR>(link.Range), true);
  return key;
}

// LinkKey must treat letter case and paths in the same way, or AddAll would group differently from
// Add.
int CXlsLinkMan::IsSameLink(xlslinkinfo& link1, xlslinkinfo& link2) {
  return IsSameWorkbookPath(link1.WorkbookPath, link2.WorkbookPath) &&
                 link1.Worksheet.CompareNoCase(link2.Worksheet) == 0 && link1.Range.CompareNoCase(link2.Range) == 0
             ? 1
             : 0;
}
