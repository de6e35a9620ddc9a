// Where the add-in keeps its settings: the plug-in's keys (GridmereKeys.h) below
// HKEY_CURRENT_USER\Software.
#pragma once
#include "GridmereKeys.h"

// Points the option store at the company key below HKEY_CURRENT_USER, as the plug-in does.
void SetAddinRegistryRoot();
