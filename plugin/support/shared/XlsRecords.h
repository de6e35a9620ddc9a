// The window protocol between the plug-in and the add-in: the messages, the two
// windows' captions, the layer-list mapping's name, and the two fixed-size records
// that carry one worksheet cell or one drawing object. Both modules build this
// header, so neither can change a layout alone: every field's offset is checked.
//
// Records are little-endian and packed; the writer zero-fills a record before it sets
// any field. Texts are UTF-16, zero-terminated and zero-padded in their fields;
// lengths are points, colours 0x00BBGGRR, Excel's and Office's constants their 32-bit
// values.
#pragma once
#include <afx.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>

// Plug-in to add-in, sent: lParam 1 imports the selection, 0 the whole sheet; the
// result is 0 or the import's error code.
#define WM_IMPORT_REQUEST (WM_USER + 104)
// Add-in to plug-in, sent: one per area, wParam rows, lParam columns. The receiver
// answers kTableBeginRefused when it will not take the area (more cells than the
// machine can hold): the sender then sends nothing more of that import but its end.
#define WM_TABLE_BEGIN (WM_USER + 101)
inline constexpr LRESULT kTableBeginRefused = -1;
// Add-in to plug-in, sent: lParam 1 the import has finished, 2 the add-in disconnects.
#define WM_TABLE_END (WM_USER + 102)
// Plug-in to itself, posted: wakes the command that waits at its prompt.
#define WM_RESUME_COMMAND (WM_USER + 103)

// The plug-in's receiver window and the add-in's window are found by these captions.
#define GRIDMERE_RECEIVER_CAPTION _T("2815DA81-AD05-4739-A2AA-3929B1E3CF56")
#define GRIDMERE_ADDIN_WINDOW_CAPTION _T("EE31D9CE-5075-4dd4-B3B9-431D727FADD0")

// The drawing's layers for the add-in's options: a paging-file mapping holding one
// line "<tag>|*current|other|...|" and a line feed, then a zero character.
#define GRIDMERE_LAYER_MAPPING_NAME _T("44B6A251-3F73-4f4b-8A23-F17A5E2A3C5D")
#define GRIDMERE_LAYER_LIST_TAG _T("9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB")
#define GRIDMERE_LAYER_COLOR_TAG _T("0D48CF1C-0FF1-4e58-B770-C6D63E9BF408")

#pragma pack(push, 1)

// One edge of a cell.
struct xlsborderinfo {
  int32_t LineStyle;  // xlNone -4142
  int32_t Weight;
  int32_t Color;
  uint8_t FromCondition;  // 1: a true conditional format wrote this edge
  uint8_t Reserved[3];
};

// One diagonal of a cell.
struct xlsdiagonalinfo {
  int32_t LineStyle;
  int32_t Weight;
  int32_t Color;
};

// One worksheet cell. A hidden cell carries only RecordSize, AreaAddress and
// SheetName; its empty Address tells the receiver to skip it.
struct xlscellinfo {
  uint32_t RecordSize;  // kSize
  uint32_t Reserved;
  double Left;  // from the area's left
  double Top;   // from the area's top
  double Width;
  double Height;
  double MergeWidth;
  double MergeHeight;
  double FontSize;
  int32_t Orientation;
  int32_t IndentLevel;
  int32_t HorizontalAlignment;
  int32_t VerticalAlignment;
  int32_t InteriorColor;
  int32_t InteriorColorIndex;
  int32_t Pattern;
  int32_t PatternColor;
  int32_t Underline;
  int32_t FontColor;
  uint8_t WrapText;
  uint8_t Bold;
  uint8_t Italic;
  uint8_t Strikethrough;
  xlsborderinfo LeftBorder;
  xlsborderinfo TopBorder;
  xlsborderinfo RightBorder;
  xlsborderinfo BottomBorder;
  xlsdiagonalinfo DiagonalDown;
  xlsdiagonalinfo DiagonalUp;
  WCHAR Address[32];        // "$C$5"
  WCHAR MergeAddress[64];   // "$C$5:$D$6"
  WCHAR Text[4096];         // displayed text, "\", "{" and "}" escaped
  WCHAR Formula[512];       // table-object mode only
  WCHAR FieldText[256];
  WCHAR CharFonts[1024];    // "%s|b%d|i%d|s%d|%d" items joined by ":"
  WCHAR FontName[256];
  WCHAR AreaAddress[64];    // address or range name of the area; empty for a whole sheet
  WCHAR SheetName[130];

  static constexpr uint32_t kSize = 13064;
};

