/*
 * Stops the clock around set-up and teardown so that drawing and saving alone are timed, and sums
 * the saved files' sizes over the iterations for the byte rate.
 */
#include "DrawAndSave.h"

#include <dbapserv.h>
#include <gm/Utf.h>

#include <filesystem>
#include <memory>

namespace benchsupport {

void TimeDrawAndSave(benchmark::State& state, int64_t nCells, const std::string& path,
                     const std::function<void(CGridmere&)>& fill, const std::function<void(CGridmere&)>& draw) {
  const CString strPath(gm::FromUtf8(path).c_str());
  int64_t nBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto pDb = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(pDb.get());
    auto pTable = std::make_unique<CGridmere>();
    fill(*pTable);
    state.ResumeTiming();

    // The callback gets just the table; the new drawing is reachable as the working database set
    // above.
    draw(*pTable);
    if (pDb->dxfOut(strPath) != Acad::eOk) state.SkipWithError("the drawing was not saved");

    state.PauseTiming();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) nBytes += static_cast<int64_t>(size);
    // The table goes before its drawing, and the working database is cleared before the drawing is
    // destroyed, so the host is not left with a dangling pointer.
    pTable.reset();
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    pDb.reset();
    state.ResumeTiming();
  }
  state.counters["cells/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(nCells), benchmark::Counter::kIsRate);
  state.counters["DXF bytes/s"] = benchmark::Counter(static_cast<double>(nBytes), benchmark::Counter::kIsRate);
}

}  // namespace benchsupport
