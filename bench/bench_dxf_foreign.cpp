// Opening and saving a 50 MB drawing that another program wrote. The drawing is ezdxf's
// R2018 corpus drawing of the tests (modelled entities, entities and objects the host
// keeps without modelling them, texts of the 2018 format), its graphical entities
// repeated with fresh handles until the file holds 50 MB. Measured: reading the file into
// a database (bytes read per second) and saving the database as a file (bytes written
// per second).
#include <arxHeaders.h>
#include <benchmark/benchmark.h>
#include <gm/Utf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Commands.h"
#include "ScratchPlatform.h"

namespace {

constexpr size_t kTargetBytes = 50u << 20;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of the records of the ENTITIES section that stand alone (no followers and no
// extension dictionary), each as its lines, the handle line's index noted.
struct Record {
  std::vector<std::string> lines;
  size_t handleValueLine = 0;
};

std::vector<Record> StandAloneEntities(const std::vector<std::string>& lines, size_t begin, size_t end) {
  std::vector<Record> records;
  for (size_t i = begin; i + 1 < end;) {
    size_t next = i + 2;
    while (next + 1 < end && lines[next] != "  0") next += 2;
    Record r;
    r.lines.assign(lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(next));
    bool standAlone = true;
    for (size_t k = 0; k + 1 < r.lines.size(); k += 2) {
      if (r.lines[k] == "  5") r.handleValueLine = k + 1;
      if (r.lines[k] == "102" || r.lines[k] == " 66") standAlone = false;
    }
    const std::string& type = r.lines[1];
    if (type == "POLYLINE" || type == "VERTEX" || type == "SEQEND" || type == "INSERT" || type == "ATTRIB" ||
        type == "VIEWPORT" || type == "DIMENSION")
      standAlone = false;
    if (standAlone && r.handleValueLine) records.push_back(std::move(r));
    i = next;
  }
  return records;
}

// Writes the big drawing once: the corpus drawing with its entities repeated.
std::string BigDrawing() {
  static const std::string path = [] {
    const std::string& folder = benchsupport::ScratchPlatformFolder();
    try {
      benchsupport::RunSourceScript("tests/dxfcorpus.py", {"make", folder, "R2018"});
    } catch (const std::runtime_error&) {
      return std::string();
    }
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(folder + "/ezdxf-R2018.dxf"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    size_t entities = 0, endsec = 0, handseed = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i] == "ENTITIES" && !entities) entities = i + 1;
      if (entities && !endsec && lines[i] == "ENDSEC") endsec = i - 1;
      if (lines[i] == "$HANDSEED") handseed = i + 2;
    }
    const std::vector<Record> records = StandAloneEntities(lines, entities, endsec);
    std::string out;
    out.reserve(kTargetBytes + (1 << 20));
    auto append = [&out](const std::string& line) { out.append(line).append("\n"); };
    size_t added = 0;
    unsigned long long nextHandle = 0x100000;
    for (size_t i = 0; i < endsec; ++i) append(i == handseed ? "FFFFFFFF" : lines[i]);
    while (out.size() < kTargetBytes && !records.empty()) {
      Record r = records[added++ % records.size()];
      char hex[24];
      std::snprintf(hex, sizeof hex, "%llX", nextHandle++);
      r.lines[r.handleValueLine] = hex;
      for (const std::string& line : r.lines) append(line);
    }
    for (size_t i = endsec; i < lines.size(); ++i) append(lines[i]);
    const std::string big = folder + "/big.dxf";
    std::ofstream(big, std::ios::binary) << out;
    return big;
  }();
  return path;
}

void BM_OpenForeignDrawing(benchmark::State& state) {
  const std::string path = BigDrawing();
  if (path.empty()) {
    state.SkipWithError("the corpus drawing could not be made");
    return;
  }
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    AcDbDatabase db(false, false);
    if (db.readDwgFile(gm::FromUtf8(path).c_str()) != Acad::eOk) {
      state.SkipWithError(gm::ToUtf8(db.dxfErrorText()).c_str());
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_OpenForeignDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveForeignDrawing(benchmark::State& state) {
  const std::string path = BigDrawing();
  AcDbDatabase db(false, false);
  if (path.empty() || db.readDwgFile(gm::FromUtf8(path).c_str()) != Acad::eOk) {
    state.SkipWithError("the drawing could not be read");
    return;
  }
  const std::string saved = benchsupport::ScratchPlatformFolder() + "/saved.dxf";
  for (auto _ : state) {
    if (db.saveAs(gm::FromUtf8(saved).c_str()) != Acad::eOk) {
      state.SkipWithError(gm::ToUtf8(db.dxfErrorText()).c_str());
      return;
    }
  }
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(saved));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_SaveForeignDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