// One drawing object over the sheet.
struct xlsshapeinfo {
  uint32_t RecordSize;  // kSize
  uint32_t Reserved;
  double Left;
  double Top;
  double Width;
  double Height;
  double Rotation;  // degrees, negated
  double FontSize;
  double LineWeight;
  double LineTransparency;
  double FillTransparency;
  double Adjustment1;
  double Adjustment2;
  int32_t LineVisible;  // Office tri-state: -1 true, 0 false
  int32_t LineColor;
  int32_t DashStyle;
  int32_t BeginArrowheadStyle;
  int32_t BeginArrowheadLength;
  int32_t BeginArrowheadWidth;
  int32_t EndArrowheadStyle;
  int32_t EndArrowheadLength;
  int32_t EndArrowheadWidth;
  int32_t FillColor;
  int32_t FillVisible;
  int32_t VerticalFlip;
  int32_t HorizontalFlip;
  int32_t ShapeType;
  int32_t AutoShapeType;  // -2: mixed, no autoshape
  int32_t FormControlType;
  int32_t ControlValue;  // a control's value; a text frame's orientation
  int32_t ControlMin;
  int32_t ControlMax;
  int32_t TextHAlign;
  int32_t TextVAlign;
  int32_t Underline;
  int32_t FontColor;
  int32_t IsConnector;
  int32_t ConnectorType;
  uint8_t Bold;
  uint8_t Italic;
  WCHAR PictureFile[260];
  WCHAR FontName[128];
  WCHAR Text[2048];
  uint8_t Padding[2];

  static constexpr uint32_t kSize = 5072;
};

#pragma pack(pop)

static_assert(sizeof(xlsborderinfo) == 16 && offsetof(xlsborderinfo, LineStyle) == 0 &&
              offsetof(xlsborderinfo, Weight) == 4 && offsetof(xlsborderinfo, Color) == 8 &&
              offsetof(xlsborderinfo, FromCondition) == 12);
static_assert(sizeof(xlsdiagonalinfo) == 12 && offsetof(xlsdiagonalinfo, LineStyle) == 0 &&
              offsetof(xlsdiagonalinfo, Weight) == 4 && offsetof(xlsdiagonalinfo, Color) == 8);

static_assert(sizeof(xlscellinfo) == xlscellinfo::kSize);
static_assert(offsetof(xlscellinfo, RecordSize) == 0);
static_assert(offsetof(xlscellinfo, Reserved) == 4);
static_assert(offsetof(xlscellinfo, Left) == 8);
static_assert(offsetof(xlscellinfo, Top) == 16);
static_assert(offsetof(xlscellinfo, Width) == 24);
static_assert(offsetof(xlscellinfo, Height) == 32);
static_assert(offsetof(xlscellinfo, MergeWidth) == 40);
static_assert(offsetof(xlscellinfo, MergeHeight) == 48);
static_assert(offsetof(xlscellinfo, FontSize) == 56);
static_assert(offsetof(xlscellinfo, Orientation) == 64);
static_assert(offsetof(xlscellinfo, IndentLevel) == 68);
static_assert(offsetof(xlscellinfo, HorizontalAlignment) == 72);
static_assert(offsetof(xlscellinfo, VerticalAlignment) == 76);
static_assert(offsetof(xlscellinfo, InteriorColor) == 80);
static_assert(offsetof(xlscellinfo, InteriorColorIndex) == 84);
static_assert(offsetof(xlscellinfo, Pattern) == 88);
static_assert(offsetof(xlscellinfo, PatternColor) == 92);
static_assert(offsetof(xlscellinfo, Underline) == 96);
static_assert(offsetof(xlscellinfo, FontColor) == 100);
static_assert(offsetof(xlscellinfo, WrapText) == 104);
static_assert(offsetof(xlscellinfo, Bold) == 105);
static_assert(offsetof(xlscellinfo, Italic) == 106);
static_assert(offsetof(xlscellinfo, Strikethrough) == 107);
static_assert(offsetof(xlscellinfo, LeftBorder) == 108);
static_assert(offsetof(xlscellinfo, TopBorder) == 124);
static_assert(offsetof(xlscellinfo, RightBorder) == 140);
static_assert(offsetof(xlscellinfo, BottomBorder) == 156);
static_assert(offsetof(xlscellinfo, DiagonalDown) == 172);
static_assert(offsetof(xlscellinfo, DiagonalUp) == 184);
static_assert(offsetof(xlscellinfo, Address) == 196);
static_assert(offsetof(xlscellinfo, MergeAddress) == 260);
static_assert(offsetof(xlscellinfo, Text) == 388);
static_assert(offsetof(xlscellinfo, Formula) == 8580);
static_assert(offsetof(xlscellinfo, FieldText) == 9604);
static_assert(offsetof(xlscellinfo, CharFonts) == 10116);
static_assert(offsetof(xlscellinfo, FontName) == 12164);
static_assert(offsetof(xlscellinfo, AreaAddress) == 12676);
static_assert(offsetof(xlscellinfo, SheetName) == 12804);

