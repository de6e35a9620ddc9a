// The chart part of a chart on a worksheet: its kind, title, legend and the series'
// cached values (or, without a cache, the values of the cells referred to), which are
// what the chart's picture is drawn from.
#pragma once
#include <gm/xl/Drawing.h>

#include <string>

namespace gm::xl {

// Throws CXlError "part: line N: ..." for a part that is not XML; what it does not know
// (another chart kind, a series without values) reads as an empty chart.
CChartData ReadChart(const CWorkbook& book, const std::string& partName);

}  // namespace gm::xl
