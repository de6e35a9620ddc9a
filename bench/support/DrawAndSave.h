// The timing loop of the benchmarks that draw a table and save the drawing.
#pragma once
#include <CGridmere.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace benchsupport {

// Each iteration makes a new drawing (the working database) and a table filled by
// `fill`, outside the timing; times `draw` and the save of the drawing as DXF to
// `path`; then lets both go, outside the timing. Counters: cells/s (nCells a table)
// and DXF bytes/s.
void TimeDrawAndSave(benchmark::State& state, int64_t nCells, const std::string& path,
                     const std::function<void(CGridmere&)>& fill, const std::function<void(CGridmere&)>& draw);

}  // namespace benchsupport
