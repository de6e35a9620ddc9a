// Windows, dialogs and controls of the class library (on top of the core).
#pragma once
#include <afx.h>
#include <commctrl.h>
#include <windows.h>

#include <afx/CPoint.h>
#include <afx/CSize.h>
#include <afx/CRect.h>
#include <afx/AfxMsgMap.h>
#include <afx/CCmdTarget.h>
#include <afx/AfxWinFunctions.h>
#include <afx/CWinApp.h>
#include <afx/CGdiObject.h>
#include <afx/CDC.h>
#include <afx/CMenu.h>
#include <afx/CWnd.h>
#include <afx/CDataExchange.h>
#include <afx/CDialog.h>
#include <afx/CStatic.h>
#include <afx/CButton.h>
#include <afx/CEdit.h>
#include <afx/CComboBox.h>
#include <afx/CListBox.h>
