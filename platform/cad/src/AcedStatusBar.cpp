// The status bar's progress meter. The console host shows no status bar; the meter
// keeps its label, range and position for whoever asks (gm::cad::CurrentProgressMeter).
#include <aced.h>
#include <gm/CadHost.h>

namespace {

gm::cad::ProgressMeter& Meter() {
  static gm::cad::ProgressMeter meter;
  return meter;
}

}  // namespace

int acedSetStatusBarProgressMeter(const ACHAR* pszLabel, int nMinPos, int nMaxPos) {
  if (nMinPos >= nMaxPos) return -1;
  Meter() = {true, pszLabel ? pszLabel : u"", nMinPos, nMaxPos, nMinPos};
  return 0;
}

int acedSetStatusBarProgressMeterPos(int nPos) {
  gm::cad::ProgressMeter& meter = Meter();
  if (!meter.shown || nPos < meter.minPos || nPos > meter.maxPos) return -1;
  meter.pos = nPos;
  return 0;
}

void acedRestoreStatusBar() { Meter() = {}; }

gm::cad::ProgressMeter gm::cad::CurrentProgressMeter() { return Meter(); }
