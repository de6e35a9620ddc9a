// The class library's common controls: list view, up-down, progress bar, tabs.
#pragma once
#include <afxwin.h>

#include <afx/CListCtrl.h>
#include <afx/CSpinButtonCtrl.h>
#include <afx/CProgressCtrl.h>
#include <afx/CTabCtrl.h>
