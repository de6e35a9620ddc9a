// The editor: commands, prompts, menus and the status bar.
#pragma once
#include <accmd.h>
#include <acedCmdNF.h>
#include <acedads.h>
#include <acdocman.h>
#include <adscodes.h>
#include <rxmfcapi.h>

// Whether a menu group of that name (compared without regard to case) is loaded.
bool acedIsMenuGroupLoaded(const ACHAR* pszGroupName);

// The status bar's progress meter: 0 on success, -1 for an empty range (or, for a
// position, when no meter is shown or the position lies outside its range).
int acedSetStatusBarProgressMeter(const ACHAR* pszLabel, int nMinPos, int nMaxPos);
int acedSetStatusBarProgressMeterPos(int nPos);
void acedRestoreStatusBar();
