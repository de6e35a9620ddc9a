// Ids of the plug-in's resources. Dialog templates named by text ("IDD_" and a GUID)
// need no id here.

// Options dialog.
#define IDC_IGNORE_BROKEN_LINKS 100
#define IDC_DEFAULT_WORKBOOK 101
#define IDC_AUTOFIT_FONT_SCALE 102
#define IDC_INDEX_COLOR 103
#define IDC_TRUE_COLOR 104
#define IDC_USE_DEFAULT_STACK_SIZE 107
#define IDC_SPECIFY_BLOCK_NAME 108
#define IDC_LEFT_MARGIN 110
#define IDC_TOP_MARGIN 111
#define IDC_DEFAULT_TEXT_STYLE 116
#define IDC_BROWSE_WORKBOOK 202

// Receiver window (its controls are never used).
#define IDC_SIGNAL_LIST 200
#define IDC_SIGNAL_EDIT 201

// Check for Update dialog; the link is created over the link-place static.
#define IDC_UPDATE_STATUS 211
#define IDC_UPDATE_LINK_PLACE 212
#define IDC_UPDATE_HINT 213
#define IDC_CHECK_UP 214
#define IDC_UPDATE_LINK 3556

// About dialog.
#define IDC_ABOUT_TITLE 222
#define IDC_ABOUT_NOTICE 224

// String table: list column titles and the folder browser's title.
#define IDS_FONT_IN_EXCEL 2176
#define IDS_FONT_STYLE 2177
#define IDS_TEXT_STYLE_IN_CAD 2178
#define IDS_TEXT_LAYER 2179
#define IDS_WORKBOOK 2180
#define IDS_WORKSHEET 2181
#define IDS_SELECTION 2182
#define IDS_FOLDER 2183
#define IDS_PICK_DIRECTORY 2184
