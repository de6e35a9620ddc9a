// The workbook links of a set of linked objects, one group per workbook, worksheet and
// range, each with the ids of every object that carries it, in the order first met.
// Changes go into the objects' link data at once.
#pragma once
#include <afxtempl.h>

#include <string>
#include <utility>
#include <vector>

#include "xlslinkinfo.h"

class CXlsLinkMan : public CArray<xlslinkinfo, xlslinkinfo&> {
  DECLARE_DYNAMIC(CXlsLinkMan)

 public:
  CXlsLinkMan() = default;

  // Adds the object to the group of its link (a new group when none is the same);
  // nothing for an embedded or empty path or a null id.
  void Add(xlslinkinfo& link, AcDbObjectId id);
  // Adds each object as Add does, the groups found through an index of their links: the
  // objects of a whole drawing are added in time in proportion to their number.
  void AddAll(const std::vector<std::pair<xlslinkinfo, AcDbObjectId>>& objects);
  // Points the objects of the old link's groups at the new link and renames the
  // groups; 0 when either path is empty. nNotChanged counts the objects that could not
  // be opened and so kept the old link.
  int Relink(xlslinkinfo& newLink, xlslinkinfo& oldLink, int* pNotChanged = nullptr);
  // Removes the link data from the objects of the link's groups and drops the groups;
  // 0 when the path is empty.
  int Unlink(xlslinkinfo& link);
  // Highlights the references of the link's groups (after taking every highlight off).
  void Highlight(xlslinkinfo& link);
  void UnhighlightAll();
  // The groups' paths that lie in the old folder move to the new one; the drawing is
  // not changed. Always 1.
  int ReplaceFolder(CString strOldFolder, CString strNewFolder);
  // The same workbook (paths compared without regard to case, "\\" and "/" alike),
  // worksheet and range; ids and dates take no part.
  int IsSameLink(xlslinkinfo& link1, xlslinkinfo& link2);
  // The text IsSameLink compares: two links are the same exactly when their keys are.
  static std::u16string LinkKey(const xlslinkinfo& link);

 private:
  // A new group of the link holding the object.
  void AddGroup(const xlslinkinfo& link, AcDbObjectId id);
  // Highlights (mode 3) or unhighlights (mode 4) what the groups' ids stand for.
  void Redraw(const xlslinkinfo* pOnly, int nMode);
};
