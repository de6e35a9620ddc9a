// The link manager's groups at the scale of a drawing of many linked tables, with 1,000,
// 10,000 and 100,000 tables: the tables gathered into the groups of their links, as the
// link manager gathers the selected tables, either every table with a link of its own (a
// range of its own in one workbook) or every table with the same link. A cost that grows
// faster than the count shows as a time per table that grows with it.
#include <arxHeaders.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "CXlsLinkMan.h"

namespace {

void LinkGroupsGathered(benchmark::State& state, bool bShared) {
  AcDbDatabase db;
  AcDbBlockTableRecord* pSpace = nullptr;
  acdbOpenObject(pSpace, db.modelSpaceId(), AcDb::kForWrite);
  std::vector<AcDbObjectId> tables;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, static_cast<double>(i), 0));
    AcDbObjectId id;
    pSpace->appendAcDbEntity(id, pLine);
    tables.push_back(id);
    pLine->close();
  }
  pSpace->close();
  std::vector<xlslinkinfo> links(tables.size());
  for (size_t i = 0; i < links.size(); ++i) {
    links[i].WorkbookPath = _T("D:\\Projects\\Tower\\Schedules.xlsx");
    links[i].Worksheet = _T("Doors");
    links[i].Range.Format(_T("A%d:F%d"), bShared ? 1 : static_cast<int>(i * 20 + 1), bShared ? 20 : static_cast<int>(i * 20 + 20));
  }
  std::vector<std::pair<xlslinkinfo, AcDbObjectId>> objects;
  for (size_t i = 0; i < links.size(); ++i) objects.emplace_back(links[i], tables[i]);
  for (auto _ : state) {
    CXlsLinkMan groups;
    groups.AddAll(objects);
    if (groups.GetSize() != (bShared ? 1 : static_cast<INT_PTR>(links.size()))) state.SkipWithError("the groups are wrong");
  }
  state.counters["tables/s"] = benchmark::Counter(static_cast<double>(state.range(0) * state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(LinkGroupsGathered, distinct, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(LinkGroupsGathered, shared, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
