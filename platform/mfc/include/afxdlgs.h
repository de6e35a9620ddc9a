// The class library's standard dialogs: file and colour dialogs and property sheets.
#pragma once
#include <afxcmn.h>
#include <afxwin.h>
#include <commdlg.h>

#include <afx/CColorDialog.h>
#include <afx/CFileDialog.h>
#include <afx/CPropertyPage.h>
#include <afx/CPropertySheet.h>
