// Lookups by name and by position on the roads a user's data can lengthen, each with
// 10,000 and 100,000 entries: a cost that grows faster than the count shows as a
// time per entry that grows with it.
//
// The drawing: layers added (each name checked against the table) and found by name;
// anonymous blocks added (each gets the next free "*U" number); dictionary entries
// filed under names in no order, and under anonymous names, then removed by name in no
// order; objects found by handle; the references of each block found, each block named
// by one reference (as the link manager finds the reference of each table's block).
// The list control: rows appended with their texts, read back, and the list emptied.
#include <arxHeaders.h>
#include <benchmark/benchmark.h>
#include <commctrl.h>
#include <gm/Utf.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Numbers run from 0 to count - 1, so the names are distinct: prefix "Layer " and count 3 give
// "Layer 0", "Layer 1" and "Layer 2".
std::vector<std::u16string> Names(const char* prefix, int count) {
  std::vector<std::u16string> names;
  for (int i = 0; i < count; ++i) names.push_back(gm::FromUtf8(prefix + std::to_string(i)));
  return names;
}

// Called after the timed loop, when the iteration count is final. The rate divides entries times
// iterations by the measured time: 10,000 entries in one iteration of 2 seconds give 5,000 per
// second. A cost in step with the count keeps this rate level between the two sizes.
void SetPerEntry(benchmark::State& state) {
  state.counters["entries/s"] = benchmark::Counter(static_cast<double>(state.range(0) * state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

// The names are built before the loop and stay out of the time. The database is made and destroyed
// inside it, so both count, and each iteration starts without the layers of the one before.
void LayersAdded(benchmark::State& state) {
  const std::vector<std::u16string> names = Names("Layer ", static_cast<int>(state.range(0)));
  for (auto _ : state) {
    AcDbDatabase db;
    AcDbLayerTable* pLayers = nullptr;
    db.getLayerTable(pLayers, AcDb::kForWrite);
    for (const std::u16string& name : names) {
      auto* pLayer = new AcDbLayerTableRecord;
      pLayer->setName(name.c_str());
      if (pLayers->add(pLayer) != Acad::eOk) state.SkipWithError("a layer was refused");
      // Once added, the record belongs to the database, so it is closed here and not deleted.
      pLayer->close();
    }
    pLayers->close();
  }
  SetPerEntry(state);
}
// One iteration is one pass over all the entries. If the cost is linear, the second size takes
// about ten times as long as the first.
BENCHMARK(LayersAdded)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The table is filled before the loop, so the time covers the lookups alone. It stays open
// throughout and is closed before the database goes out of scope.
void LayersFound(benchmark::State& state) {
  const std::vector<std::u16string> names = Names("Layer ", static_cast<int>(state.range(0)));
  AcDbDatabase db;
  AcDbLayerTable* pLayers = nullptr;
  db.getLayerTable(pLayers, AcDb::kForWrite);
  for (const std::u16string& name : names) {
    auto* pLayer = new AcDbLayerTableRecord;
    pLayer->setName(name.c_str());
    pLayers->add(pLayer);
    pLayer->close();
  }
  for (auto _ : state) {
    for (const std::u16string& name : names) {
      AcDbObjectId id;
      // This form of getAt gives the id without opening the record, so there is nothing to close.
      if (pLayers->getAt(name.c_str(), id) != Acad::eOk) state.SkipWithError("a layer was not found");
    }
  }
  pLayers->close();
  SetPerEntry(state);
}
BENCHMARK(LayersFound)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void AnonymousBlocksAdded(benchmark::State& state) {
  for (auto _ : state) {
    AcDbDatabase db;
    AcDbBlockTable* pBlocks = nullptr;
    db.getBlockTable(pBlocks, AcDb::kForWrite);
    for (int64_t i = 0; i < state.range(0); ++i) {
      auto* pBlock = new AcDbBlockTableRecord;
      // Every record gets the same name, and it is add that makes them distinct. Were the name
      // taken literally, the second block would be a duplicate.
      pBlock->setName(u"*U");
      if (pBlocks->add(pBlock) != Acad::eOk) state.SkipWithError("a block was refused");
      pBlock->close();
    }
    pBlocks->close();
  }
  SetPerEntry(state);
}
BENCHMARK(AnonymousBlocksAdded)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Entries filed under names in no order, or under anonymous names ("*").
void DictionaryFilled(benchmark::State& state, bool bAnonymous) {
  std::vector<std::u16string> names = Names("Entry ", static_cast<int>(state.range(0)));
  // The fixed seed gives the same order on every run of a build, so times can be compared. The
  // order is not sorted, so new entries do not simply fall at the end.
  std::shuffle(names.begin(), names.end(), std::mt19937(45));
  for (auto _ : state) {
    AcDbDatabase db;
    AcDbDictionary* pNamed = nullptr;
    db.getNamedObjectsDictionary(pNamed, AcDb::kForWrite);
    auto* pDict = new AcDbDictionary;
    AcDbObjectId dictId;
    // The dictionary joins the database before it is filled, so that its entries get object ids as
    // they are set. It stays open for writing after its parent is closed.
    pNamed->setAt(u"BENCH", pDict, dictId);
    pNamed->close();
    for (const std::u16string& name : names) {
      auto* pRecord = new AcDbXrecord;
      AcDbObjectId id;
      if (pDict->setAt(bAnonymous ? u"*" : name.c_str(), pRecord, id) != Acad::eOk)
        state.SkipWithError("an entry was refused");
      pRecord->close();
    }
    for (const std::u16string& name : names) {
      AcDbObjectId id;
      // In the named case each entry is set and then found, and the time covers both, though the
      // rate counts it once. In the anonymous case the test stops at the flag and nothing is
      // looked up.
      if (!bAnonymous && pDict->getAt(name.c_str(), id) != Acad::eOk) state.SkipWithError("an entry was not found");
    }
    pDict->close();
  }
  SetPerEntry(state);
}
BENCHMARK_CAPTURE(DictionaryFilled, named, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(DictionaryFilled, anonymous, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Entries filed under names, then removed by name in no order (the filling is not timed).
void DictionaryEmptied(benchmark::State& state) {
  std::vector<std::u16string> names = Names("Entry ", static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The clock stands still while the database is built. The inner block ends before the clock is
    // resumed at the bottom, so destroying the database is not timed either.
    state.PauseTiming();
    {
      AcDbDatabase db;
      AcDbDictionary* pNamed = nullptr;
      db.getNamedObjectsDictionary(pNamed, AcDb::kForWrite);
      auto* pDict = new AcDbDictionary;
      AcDbObjectId dictId;
      pNamed->setAt(u"BENCH", pDict, dictId);
      pNamed->close();
      for (const std::u16string& name : names) {
        auto* pRecord = new AcDbXrecord;
        AcDbObjectId id;
        pDict->setAt(name.c_str(), pRecord, id);
        pRecord->close();
      }
      // Shuffled after the filling, so entries go in by rising number but are removed in another
      // order. This too happens while the clock is stopped.
      std::shuffle(names.begin(), names.end(), std::mt19937(46));
      state.ResumeTiming();
      for (const std::u16string& name : names)
        if (pDict->remove(name.c_str()) != Acad::eOk) state.SkipWithError("an entry was not removed");
      state.PauseTiming();
      // Checked with the clock stopped: every name was filed once and removed once, so nothing may
      // remain.
      if (pDict->numEntries() != 0) state.SkipWithError("the dictionary was not emptied");
      pDict->close();
    }
    state.ResumeTiming();
  }
  SetPerEntry(state);
}
BENCHMARK(DictionaryEmptied)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void ObjectsFoundByHandle(benchmark::State& state) {
  AcDbDatabase db;
  AcDbBlockTableRecord* pSpace = nullptr;
  acdbOpenObject(pSpace, db.modelSpaceId(), AcDb::kForWrite);
  std::vector<AcDbHandle> handles;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, static_cast<double>(i), 0));
    pSpace->appendAcDbEntity(pLine);
    // The handle is read after the append, because the line has no object id until it is in the
    // database.
    handles.push_back(pLine->objectId().handle());
    pLine->close();
  }
  pSpace->close();
  for (auto _ : state) {
    for (const AcDbHandle& handle : handles) {
      AcDbObjectId id;
      // The false asks that no id be created for an unknown handle, so a miss is reported as an
      // error.
      if (db.getAcDbObjectId(id, false, handle) != Acad::eOk) state.SkipWithError("a handle was not found");
    }
  }
  SetPerEntry(state);
}
BENCHMARK(ObjectsFoundByHandle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each block its own reference in model space; every block's references found.
void BlockReferencesFound(benchmark::State& state) {
  AcDbDatabase db;
  AcDbBlockTable* pBlocks = nullptr;
  db.getBlockTable(pBlocks, AcDb::kForWrite);
  AcDbBlockTableRecord* pModel = nullptr;
  pBlocks->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite);
  AcDbObjectIdArray blockIds;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* pBlock = new AcDbBlockTableRecord;
    pBlock->setName(u"*U");
    AcDbObjectId blockId;
    // This form of add also returns the new block's id, which the reference below needs and the
    // timed loop later uses.
    if (pBlocks->add(blockId, pBlock) != Acad::eOk) state.SkipWithError("a block was refused");
    pBlock->close();
    auto* pRef = new AcDbBlockReference(AcGePoint3d(static_cast<double>(i), 0, 0), blockId);
    if (pModel->appendAcDbEntity(pRef) != Acad::eOk) state.SkipWithError("a reference was refused");
    pRef->close();
    blockIds.append(blockId);
  }
  pModel->close();
  pBlocks->close();
  for (auto _ : state) {
    for (const AcDbObjectId& blockId : blockIds) {
      AcDbBlockTableRecord* pBlock = nullptr;
      acdbOpenObject(pBlock, blockId, AcDb::kForRead);
      AcDbObjectIdArray refIds;
      // The array is new for each block, so its length counts this block's references alone.
      // Exactly one is right: none means it was missed, two that a foreign one was included.
      if (pBlock->getBlockReferenceIds(refIds) != Acad::eOk || refIds.length() != 1)
        state.SkipWithError("a block's reference was not found");
      pBlock->close();
    }
  }
  SetPerEntry(state);
}
BENCHMARK(BlockReferencesFound)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The time covers the whole life of the control: creating it, inserting, reading back, emptying
// and destroying.
void ListRows(benchmark::State& state) {
  const std::vector<std::u16string> names = Names("D:\\Plans\\Book", static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Report view is the style that shows columns, and the subitem texts below belong to them.
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, nullptr, LVS_REPORT, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    for (int c = 0; c < 3; ++c) {
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.pszText = const_cast<LPWSTR>(u"Column");
      column.cx = 100;
      SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    for (const std::u16string& name : names) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      // The current count is the index just past the last row, so the row is appended: with two
      // rows present it gets index 2. The count is asked for anew for each row, and that cost is
      // part of the time.
      item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
      item.pszText = const_cast<LPWSTR>(name.c_str());
      const auto row = static_cast<WPARAM>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
      // The insertion has set column 0. The same item, still pointing at the name, now fills
      // columns 1 and 2.
      for (int c = 1; c < 3; ++c) {
        item.iSubItem = c;
        SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      }
    }
    WCHAR text[256];
    for (int row = 0; row < static_cast<int>(names.size()); ++row) {
      // The subitem index stays zero, so the first column is read. The longest name, with number
      // 99999, has 18 characters and fits the buffer with its terminator.
      LVITEMW item{};
      item.pszText = text;
      item.cchTextMax = 256;
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    if (SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) != 0) state.SkipWithError("the list was not emptied");
    // Destroyed in each iteration, so that windows do not pile up.
    DestroyWindow(list);
  }
  SetPerEntry(state);
}
BENCHMARK(ListRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