static_assert(sizeof(xlsshapeinfo) == xlsshapeinfo::kSize);
static_assert(offsetof(xlsshapeinfo, RecordSize) == 0);
static_assert(offsetof(xlsshapeinfo, Reserved) == 4);
static_assert(offsetof(xlsshapeinfo, Left) == 8);
static_assert(offsetof(xlsshapeinfo, Top) == 16);
static_assert(offsetof(xlsshapeinfo, Width) == 24);
static_assert(offsetof(xlsshapeinfo, Height) == 32);
static_assert(offsetof(xlsshapeinfo, Rotation) == 40);
static_assert(offsetof(xlsshapeinfo, FontSize) == 48);
static_assert(offsetof(xlsshapeinfo, LineWeight) == 56);
static_assert(offsetof(xlsshapeinfo, LineTransparency) == 64);
static_assert(offsetof(xlsshapeinfo, FillTransparency) == 72);
static_assert(offsetof(xlsshapeinfo, Adjustment1) == 80);
static_assert(offsetof(xlsshapeinfo, Adjustment2) == 88);
static_assert(offsetof(xlsshapeinfo, LineVisible) == 96);
static_assert(offsetof(xlsshapeinfo, LineColor) == 100);
static_assert(offsetof(xlsshapeinfo, DashStyle) == 104);
static_assert(offsetof(xlsshapeinfo, BeginArrowheadStyle) == 108);
static_assert(offsetof(xlsshapeinfo, BeginArrowheadLength) == 112);
static_assert(offsetof(xlsshapeinfo, BeginArrowheadWidth) == 116);
static_assert(offsetof(xlsshapeinfo, EndArrowheadStyle) == 120);
static_assert(offsetof(xlsshapeinfo, EndArrowheadLength) == 124);
static_assert(offsetof(xlsshapeinfo, EndArrowheadWidth) == 128);
static_assert(offsetof(xlsshapeinfo, FillColor) == 132);
static_assert(offsetof(xlsshapeinfo, FillVisible) == 136);
static_assert(offsetof(xlsshapeinfo, VerticalFlip) == 140);
static_assert(offsetof(xlsshapeinfo, HorizontalFlip) == 144);
static_assert(offsetof(xlsshapeinfo, ShapeType) == 148);
static_assert(offsetof(xlsshapeinfo, AutoShapeType) == 152);
static_assert(offsetof(xlsshapeinfo, FormControlType) == 156);
static_assert(offsetof(xlsshapeinfo, ControlValue) == 160);
static_assert(offsetof(xlsshapeinfo, ControlMin) == 164);
static_assert(offsetof(xlsshapeinfo, ControlMax) == 168);
static_assert(offsetof(xlsshapeinfo, TextHAlign) == 172);
static_assert(offsetof(xlsshapeinfo, TextVAlign) == 176);
static_assert(offsetof(xlsshapeinfo, Underline) == 180);
static_assert(offsetof(xlsshapeinfo, FontColor) == 184);
static_assert(offsetof(xlsshapeinfo, IsConnector) == 188);
static_assert(offsetof(xlsshapeinfo, ConnectorType) == 192);
static_assert(offsetof(xlsshapeinfo, Bold) == 196);
static_assert(offsetof(xlsshapeinfo, Italic) == 197);
static_assert(offsetof(xlsshapeinfo, PictureFile) == 198);
static_assert(offsetof(xlsshapeinfo, FontName) == 718);
static_assert(offsetof(xlsshapeinfo, Text) == 974);
static_assert(offsetof(xlsshapeinfo, Padding) == 5070);

// The texts of a record's fixed fields. A record comes from another module, so a
// field is never trusted to hold its terminator.
class CXlsRecordText {
 public:
  virtual ~CXlsRecordText();

  // The field's text up to its first zero, and never more than capacity - 1
  // characters (all a field may hold).
  static CString Read(const WCHAR* pField, size_t nCapacity);
  template <size_t N>
  static CString Read(const WCHAR (&field)[N]) {
    return Read(field, N);
  }
  // Copies at most capacity - 1 characters, one fewer where the cut would split a
  // surrogate pair, and zero-fills the rest of the field.
  static void Write(WCHAR* pField, size_t nCapacity, LPCTSTR pszText);
  template <size_t N>
  static void Write(WCHAR (&field)[N], LPCTSTR pszText) {
    Write(field, N, pszText);
  }
};
