// The plug-in's process-wide command state. The application sets it; the table
// model, the renderer and the receiver read it.
#pragma once
#include "OptionNames.h"

class CGridmereState {
 public:
  virtual ~CGridmereState();

  // Which command runs (kNone, kNewImport, kEdit, kUpdate); copied into the registry
  // value of the same name for the add-in.
  using enum OptionNames::FuncStateValue;

  static int FuncState;
  // 1 while the command-line import or the multiple import runs.
  static int ImportFlag;
  // 0 makes the table builder ask for a point instead of dragging.
  static int DragMode;
  // Major version of the Excel that the last command started.
  static int ExcelMajorVersion;

  // Back to the values the module has when it is loaded.
  static void Reset();
};
