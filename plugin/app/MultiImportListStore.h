// The multiple import's list as the registry keeps it: one empty string value per item
// below kMultiImportListKey, named by the item's text.
//
// A loaded list replaces the stored one whole or not at all. The registry writes its
// store lazily, so a process that ends part way through leaves the operations up to
// some point: the new list is first written complete beside the list, in a key of its
// own, and marked complete; only then does the list go and that key take its name. The
// next reader finishes a replacement that was marked complete and drops one that was
// not, so it finds either the old list or the new one.
#pragma once
#include "MultiImportList.h"

#include <vector>

// The items stored, in registry order, after an interrupted replacement has been
// finished or dropped. Entries that name no item are left out.
std::vector<CMultiImportItem> ReadStoredMultiImportList();
// Replaces the stored list by the items (no two alike); false when the registry
// refused a write: before the new list was complete the old one stays, after it the
// next reader finishes the replacement.
bool ReplaceStoredMultiImportList(const std::vector<CMultiImportItem>& items);
