/*
 * Defines the shared command state; the initialisers and Reset hold the same four values and must
 * change together.
 */
#include "GridmereState.h"

int CGridmereState::FuncState = CGridmereState::kNone;
int CGridmereState::ImportFlag = 0;
int CGridmereState::DragMode = 1;
int CGridmereState::ExcelMajorVersion = 9;

CGridmereState::~CGridmereState() = default;

void CGridmereState::Reset() {
  FuncState = kNone;
  ImportFlag = 0;
  DragMode = 1;
  ExcelMajorVersion = 9;
}
