// Resource identifiers of the add-in.
#pragma once

// The registrar script (REGISTRY) and the type library (TYPELIB 1).
#define IDR_XGMADDIN 102
#define IDR_TYPELIB 1
// The Finish button's picture (IMAGE).
#define IDB_FINISH_IMAGE 210

// Strings.
#define IDS_PROJNAME 100
#define IDS_RIBBON_XML 102
#define IDS_FINISH 2001
#define IDS_RANGE_IMPORT 2002
#define IDS_OPTIONS 2003
#define IDS_HELP 2004
#define IDS_TEMPLATE 2005

// The progress window's controls (its dialog and the hidden window's are named by
// text: IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F, IDD_1BB651A6_7851_4B35_88D0_5E157812D3A4).
#define IDC_PROGRESS_TEXT 219
#define IDC_PROGRESS_BAR 201

// The ProjectWise confirmation.
#define IDD_PW_CONFIRM 215
#define IDC_PW_DOCUMENT 219
#define IDC_PW_UPDATE_SERVER_COPY 238
#define IDC_PW_FREE 239
