// The host's frame window as a class-library object, and the host's alert box.
#include <acedads.h>
#include <gm/CadHost.h>
#include <rxmfcapi.h>
#include <windows.h>

#include <atomic>

namespace {
std::atomic<CWnd*> g_frame{nullptr};
}  // namespace

void gm::cad::SetAcadFrame(CWnd* pFrame) { g_frame = pFrame; }

CWnd* acedGetAcadFrame() { return g_frame.load(); }

int acedAlert(const ACHAR* str) {
  MessageBoxW(adsw_acadMainWnd(), str ? str : u"", u"cadshell", MB_OK | MB_ICONWARNING);
  return RTNORM;
}
