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


// Multiple import dialog (resource 102).
#define IDD_IMPORT_MULTI_TABLES 102
#define IDC_MI_RANGE 100
#define IDC_MI_SAVE_LIST 102
#define IDC_MI_LOAD_LIST 103
#define IDC_MI_WORKSHEET 104
#define IDC_MI_WORKBOOK 201
#define IDC_MI_BROWSE 202
#define IDC_MI_LIST 211
#define IDC_MI_ADD 257
#define IDC_MI_REMOVE 258

// Create annotation dialog (resource 202). The status line shows why Excel could not
// be read.
#define IDD_CREATE_ANNOTATION 202
#define IDC_AN_TEXT_STYLE 200
#define IDC_AN_JUSTIFY 201
#define IDC_AN_HEIGHT 202
#define IDC_AN_PICK_HEIGHT 203
#define IDC_AN_ROTATION 204
#define IDC_AN_PICK_ROTATION 205
#define IDC_AN_WORKBOOK 206
#define IDC_AN_ACTIVE_CELL 207
#define IDC_AN_REFRESH 208
#define IDC_AN_CONTENT 210
#define IDC_AN_RELATIVE_PATH 211
#define IDC_AN_NEW_TEXT 212
#define IDC_AN_EXISTING_TEXT 213
#define IDC_AN_WORKSHEET 219
#define IDC_AN_STATUS 220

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

// Font map dialogs (both use the list, the check boxes and the line weights).
#define IDC_FM_GLOBAL_MAP 103
#define IDC_FMO_LAYER 104
#define IDC_FM_LAYER 105
#define IDC_FM_UPDATE_LAYER 106
#define IDC_FMO_CELL_WIDTH_FACTOR 100
#define IDC_FM_LIST 244
#define IDC_FM_LOAD 245
#define IDC_FM_SAVE 246
#define IDC_FM_TEXT_STYLE 247
#define IDC_FM_UPDATE_STYLE 248
#define IDC_FM_ICON 249
#define IDC_FM_SHOW 250
#define IDC_FM_SAME_STYLE 251
#define IDC_FMO_FONT_NAME 253
#define IDC_FMO_FONT_STYLE 254
#define IDC_FMO_TEXT_STYLE 255
#define IDC_FMO_ADD 257
#define IDC_FMO_REMOVE 258
#define IDC_FMO_SAME_STYLE_COMBO 261
#define IDC_FMO_SAVE 262
#define IDC_FMO_LOAD 263
#define IDC_FM_SAME_STYLE_TEXT 265
#define IDC_FM_BOLD_WEIGHT 266
#define IDC_FM_LINE_WEIGHT 270

// Link manager.
#define IDC_LM_UNLINK 105
#define IDC_LM_WORKBOOK 201
#define IDC_LM_BROWSE_WORKBOOK 202
#define IDC_LM_LIST 211
#define IDC_LM_WORKSHEET 219
#define IDC_LM_SELECTION 220
#define IDC_LM_OPEN 232
#define IDC_LM_OLD_FOLDER 233
#define IDC_LM_NEW_FOLDER 234
#define IDC_LM_BROWSE_OLD 235
#define IDC_LM_BROWSE_NEW 236
#define IDC_LM_REPLACE 237
#define IDC_LM_UPDATE 248
#define IDC_LM_TABLE_LINK 272
#define IDC_LM_ANNOTATION_LINK 273
