// What the document manager adds to the editor: typed strings for the current
// document, and the stack of resource handles pushed around module dialogs.
#include <acdocman.h>
#include <afxwin.h>
#include <gm/CadHost.h>
#include <gm/Utf.h>

#include "EditorInput.h"

#include <cstdio>
#include <vector>

namespace {

std::vector<HINSTANCE>& ResourceHandles() {
  static std::vector<HINSTANCE> handles;
  return handles;
}

// The class library's resource handle before each push, given back by its pop.
std::vector<HINSTANCE>& ReplacedHandles() {
  static std::vector<HINSTANCE> handles;
  return handles;
}

}  // namespace

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* pDoc, const ACHAR* pszExecute, bool, bool,
                                                      bool bEchoString) {
  if (!pDoc || pDoc != curDocument() || !pszExecute) return Acad::eInvalidInput;
  gm::cad::QueueTypedText(pszExecute, bEchoString);
  return Acad::eOk;
}

void AcApDocManager::pushResourceHandle(HINSTANCE hNewResourceHandle) {
  ResourceHandles().push_back(hNewResourceHandle);
  ReplacedHandles().push_back(AfxGetResourceHandle());
  AfxSetResourceHandle(hNewResourceHandle);
}

void AcApDocManager::popResourceHandle() {
  if (ResourceHandles().empty()) {
    std::fprintf(stderr, "popResourceHandle: no resource handle was pushed\n");
    return;
  }
  ResourceHandles().pop_back();
  AfxSetResourceHandle(ReplacedHandles().back());
  ReplacedHandles().pop_back();
}

HINSTANCE gm::cad::CurrentResourceHandle() {
  return ResourceHandles().empty() ? nullptr : ResourceHandles().back();
}
