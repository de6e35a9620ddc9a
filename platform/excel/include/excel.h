// Excel's object model as type-library interfaces, in the form the compiler's import
// of Excel's type library gives them: in namespace Excel, each interface is a dual
// interface (IDispatch plus a table of raw methods get_X, put_X and raw_X that return
// HRESULTs), with wrappers GetX, PutX and X that return the value and throw _com_error
// (with Excel's error object: _com_error::Description()) on failure, and a smart
// pointer XPtr. Parameters named lcid take the locale as Excel's type library has it
// (0 or 1024; Excel ignores it). Optional arguments are VARIANTs; vtMissing leaves
// them out. Lengths are points, colours 0x00BBGGRR.
//
// Only the members the stand-in Excel serves are declared. The same members are
// reachable late-bound through IDispatch by name and by the DISPIDs of Excel's type
// library (listed in the platform's dispatch tables, src/DispatchTables.cpp).
//
// Written by platform/excel/typelib/typelib.py from its member lists.
#pragma once
#include <comdef.h>
#include <mso.h>

namespace Excel {

// ---- Constants ----
// Fixed to 32 bits as the type library's compiler makes every enumeration, so that the
// edge indexes of a format condition (xlTop -4160 ...) pass through it intact.
enum XlBordersIndex : int {
  // With enumerators from 5 to 12, a plain enum would have a value range of only 0 to 15, and
  // converting -4160 to it would be undefined; the int base makes such an index representable. A
  // loop from 7 to 10 visits the four outer edges, while 5 and 6 are the diagonals and 11 and 12
  // the lines between cells.
  xlDiagonalDown = 5, xlDiagonalUp = 6, xlEdgeLeft = 7, xlEdgeTop = 8, xlEdgeBottom = 9, xlEdgeRight = 10,
  xlInsideVertical = 11, xlInsideHorizontal = 12
};
// Range::GetAddress takes this by type, with xlA1 as its default. The values are plain numbers and
// not flags, so they must not be combined with a bitwise or.
enum XlReferenceStyle { xlA1 = 1, xlR1C1 = -4150 };
// Range::Find takes this as a VARIANT, so the compiler doesn't check that the constant belongs
// here. xlByRows and xlWhole are both 1, and a mix-up between the two arguments passes unnoticed.
enum XlSearchOrder { xlByRows = 1, xlByColumns = 2 };
// Unlike the other choices of Range::Find, this one is a typed parameter with the default xlNext.
// vtMissing can't stand in for it, so a call that sets MatchCase has to name a direction as well.
enum XlSearchDirection { xlNext = 1, xlPrevious = 2 };
enum XlFindLookIn { xlFormulas = -4123, xlComments = -4144, xlValues = -4163 };
enum XlLookAt { xlWhole = 1, xlPart = 2 };
// Not a truth value, although visible is -1 and hidden is 0: xlSheetVeryHidden is 2 and would pass
// a test for non-zero. Compare with xlSheetVisible to learn whether a sheet shows.
enum XlSheetVisibility { xlSheetVisible = -1, xlSheetHidden = 0, xlSheetVeryHidden = 2 };
enum XlLineStyle {
  // The enums here are unscoped, so their names all land in namespace Excel and must be unique
  // there. That is why this value for no line is xlLineStyleNone, while xlNone in Constants
  // carries the same -4142.
  xlContinuous = 1, xlDash = -4115, xlDashDot = 4, xlDashDotDot = 5, xlDot = -4118, xlDouble = -4119,
  xlLineStyleNone = -4142, xlSlantDashDot = 13
};
// The numbers don't rise with thickness: xlThin is 2, xlMedium is -4138 and xlThick is 4.
// Comparing weights with < would put medium below hairline, so map them to an order of your own
// first.
enum XlBorderWeight { xlHairline = 1, xlThin = 2, xlMedium = -4138, xlThick = 4 };
enum XlHAlign {
  // These share their numbers with Constants (xlHAlignCenter and xlCenter are both -4108), so a
  // value read from a Range can be compared with either name. TextFrame returns this enum by type,
  // and Range returns the number in a VARIANT.
  xlHAlignCenter = -4108, xlHAlignCenterAcrossSelection = 7, xlHAlignDistributed = -4117, xlHAlignFill = 5,
  xlHAlignGeneral = 1, xlHAlignJustify = -4130, xlHAlignLeft = -4131, xlHAlignRight = -4152
};
enum XlVAlign {
  // Centre is -4108 here and in XlHAlign, so the number alone doesn't tell which axis it came
  // from. Keep horizontal and vertical values in separate variables.
  xlVAlignBottom = -4107, xlVAlignCenter = -4108, xlVAlignDistributed = -4117, xlVAlignJustify = -4130,
  xlVAlignTop = -4160
};
// Other orientations are degrees from -90 to 90.
enum XlOrientation { xlDownward = -4170, xlHorizontal = -4128, xlUpward = -4171, xlVertical = -4166 };
// No underline is -4142 and not zero, so a test for non-zero reports underlined text where there
// is none. Font::GetUnderline returns the value in a VARIANT; compare it with
// xlUnderlineStyleNone.
enum XlUnderlineStyle {
  xlUnderlineStyleDouble = -4119, xlUnderlineStyleDoubleAccounting = 5, xlUnderlineStyleNone = -4142,
  xlUnderlineStyleSingle = 2, xlUnderlineStyleSingleAccounting = 4
};
enum XlPattern {
  // An unfilled cell reports xlPatternNone (-4142) and a plainly filled one xlPatternSolid (1).
  // The two gradient values, 4000 and 4001, lie apart from the hatch patterns, so a table indexed
  // by pattern needs a lookup and not an array.
  xlPatternAutomatic = -4105, xlPatternChecker = 9, xlPatternCrissCross = 16, xlPatternDown = -4121,
  xlPatternGray16 = 17, xlPatternGray25 = -4124, xlPatternGray50 = -4125, xlPatternGray75 = -4126,
  xlPatternGray8 = 18, xlPatternGrid = 15, xlPatternHorizontal = -4128, xlPatternLightDown = 13,
  xlPatternLightHorizontal = 11, xlPatternLightUp = 14, xlPatternLightVertical = 12, xlPatternNone = -4142,
  xlPatternSemiGray75 = 10, xlPatternSolid = 1, xlPatternUp = -4162, xlPatternVertical = -4166,
  xlPatternLinearGradient = 4000, xlPatternRectangularGradient = 4001
};
// These two are markers that share the slot of an ordinary palette index, which in Excel runs from
// 1 to 56. Check for both before using a colour index as a subscript, as -4105 or -4142 would
// reach far outside a palette array.
enum XlColorIndex { xlColorIndexAutomatic = -4105, xlColorIndexNone = -4142 };
enum Constants {
  // Some values repeat inside this enum: xlGeneral and xlSolid are both 1. They can't both be case
  // labels of one switch, and the number 1 has to be read by the property it came from.
  xlAutomatic = -4105, xlBottom = -4107, xlCenter = -4108, xlDistributed = -4117, xlGeneral = 1,
  xlJustify = -4130, xlLeft = -4131, xlNone = -4142, xlRight = -4152, xlSolid = 1, xlTop = -4160
};
// Goes in as the RangeValueDataType argument of Range::GetValue and Range::PutValue. Leaving the
// argument out with vtMissing gives the default form, so the constant is needed mainly for the two
// XML forms.
enum XlRangeValueDataType { xlRangeValueDefault = 10, xlRangeValueXMLSpreadsheet = 11, xlRangeValueMSPersistXML = 12 };
// Meant for the Template argument of Workbooks::Add, which is a VARIANT that can also hold a file
// name. Pass the constant as a number, since the text "-4167" would be taken for a file.
enum XlWBATemplate { xlWBATChart = -4109, xlWBATExcel4IntlMacroSheet = 4, xlWBATExcel4MacroSheet = 3, xlWBATWorksheet = -4167 };
enum XlFileFormat {
  // xlOpenXMLWorkbook and xlWorkbookDefault are both 51, so a switch can list just one of them. In
  // Excel 51 is the format without macros and 52 the one with them, and the extension given to
  // SaveAs has to agree with the choice.
  xlCSV = 6, xlOpenXMLWorkbook = 51, xlOpenXMLWorkbookMacroEnabled = 52, xlExcel8 = 56, xlWorkbookNormal = -4143,
  xlWorkbookDefault = 51
};
// Used for the AccessMode argument of _Workbook::SaveAs. It is the seventh argument there, so
// reaching it by position means filling the six before it, with vtMissing where nothing is to be
// said.
enum XlSaveAsAccessMode { xlNoChange = 1, xlShared = 2, xlExclusive = 3 };
enum XlFormControl {
  // The push button is 0, which is also what a zeroed variable of this type holds. Zero therefore
  // can't serve as a mark for "not a control"; check the shape's type before asking for its
  // control type.
  xlButtonControl = 0, xlCheckBox = 1, xlDropDown = 2, xlEditBox = 3, xlGroupBox = 4, xlLabel = 5, xlListBox = 6,
  xlOptionButton = 7, xlScrollBar = 8, xlSpinner = 9
};
// The two arguments of Shape::CopyPicture are untyped VARIANTs, and xlPrinter here and xlBitmap in
// the next enum are both 2. Swapping the arguments would compile and ask for something else.
enum XlPictureAppearance { xlPrinter = 2, xlScreen = 1 };
enum XlCopyPictureFormat { xlBitmap = 2, xlPicture = -4147 };
// An unticked box is -4146 and not 0, so `if (value)` is true for it too. ControlFormat::GetValue
// returns the state as a long; compare it with xlOn.
enum XlCheckboxState { xlOn = 1, xlOff = -4146, xlMixed = 2 };
enum XlCVError {
  // A cell error arrives as a VARIANT of type VT_ERROR whose scode is 0x800A0000 plus this number.
  // For xlErrDiv0, 2007 is 0x7D7, giving 0x800A07D7 or -2146826281. Compare the low 16 bits with
  // these constants, not the whole scode.
  xlErrDiv0 = 2007, xlErrNA = 2042, xlErrName = 2029, xlErrNull = 2000, xlErrNum = 2036, xlErrRef = 2023,
  xlErrValue = 2015, xlErrGettingData = 2043
};

// The interfaces name each other in circles (_Application hands out Workbooks, that hands out
// _Workbook, and each leads back to _Application), so all must be known by name before the first
// body. A new interface needs an entry here, an ID below, a smart pointer typedef and then its
// body.
struct _Application;
struct Workbooks;
struct _Workbook;
struct Sheets;
struct _Worksheet;
struct _Chart;
struct Range;
struct Areas;
struct Font;
struct Characters;
struct Interior;
struct Borders;
struct Border;
struct Comment;
struct Hyperlinks;
struct FormatConditions;
struct FormatCondition;
struct PageSetup;
struct Names;
// Some parameters are also called Name, as in Evaluate. Inside such a function the parameter hides
// this type, so the type would have to be written Excel::Name there.
struct Name;
struct Window;
struct Shapes;
struct Shape;
struct GroupShapes;
struct Adjustments;
struct ColorFormat;
struct LineFormat;
struct FillFormat;
struct TextFrame;
struct ConnectorFormat;
struct ControlFormat;
struct Windows;

}  // namespace Excel

// __uuidof needs an ID for each interface, and both the smart pointers and the error path of the
// wrappers rely on it. The names are written out in full because namespace Excel is closed at this
// point.
DECLARE_UUIDOF(Excel::_Application, "000208D5-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Workbooks, "000208DB-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::_Workbook, "000208DA-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Sheets, "000208D7-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::_Worksheet, "000208D8-0000-0000-C000-000000000046");
// The IDs in this block share everything after the first eight digits, and neighbours differ by a
// single one: 000208D6 here, 000208D5 for _Application, 000208D7 for Sheets. A slip gives another
// valid-looking ID, which shows up as a failed or wrong QueryInterface at run time and not when
// compiling.
DECLARE_UUIDOF(Excel::_Chart, "000208D6-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Range, "00020846-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Areas, "000208B5-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Font, "0002084D-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Characters, "00020878-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Interior, "00020870-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Borders, "00020855-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Border, "00020854-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Comment, "00024427-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Hyperlinks, "00024430-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::FormatConditions, "00024424-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::FormatCondition, "00024425-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::PageSetup, "000208B4-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Names, "000208B8-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Name, "000208B9-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Window, "00020893-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Shapes, "0002443A-0000-0000-C000-000000000046");
// Shape has 00024439 and its collection Shapes 0002443A, so the order of the IDs doesn't follow
// the order of the declarations. Don't work out one ID from its neighbour.
DECLARE_UUIDOF(Excel::Shape, "00024439-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::GroupShapes, "0002443C-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Adjustments, "0002443E-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::ColorFormat, "0002441D-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::LineFormat, "0002441E-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::FillFormat, "0002441F-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::TextFrame, "0002442B-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::ConnectorFormat, "00024436-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::ControlFormat, "00024440-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Excel::Windows, "00020892-0000-0000-C000-000000000046");

namespace Excel {

// Defines _ApplicationPtr as a _com_ptr_t tied to the interface's ID. It counts references by
// itself, and assigning a pointer of another interface type to it runs QueryInterface. The
// typedefs come before the interface bodies because the wrapper declarations use them as return
// types.
_COM_SMARTPTR_TYPEDEF(_Application, __uuidof(_Application));
_COM_SMARTPTR_TYPEDEF(Workbooks, __uuidof(Workbooks));
_COM_SMARTPTR_TYPEDEF(_Workbook, __uuidof(_Workbook));
_COM_SMARTPTR_TYPEDEF(Sheets, __uuidof(Sheets));
_COM_SMARTPTR_TYPEDEF(_Worksheet, __uuidof(_Worksheet));
_COM_SMARTPTR_TYPEDEF(_Chart, __uuidof(_Chart));
// The macro builds the typedef's name by pasting Ptr onto its first argument, so it must get the
// bare name inside the namespace. Excel::Range could not be pasted into a valid new name.
_COM_SMARTPTR_TYPEDEF(Range, __uuidof(Range));
_COM_SMARTPTR_TYPEDEF(Areas, __uuidof(Areas));
_COM_SMARTPTR_TYPEDEF(Font, __uuidof(Font));
_COM_SMARTPTR_TYPEDEF(Characters, __uuidof(Characters));
_COM_SMARTPTR_TYPEDEF(Interior, __uuidof(Interior));
_COM_SMARTPTR_TYPEDEF(Borders, __uuidof(Borders));
_COM_SMARTPTR_TYPEDEF(Border, __uuidof(Border));
_COM_SMARTPTR_TYPEDEF(Comment, __uuidof(Comment));
_COM_SMARTPTR_TYPEDEF(Hyperlinks, __uuidof(Hyperlinks));
_COM_SMARTPTR_TYPEDEF(FormatConditions, __uuidof(FormatConditions));
_COM_SMARTPTR_TYPEDEF(FormatCondition, __uuidof(FormatCondition));
_COM_SMARTPTR_TYPEDEF(PageSetup, __uuidof(PageSetup));
_COM_SMARTPTR_TYPEDEF(Names, __uuidof(Names));
_COM_SMARTPTR_TYPEDEF(Name, __uuidof(Name));
_COM_SMARTPTR_TYPEDEF(Window, __uuidof(Window));
_COM_SMARTPTR_TYPEDEF(Shapes, __uuidof(Shapes));
_COM_SMARTPTR_TYPEDEF(Shape, __uuidof(Shape));
_COM_SMARTPTR_TYPEDEF(GroupShapes, __uuidof(GroupShapes));
_COM_SMARTPTR_TYPEDEF(Adjustments, __uuidof(Adjustments));
_COM_SMARTPTR_TYPEDEF(ColorFormat, __uuidof(ColorFormat));
_COM_SMARTPTR_TYPEDEF(LineFormat, __uuidof(LineFormat));
_COM_SMARTPTR_TYPEDEF(FillFormat, __uuidof(FillFormat));
_COM_SMARTPTR_TYPEDEF(TextFrame, __uuidof(TextFrame));
_COM_SMARTPTR_TYPEDEF(ConnectorFormat, __uuidof(ConnectorFormat));
_COM_SMARTPTR_TYPEDEF(ControlFormat, __uuidof(ControlFormat));
_COM_SMARTPTR_TYPEDEF(Windows, __uuidof(Windows));

// The wrappers are ordinary inline members and take no room in the table of virtual functions; the
// raw methods do, in the order written. IDispatch fills slots 0 to 6, so get_Application is slot 7
// and get_Parent slot 8. Adding, removing or moving a raw method shifts those after it, so callers
// and implementers must be built from the same declaration.
struct _Application : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  // The application is its own kind of parent, so this is typed, whereas the other interfaces
  // return their parent as an IDispatchPtr that has to be converted.
  Excel::_ApplicationPtr GetParent();
  RangePtr GetActiveCell();
  // Comes back as IDispatch because the active sheet can be a worksheet or a chart sheet.
  // Assigning it to a _WorksheetPtr asks for that interface and leaves the pointer null if the
  // object doesn't have it, so test the pointer before use.
  IDispatchPtr GetActiveSheet();
  WindowPtr GetActiveWindow();
  // In Excel there may be no open workbook, and then the call succeeds with a null pointer. Using
  // -> on a null _com_ptr_t throws E_POINTER, which is easily mistaken for a failure of the next
  // call.
  _WorkbookPtr GetActiveWorkbook();
  _bstr_t GetCaption();
  void PutCaption(_bstr_t RHS);
  RangePtr GetCells();
  Office::COMAddInsPtr GetCOMAddIns();
  Office::_CommandBarsPtr GetCommandBars();
  VARIANT_BOOL GetDisplayAlerts(long lcid = 0);
  // lcid comes first and has no default, because a default can't stand before the required RHS. A
  // call reads PutDisplayAlerts(0, VARIANT_FALSE). With both arguments integral, swapping them
  // compiles and sets the wrong value.
  void PutDisplayAlerts(long lcid, VARIANT_BOOL RHS);
  VARIANT_BOOL GetEditDirectlyInCell(long lcid = 0);
  void PutEditDirectlyInCell(long lcid, VARIANT_BOOL RHS);
  // In Excel an expression that can't be worked out usually comes back as an error value inside
  // the result, not as a failing HRESULT. Check the result for VT_ERROR even when nothing was
  // thrown; it can also hold a range object or an array.
  _variant_t Evaluate(const _variant_t& Name, long lcid = 0);
  long GetHwnd();
  _bstr_t GetName();
  HRESULT Quit();
  // Cell1 alone can hold text such as "A1:C3"; with Cell2 the two are opposite corners. On the
  // application the text is read against the active sheet, so prefer _Worksheet::GetRange where
  // the sheet matters.
  RangePtr GetRange(const _variant_t& Cell1, const _variant_t& Cell2 = vtMissing);
  VARIANT_BOOL GetScreenUpdating(long lcid = 0);
  // The setting belongs to the whole application and outlives the caller's function. Since the
  // wrappers throw, code that turns it off should read the old value first and put it back in a
  // way that also runs when an exception passes through.
  void PutScreenUpdating(long lcid, VARIANT_BOOL RHS);
  // Typed as IDispatch because the selection may be a drawing object instead of cells. A RangePtr
  // made from it is null in that case.
  IDispatchPtr GetSelection(long lcid = 0);
  SheetsPtr GetSheets();
  VARIANT_BOOL GetUserControl();
  void PutUserControl(VARIANT_BOOL RHS);
  _bstr_t GetVersion(long lcid = 0);
  VARIANT_BOOL GetVisible(long lcid = 0);
  void PutVisible(long lcid, VARIANT_BOOL RHS);
  WorkbooksPtr GetWorkbooks();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_ActiveCell)(Range** RHS) PURE;
  STDMETHOD(get_ActiveSheet)(IDispatch** RHS) PURE;
  STDMETHOD(get_ActiveWindow)(Window** RHS) PURE;
  STDMETHOD(get_ActiveWorkbook)(_Workbook** RHS) PURE;
  STDMETHOD(get_Caption)(BSTR* RHS) PURE;
  STDMETHOD(put_Caption)(BSTR RHS) PURE;
  STDMETHOD(get_Cells)(Range** RHS) PURE;
  STDMETHOD(get_COMAddIns)(Office::COMAddIns** RHS) PURE;
  STDMETHOD(get_CommandBars)(Office::_CommandBars** RHS) PURE;
  STDMETHOD(get_DisplayAlerts)(long lcid, VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_DisplayAlerts)(long lcid, VARIANT_BOOL RHS) PURE;
  STDMETHOD(get_EditDirectlyInCell)(long lcid, VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_EditDirectlyInCell)(long lcid, VARIANT_BOOL RHS) PURE;
  // The VARIANT goes in by value as a bitwise copy of the caller's, so any string or object in it
  // still belongs to the caller. An implementation must copy what it keeps and must not clear the
  // argument.
  STDMETHOD(raw_Evaluate)(VARIANT Name, long lcid, VARIANT* RHS) PURE;
  STDMETHOD(get_Hwnd)(long* RHS) PURE;
  STDMETHOD(get_Name)(BSTR* RHS) PURE;
  STDMETHOD(raw_Quit)() PURE;
  STDMETHOD(get_Range)(VARIANT Cell1, VARIANT Cell2, Range** RHS) PURE;
  STDMETHOD(get_ScreenUpdating)(long lcid, VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_ScreenUpdating)(long lcid, VARIANT_BOOL RHS) PURE;
  STDMETHOD(get_Selection)(long lcid, IDispatch** RHS) PURE;
  STDMETHOD(get_Sheets)(Sheets** RHS) PURE;
  STDMETHOD(get_UserControl)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_UserControl)(VARIANT_BOOL RHS) PURE;
  STDMETHOD(get_Version)(long lcid, BSTR* RHS) PURE;
  STDMETHOD(get_Visible)(long lcid, VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_Visible)(long lcid, VARIANT_BOOL RHS) PURE;
  STDMETHOD(get_Workbooks)(Workbooks** RHS) PURE;
};

// Collection of the open workbooks, reached through _Application::GetWorkbooks. New or opened
// workbooks come back from Add and Open directly, so there is no need to look them up as the
// active one afterwards.
struct Workbooks : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  _WorkbookPtr Add(const _variant_t& Template = vtMissing, long lcid = 0);
  // Takes no choice about saving, unlike _Workbook::Close, and applies to the whole collection. To
  // close one workbook, or to decide about its changes, call Close on the workbook itself.
  HRESULT Close(long lcid = 0);
  long GetCount();
  // Index can hold a number or a name, and the VARIANT's type decides which. In Excel numbers
  // start at 1, while a string "2" means a workbook of that name and not the second one.
  _WorkbookPtr GetItem(const _variant_t& Index);
  _WorkbookPtr Get_Default(const _variant_t& Index);
  // The optional arguments go by position, so opening read-only needs a placeholder for
  // UpdateLinks: Open(file, vtMissing, true). Passing true as the second argument would compile
  // and change the handling of links instead.
  _WorkbookPtr Open(_bstr_t Filename, const _variant_t& UpdateLinks = vtMissing, const _variant_t& ReadOnly = vtMissing, const _variant_t& Format = vtMissing, const _variant_t& Password = vtMissing, const _variant_t& WriteResPassword = vtMissing, const _variant_t& IgnoreReadOnlyRecommended = vtMissing, const _variant_t& Origin = vtMissing, const _variant_t& Delimiter = vtMissing, const _variant_t& Editable = vtMissing, const _variant_t& Notify = vtMissing, const _variant_t& Converter = vtMissing, const _variant_t& AddToMru = vtMissing, const _variant_t& Local = vtMissing, const _variant_t& CorruptLoad = vtMissing, long lcid = 0);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Add)(VARIANT Template, long lcid, _Workbook** RHS) PURE;
  STDMETHOD(raw_Close)(long lcid) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Item)(VARIANT Index, _Workbook** RHS) PURE;
  STDMETHOD(get__Default)(VARIANT Index, _Workbook** RHS) PURE;
  STDMETHOD(raw_Open)(BSTR Filename, VARIANT UpdateLinks, VARIANT ReadOnly, VARIANT Format, VARIANT Password, VARIANT WriteResPassword, VARIANT IgnoreReadOnlyRecommended, VARIANT Origin, VARIANT Delimiter, VARIANT Editable, VARIANT Notify, VARIANT Converter, VARIANT AddToMru, VARIANT Local, VARIANT CorruptLoad, long lcid, _Workbook** RHS) PURE;
};

// Gives access to a workbook's sheets, names and windows and to saving it. Members with an lcid
// take it last in getters and methods, but before RHS in PutColors and PutSaved.
struct _Workbook : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  HRESULT Activate(long lcid = 0);
  IDispatchPtr GetActiveSheet();
  // Typed as IDispatch, so the properties are read late-bound through Invoke; there is no wrapper
  // interface for them in this namespace.
  IDispatchPtr GetBuiltinDocumentProperties();
  // In Excel, leaving SaveChanges out for a workbook with unsaved changes may bring up a question
  // to the user. Code that runs unattended should pass true or false explicitly.
  HRESULT Close(const _variant_t& SaveChanges = vtMissing, const _variant_t& Filename = vtMissing, const _variant_t& RouteWorkbook = vtMissing, long lcid = 0);
  // With an index this gives one palette colour; in Excel, leaving it out gives the whole palette
  // of 56 as an array. Look at the result's type before reading it as a number.
  _variant_t GetColors(const _variant_t& Index = vtMissing, long lcid = 0);
  void PutColors(const _variant_t& Index, long lcid, const _variant_t& RHS);
  _bstr_t GetFullName(long lcid = 0);
  _bstr_t GetName();
  NamesPtr GetNames();
  // In Excel a workbook that was never saved has an empty path, and its full name is just its
  // name. Joining path, separator and name by hand goes wrong there; GetFullName covers both
  // cases.
  _bstr_t GetPath(long lcid = 0);
  VARIANT_BOOL GetReadOnly(long lcid = 0);
  HRESULT Save(long lcid = 0);
  // FileFormat is the second argument and takes an XlFileFormat number. Twelve optional arguments
  // stand before lcid, so a locale given without them all would land in one of the VARIANTs.
  HRESULT SaveAs(const _variant_t& Filename = vtMissing, const _variant_t& FileFormat = vtMissing, const _variant_t& Password = vtMissing, const _variant_t& WriteResPassword = vtMissing, const _variant_t& ReadOnlyRecommended = vtMissing, const _variant_t& CreateBackup = vtMissing, const _variant_t& AccessMode = vtMissing, const _variant_t& ConflictResolution = vtMissing, const _variant_t& AddToMru = vtMissing, const _variant_t& TextCodepage = vtMissing, const _variant_t& TextVisualLayout = vtMissing, const _variant_t& Local = vtMissing, long lcid = 0);
  HRESULT SaveCopyAs(const _variant_t& Filename = vtMissing, long lcid = 0);
  VARIANT_BOOL GetSaved(long lcid = 0);
  // In Excel, setting this to VARIANT_TRUE saves nothing; it just marks the changes as done with,
  // so that closing doesn't ask about them. Use Save when the data has to reach the file.
  void PutSaved(long lcid, VARIANT_BOOL RHS);
  SheetsPtr GetSheets();
  WindowsPtr GetWindows();
  // The same type as GetSheets but in Excel without the chart sheets, so positions can differ.
  // With sheets Data, Chart1 and Report in that order, Report is item 3 of GetSheets and item 2
  // here. Don't carry an index from one to the other.
  SheetsPtr GetWorksheets();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Activate)(long lcid) PURE;
  STDMETHOD(get_ActiveSheet)(IDispatch** RHS) PURE;
  STDMETHOD(get_BuiltinDocumentProperties)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Close)(VARIANT SaveChanges, VARIANT Filename, VARIANT RouteWorkbook, long lcid) PURE;
  STDMETHOD(get_Colors)(VARIANT Index, long lcid, VARIANT* RHS) PURE;
  STDMETHOD(put_Colors)(VARIANT Index, long lcid, VARIANT RHS) PURE;
  STDMETHOD(get_FullName)(long lcid, BSTR* RHS) PURE;
  STDMETHOD(get_Name)(BSTR* RHS) PURE;
  STDMETHOD(get_Names)(Names** RHS) PURE;
  STDMETHOD(get_Path)(long lcid, BSTR* RHS) PURE;
  STDMETHOD(get_ReadOnly)(long lcid, VARIANT_BOOL* RHS) PURE;
  STDMETHOD(raw_Save)(long lcid) PURE;
  STDMETHOD(raw_SaveAs)(VARIANT Filename, VARIANT FileFormat, VARIANT Password, VARIANT WriteResPassword, VARIANT ReadOnlyRecommended, VARIANT CreateBackup, VARIANT AccessMode, VARIANT ConflictResolution, VARIANT AddToMru, VARIANT TextCodepage, VARIANT TextVisualLayout, VARIANT Local, long lcid) PURE;
  STDMETHOD(raw_SaveCopyAs)(VARIANT Filename, long lcid) PURE;
  STDMETHOD(get_Saved)(long lcid, VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_Saved)(long lcid, VARIANT_BOOL RHS) PURE;
  STDMETHOD(get_Sheets)(Sheets** RHS) PURE;
  STDMETHOD(get_Windows)(Windows** RHS) PURE;
  STDMETHOD(get_Worksheets)(Sheets** RHS) PURE;
};

// Serves for both the sheets and the worksheets of a workbook. Its items are IDispatch because one
// collection can mix worksheets and charts, and the caller has to ask for the interface it needs.
struct Sheets : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  // Before and After are alternatives; give one and pass vtMissing for the other. To append a
  // sheet, pass the present last sheet as After: Add(vtMissing, lastSheet).
  IDispatchPtr Add(const _variant_t& Before = vtMissing, const _variant_t& After = vtMissing, const _variant_t& Count = vtMissing, const _variant_t& Type = vtMissing, long lcid = 0);
  long GetCount();
  IDispatchPtr GetItem(const _variant_t& Index);
  IDispatchPtr Get_Default(const _variant_t& Index);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Add)(VARIANT Before, VARIANT After, VARIANT Count, VARIANT Type, long lcid, IDispatch** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Item)(VARIANT Index, IDispatch** RHS) PURE;
  // The double underscore is the prefix get_ followed by the member's own name _Default. It has
  // its own slot next to get_Item, so an implementation must provide both.
  STDMETHOD(get__Default)(VARIANT Index, IDispatch** RHS) PURE;
};

// The starting point for cells, names, shapes and page settings of one sheet. The ranges it
// returns stay tied to this sheet, so they remain right when the user moves to another one.
struct _Worksheet : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  HRESULT Activate(long lcid = 0);
  RangePtr GetCells();
  RangePtr GetColumns();
  _variant_t Evaluate(const _variant_t& Name, long lcid = 0);
  long GetIndex(long lcid = 0);
  _bstr_t GetName();
  void PutName(_bstr_t RHS);
  NamesPtr GetNames();
  PageSetupPtr GetPageSetup();
  // Both corners should come from this same sheet. In Excel, mixing in a cell from another sheet
  // makes the call fail, and the wrapper throws.
  RangePtr GetRange(const _variant_t& Cell1, const _variant_t& Cell2 = vtMissing);
  RangePtr GetRows();
  HRESULT Select(const _variant_t& Replace = vtMissing, long lcid = 0);
  ShapesPtr GetShapes();
  // In Excel the used range need not start at A1. For C5:E10 GetRow is 5 and the row count 6, so
  // the last used row is 5 + 6 - 1 = 10; taking the count alone would give 6.
  RangePtr GetUsedRange(long lcid = 0);
  enum XlSheetVisibility GetVisible(long lcid = 0);
  // In Excel a workbook must keep at least one visible sheet, so hiding the last one fails and
  // throws. xlSheetVeryHidden can be set here too, and such a sheet isn't offered in Excel's own
  // list for unhiding.
  void PutVisible(long lcid, enum XlSheetVisibility RHS);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Activate)(long lcid) PURE;
  STDMETHOD(get_Cells)(Range** RHS) PURE;
  STDMETHOD(get_Columns)(Range** RHS) PURE;
  STDMETHOD(raw_Evaluate)(VARIANT Name, long lcid, VARIANT* RHS) PURE;
  STDMETHOD(get_Index)(long lcid, long* RHS) PURE;
  STDMETHOD(get_Name)(BSTR* RHS) PURE;
  STDMETHOD(put_Name)(BSTR RHS) PURE;
  STDMETHOD(get_Names)(Names** RHS) PURE;
  STDMETHOD(get_PageSetup)(PageSetup** RHS) PURE;
  STDMETHOD(get_Range)(VARIANT Cell1, VARIANT Cell2, Range** RHS) PURE;
  STDMETHOD(get_Rows)(Range** RHS) PURE;
  STDMETHOD(raw_Select)(VARIANT Replace, long lcid) PURE;
  STDMETHOD(get_Shapes)(Shapes** RHS) PURE;
  STDMETHOD(get_UsedRange)(long lcid, Range** RHS) PURE;
  STDMETHOD(get_Visible)(long lcid, enum XlSheetVisibility* RHS) PURE;
  STDMETHOD(put_Visible)(long lcid, enum XlSheetVisibility RHS) PURE;
};

// A chart that is a sheet of its own. Compared with _Worksheet it can be read and activated here
// but not renamed or hidden, as it has no PutName or PutVisible.
struct _Chart : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  HRESULT Activate(long lcid = 0);
  long GetIndex(long lcid = 0);
  _bstr_t GetName();
  enum XlSheetVisibility GetVisible(long lcid = 0);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Activate)(long lcid) PURE;
  STDMETHOD(get_Index)(long lcid, long* RHS) PURE;
  STDMETHOD(get_Name)(BSTR* RHS) PURE;
  STDMETHOD(get_Visible)(long lcid, enum XlSheetVisibility* RHS) PURE;
};

// The interface for cells, from a single one to several separate blocks. Many properties are
// VARIANTs because one answer must cover a whole range: in Excel a format that differs between the
// cells comes back as VT_NULL. Test for that before converting, since a null doesn't convert to a
// number or a flag.
struct Range : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  _variant_t Activate();
  CommentPtr AddComment(const _variant_t& Text = vtMissing);
  // In Excel, leaving the first two arguments out gives absolute references: B2:C4 comes back as
  // "$B$2:$C$4". Pass false for both to get "B2:C4", for example when building a formula that will
  // be copied.
  _bstr_t GetAddress(const _variant_t& RowAbsolute = vtMissing, const _variant_t& ColumnAbsolute = vtMissing, enum XlReferenceStyle ReferenceStyle = xlA1, const _variant_t& External = vtMissing, const _variant_t& RelativeTo = vtMissing);
  AreasPtr GetAreas();
  _variant_t AutoFit();
  BordersPtr GetBorders();
  RangePtr GetCells();
  CharactersPtr GetCharacters(const _variant_t& Start = vtMissing, const _variant_t& Length = vtMissing);
  HRESULT ClearComments();
  _variant_t ClearContents();
  long GetColumn();
  RangePtr GetColumns();
  // In Excel this counts characters of the workbook's normal font, not points. GetWidth gives the
  // same column's width in points; use that one when placing something next to cells.
  _variant_t GetColumnWidth();
  // In Excel a cell without a comment gives success and a null pointer. Test the result before
  // calling Text on it.
  CommentPtr GetComment();
  // A long holds at most 2,147,483,647, but a full sheet of 1,048,576 rows and 16,384 columns has
  // 17,179,869,184 cells. For ranges that may be that large, count the rows and the columns
  // separately and multiply in a wider type.
  long GetCount();
  _variant_t Get_Default(const _variant_t& RowIndex = vtMissing, const _variant_t& ColumnIndex = vtMissing);
  void Put_Default(const _variant_t& RowIndex, const _variant_t& ColumnIndex, const _variant_t& RHS);
  _variant_t Delete(const _variant_t& Shift = vtMissing);
  RangePtr GetEntireColumn();
  RangePtr GetEntireRow();
  // In Excel no match is not an error: the result is a null pointer. Excel also keeps LookIn,
  // LookAt, SearchOrder and MatchByte from the last search, the user's own included, so pass them
  // explicitly when the outcome depends on them.
  RangePtr Find(const _variant_t& What, const _variant_t& After = vtMissing, const _variant_t& LookIn = vtMissing, const _variant_t& LookAt = vtMissing, const _variant_t& SearchOrder = vtMissing, enum XlSearchDirection SearchDirection = xlNext, const _variant_t& MatchCase = vtMissing, const _variant_t& MatchByte = vtMissing, const _variant_t& SearchFormat = vtMissing);
  FontPtr GetFont();
  FormatConditionsPtr GetFormatConditions();
  _variant_t GetFormula();
  void PutFormula(const _variant_t& RHS);
  _variant_t GetHasFormula();
  _variant_t GetHeight();
  // In Excel this is a question for whole rows or columns. Go through GetEntireRow or
  // GetEntireColumn first; asking a single cell doesn't give a usable answer.
  _variant_t GetHidden();
  _variant_t GetHorizontalAlignment();
  void PutHorizontalAlignment(const _variant_t& RHS);
  HyperlinksPtr GetHyperlinks();
  _variant_t GetIndentLevel();
  _variant_t Insert(const _variant_t& Shift = vtMissing, const _variant_t& CopyOrigin = vtMissing);
  InteriorPtr GetInterior();
  // Positions count from the range's own top left cell, starting at 1: in B2:D5, row 2 and column
  // 3 is D3. With the second argument left out, cells are counted along the rows, so item 4 of
  // this three-column range is B3.
  _variant_t GetItem(const _variant_t& RowIndex, const _variant_t& ColumnIndex = vtMissing);
  // The three arguments have no defaults. To address a cell by a single running number, pass
  // vtMissing as ColumnIndex, so that the value still arrives as RHS.
  void PutItem(const _variant_t& RowIndex, const _variant_t& ColumnIndex, const _variant_t& RHS);
  _variant_t GetLeft();
  HRESULT Merge(const _variant_t& Across = vtMissing);
  RangePtr GetMergeArea();
  _variant_t GetMergeCells();
  // Not text: in Excel the VARIANT holds the Name object that refers to this range, and the call
  // fails when there is none. _Worksheet::GetName, by contrast, returns a string.
  _variant_t GetName();
  _variant_t GetNumberFormat();
  _variant_t GetOrientation();
  // Keeps the top left cell and changes the extent. From B2, 3 rows and 2 columns gives B2:C4. A
  // size left out keeps the present one.
  RangePtr GetResize(const _variant_t& RowSize = vtMissing, const _variant_t& ColumnSize = vtMissing);
  long GetRow();
  _variant_t GetRowHeight();
  RangePtr GetRows();
  _variant_t Select();
  // In Excel this is the text as displayed, so a number in too narrow a column reads as a row of #
  // signs. Use GetValue2 for the data itself.
  _variant_t GetText();
  _variant_t GetTop();
  _variant_t GetValue(const _variant_t& RangeValueDataType = vtMissing);
  // The data type comes before the value. Writing a plain value takes PutValue(vtMissing, value);
  // PutValue2 has no such argument and is the shorter way.
  void PutValue(const _variant_t& RangeValueDataType, const _variant_t& RHS);
  // In Excel one cell gives a single value, and several give a two-dimensional array of VARIANTs
  // whose bounds start at 1: for 3 rows and 2 columns the indexes run 1 to 3 and 1 to 2. Check for
  // VT_ARRAY first. Dates and currency come as plain doubles here, unlike from GetValue.
  _variant_t GetValue2();
  void PutValue2(const _variant_t& RHS);
  _variant_t GetVerticalAlignment();
  void PutVerticalAlignment(const _variant_t& RHS);
  _variant_t GetWidth();
  _WorksheetPtr GetWorksheet();
  _variant_t GetWrapText();
  void PutWrapText(const _variant_t& RHS);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  // Has a VARIANT result, unlike raw_Activate of a sheet or workbook, which returns just the
  // HRESULT. The raw signatures must keep this difference, since the two forms take different
  // arguments.
  STDMETHOD(raw_Activate)(VARIANT* RHS) PURE;
  STDMETHOD(raw_AddComment)(VARIANT Text, Comment** RHS) PURE;
  STDMETHOD(get_Address)(VARIANT RowAbsolute, VARIANT ColumnAbsolute, enum XlReferenceStyle ReferenceStyle, VARIANT External, VARIANT RelativeTo, BSTR* RHS) PURE;
  STDMETHOD(get_Areas)(Areas** RHS) PURE;
  STDMETHOD(raw_AutoFit)(VARIANT* RHS) PURE;
  STDMETHOD(get_Borders)(Borders** RHS) PURE;
  STDMETHOD(get_Cells)(Range** RHS) PURE;
  STDMETHOD(get_Characters)(VARIANT Start, VARIANT Length, Characters** RHS) PURE;
  STDMETHOD(raw_ClearComments)() PURE;
  STDMETHOD(raw_ClearContents)(VARIANT* RHS) PURE;
  STDMETHOD(get_Column)(long* RHS) PURE;
  STDMETHOD(get_Columns)(Range** RHS) PURE;
  STDMETHOD(get_ColumnWidth)(VARIANT* RHS) PURE;
  STDMETHOD(get_Comment)(Comment** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get__Default)(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT* RHS) PURE;
  STDMETHOD(put__Default)(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT RHS) PURE;
  STDMETHOD(raw_Delete)(VARIANT Shift, VARIANT* RHS) PURE;
  STDMETHOD(get_EntireColumn)(Range** RHS) PURE;
  STDMETHOD(get_EntireRow)(Range** RHS) PURE;
  // SearchDirection goes by value as an enum between VARIANTs. An implementation can count on it
  // being present, but has to check each of the optional VARIANTs for VT_ERROR with
  // DISP_E_PARAMNOTFOUND, which is how vtMissing marks an argument left out.
  STDMETHOD(raw_Find)(VARIANT What, VARIANT After, VARIANT LookIn, VARIANT LookAt, VARIANT SearchOrder, enum XlSearchDirection SearchDirection, VARIANT MatchCase, VARIANT MatchByte, VARIANT SearchFormat, Range** RHS) PURE;
  STDMETHOD(get_Font)(Font** RHS) PURE;
  STDMETHOD(get_FormatConditions)(FormatConditions** RHS) PURE;
  STDMETHOD(get_Formula)(VARIANT* RHS) PURE;
  STDMETHOD(put_Formula)(VARIANT RHS) PURE;
  STDMETHOD(get_HasFormula)(VARIANT* RHS) PURE;
  STDMETHOD(get_Height)(VARIANT* RHS) PURE;
  STDMETHOD(get_Hidden)(VARIANT* RHS) PURE;
  STDMETHOD(get_HorizontalAlignment)(VARIANT* RHS) PURE;
  STDMETHOD(put_HorizontalAlignment)(VARIANT RHS) PURE;
  STDMETHOD(get_Hyperlinks)(Hyperlinks** RHS) PURE;
  STDMETHOD(get_IndentLevel)(VARIANT* RHS) PURE;
  STDMETHOD(raw_Insert)(VARIANT Shift, VARIANT CopyOrigin, VARIANT* RHS) PURE;
  STDMETHOD(get_Interior)(Interior** RHS) PURE;
  STDMETHOD(get_Item)(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT* RHS) PURE;
  STDMETHOD(put_Item)(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT RHS) PURE;
  STDMETHOD(get_Left)(VARIANT* RHS) PURE;
  STDMETHOD(raw_Merge)(VARIANT Across) PURE;
  STDMETHOD(get_MergeArea)(Range** RHS) PURE;
  STDMETHOD(get_MergeCells)(VARIANT* RHS) PURE;
  STDMETHOD(get_Name)(VARIANT* RHS) PURE;
  STDMETHOD(get_NumberFormat)(VARIANT* RHS) PURE;
  STDMETHOD(get_Orientation)(VARIANT* RHS) PURE;
  STDMETHOD(get_Resize)(VARIANT RowSize, VARIANT ColumnSize, Range** RHS) PURE;
  STDMETHOD(get_Row)(long* RHS) PURE;
  STDMETHOD(get_RowHeight)(VARIANT* RHS) PURE;
  STDMETHOD(get_Rows)(Range** RHS) PURE;
  STDMETHOD(raw_Select)(VARIANT* RHS) PURE;
  STDMETHOD(get_Text)(VARIANT* RHS) PURE;
  STDMETHOD(get_Top)(VARIANT* RHS) PURE;
  STDMETHOD(get_Value)(VARIANT RangeValueDataType, VARIANT* RHS) PURE;
  STDMETHOD(put_Value)(VARIANT RangeValueDataType, VARIANT RHS) PURE;
  STDMETHOD(get_Value2)(VARIANT* RHS) PURE;
  STDMETHOD(put_Value2)(VARIANT RHS) PURE;
  STDMETHOD(get_VerticalAlignment)(VARIANT* RHS) PURE;
  STDMETHOD(put_VerticalAlignment)(VARIANT RHS) PURE;
  STDMETHOD(get_Width)(VARIANT* RHS) PURE;
  STDMETHOD(get_Worksheet)(_Worksheet** RHS) PURE;
  STDMETHOD(get_WrapText)(VARIANT* RHS) PURE;
  STDMETHOD(put_WrapText)(VARIANT RHS) PURE;
};

// A range made of several blocks splits into them here. In Excel GetRow, GetColumn and the row
// count of such a range describe its first block, so code that walks cells by position should loop
// over the areas first.
struct Areas : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  long GetCount();
  // Takes a plain long and no name, unlike the collections with a VARIANT index. In Excel the
  // count starts at 1, so a loop runs from 1 up to and including GetCount.
  RangePtr GetItem(long Index);
  RangePtr Get_Default(long Index);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Item)(long Index, Range** RHS) PURE;
  STDMETHOD(get__Default)(long Index, Range** RHS) PURE;
};

// Shared by cells, runs of characters and format conditions. Its values are VARIANTs because the
// text it covers can be mixed; in Excel a half bold cell then answers VT_NULL, which is neither
// true nor false.
struct Font : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  _variant_t GetBold();
  // A C++ bool converts to VT_BOOL. VARIANT_TRUE does not: it is a short, and _variant_t takes a
  // short as VT_I2 unless told otherwise, so write _variant_t(VARIANT_TRUE, VT_BOOL) or just true.
  void PutBold(const _variant_t& RHS);
  _variant_t GetColor();
  _variant_t GetColorIndex();
  _variant_t GetFontStyle();
  _variant_t GetItalic();
  void PutItalic(const _variant_t& RHS);
  _variant_t GetName();
  _variant_t GetSize();
  _variant_t GetStrikethrough();
  _variant_t GetSubscript();
  _variant_t GetSuperscript();
  _variant_t GetUnderline();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Bold)(VARIANT* RHS) PURE;
  STDMETHOD(put_Bold)(VARIANT RHS) PURE;
  STDMETHOD(get_Color)(VARIANT* RHS) PURE;
  STDMETHOD(get_ColorIndex)(VARIANT* RHS) PURE;
  STDMETHOD(get_FontStyle)(VARIANT* RHS) PURE;
  STDMETHOD(get_Italic)(VARIANT* RHS) PURE;
  STDMETHOD(put_Italic)(VARIANT RHS) PURE;
  STDMETHOD(get_Name)(VARIANT* RHS) PURE;
  STDMETHOD(get_Size)(VARIANT* RHS) PURE;
  STDMETHOD(get_Strikethrough)(VARIANT* RHS) PURE;
  STDMETHOD(get_Subscript)(VARIANT* RHS) PURE;
  STDMETHOD(get_Superscript)(VARIANT* RHS) PURE;
  STDMETHOD(get_Underline)(VARIANT* RHS) PURE;
};

// A stretch of text in a cell or a shape, with its own font. To find where the format changes
// inside a text, ask for one character at a time with Start and Length and compare the fonts.
struct Characters : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  _bstr_t GetCaption();
  long GetCount();
  FontPtr GetFont();
  _bstr_t GetText();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Caption)(BSTR* RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Font)(Font** RHS) PURE;
  STDMETHOD(get_Text)(BSTR* RHS) PURE;
};

// A cell's fill. The pattern decides what the colours mean: in Excel, a cell with xlPatternNone
// still reports a colour, namely white, so read GetPattern before treating GetColor as a fill the
// user chose.
struct Interior : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  _variant_t GetColor();
  _variant_t GetColorIndex();
  void PutColorIndex(const _variant_t& RHS);
  _variant_t GetPattern();
  _variant_t GetPatternColor();
  _variant_t GetPatternColorIndex();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Color)(VARIANT* RHS) PURE;
  STDMETHOD(get_ColorIndex)(VARIANT* RHS) PURE;
  STDMETHOD(put_ColorIndex)(VARIANT RHS) PURE;
  STDMETHOD(get_Pattern)(VARIANT* RHS) PURE;
  STDMETHOD(get_PatternColor)(VARIANT* RHS) PURE;
  STDMETHOD(get_PatternColorIndex)(VARIANT* RHS) PURE;
};

// Its direct properties speak for the borders as a group, and GetItem leads to one edge as a
// Border. Changes go through the single Border, as this interface has no put methods.
struct Borders : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  _variant_t GetColor();
  _variant_t GetColorIndex();
  long GetCount();
  BorderPtr GetItem(enum XlBordersIndex Index);
  // The same typed index as GetItem. A constant of another enum, such as xlTop, doesn't convert to
  // XlBordersIndex by itself and needs a static_cast.
  BorderPtr Get_Default(enum XlBordersIndex Index);
  _variant_t GetLineStyle();
  _variant_t GetWeight();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Color)(VARIANT* RHS) PURE;
  STDMETHOD(get_ColorIndex)(VARIANT* RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Item)(enum XlBordersIndex Index, Border** RHS) PURE;
  STDMETHOD(get__Default)(enum XlBordersIndex Index, Border** RHS) PURE;
  STDMETHOD(get_LineStyle)(VARIANT* RHS) PURE;
  STDMETHOD(get_Weight)(VARIANT* RHS) PURE;
};

// One edge of a range, and the place where line style, weight and colour index can be set. In
// Excel not every style goes with every weight, and setting one may change the other, so read back
// what matters after setting both.
struct Border : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  _variant_t GetColor();
  _variant_t GetColorIndex();
  void PutColorIndex(const _variant_t& RHS);
  _variant_t GetLineStyle();
  void PutLineStyle(const _variant_t& RHS);
  _variant_t GetWeight();
  void PutWeight(const _variant_t& RHS);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Color)(VARIANT* RHS) PURE;
  STDMETHOD(get_ColorIndex)(VARIANT* RHS) PURE;
  STDMETHOD(put_ColorIndex)(VARIANT RHS) PURE;
  STDMETHOD(get_LineStyle)(VARIANT* RHS) PURE;
  STDMETHOD(put_LineStyle)(VARIANT RHS) PURE;
  STDMETHOD(get_Weight)(VARIANT* RHS) PURE;
  STDMETHOD(put_Weight)(VARIANT RHS) PURE;
};

// A cell's note, obtained from Range::GetComment or AddComment. After Delete the pointer still
// holds a valid object reference, but the note behind it is gone, so don't call Text on it again.
struct Comment : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  HRESULT Delete();
  // Reads and writes through one method: with the arguments left out it returns the text, and with
  // Text given it changes it. Being a method and not a property, it has no Get or Put form.
  _bstr_t Text(const _variant_t& Text = vtMissing, const _variant_t& Start = vtMissing, const _variant_t& Overwrite = vtMissing);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Delete)() PURE;
  STDMETHOD(raw_Text)(VARIANT Text, VARIANT Start, VARIANT Overwrite, BSTR* RHS) PURE;
};

struct Hyperlinks : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  long GetCount();
  // Acts on all links of the collection at once. There is no access to single links here, so to
  // remove one, take the hyperlinks of a range that covers just that cell.
  HRESULT Delete();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(raw_Delete)() PURE;
};

// Items come back as IDispatch because in Excel a rule may be a colour scale, a data bar or an
// icon set, which are different objects. Converted to FormatConditionPtr, such an item leaves the
// pointer null; skip it instead of calling through it.
struct FormatConditions : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  long GetCount();
  IDispatchPtr Item(const _variant_t& Index);
  IDispatchPtr _Default(const _variant_t& Index);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(raw_Item)(VARIANT Index, IDispatch** RHS) PURE;
  STDMETHOD(raw__Default)(VARIANT Index, IDispatch** RHS) PURE;
};

// One rule of conditional formatting: its condition, the range it covers and the formats it lays
// over the cell's own. A format the rule doesn't set is typically VT_NULL in Excel, which means
// the cell's own value stays.
struct FormatCondition : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  RangePtr GetAppliesTo();
  BordersPtr GetBorders();
  FontPtr GetFont();
  _bstr_t GetFormula1();
  // In Excel a second formula belongs to the operators that need two bounds, such as between. For
  // other rules the call may fail and throw, so look at GetOperator first.
  _bstr_t GetFormula2();
  InteriorPtr GetInterior();
  long GetOperator();
  // In Excel 1 is the highest priority. When two rules set the same format, the one with the lower
  // number wins, so sort by this value and don't rely on the order of the collection.
  long GetPriority();
  VARIANT_BOOL GetStopIfTrue();
  long GetType();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_AppliesTo)(Range** RHS) PURE;
  STDMETHOD(get_Borders)(Borders** RHS) PURE;
  STDMETHOD(get_Font)(Font** RHS) PURE;
  STDMETHOD(get_Formula1)(BSTR* RHS) PURE;
  STDMETHOD(get_Formula2)(BSTR* RHS) PURE;
  STDMETHOD(get_Interior)(Interior** RHS) PURE;
  STDMETHOD(get_Operator)(long* RHS) PURE;
  STDMETHOD(get_Priority)(long* RHS) PURE;
  STDMETHOD(get_StopIfTrue)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(get_Type)(long* RHS) PURE;
};

// In Excel an empty print area means that none is set and the used cells are printed. Don't pass
// the empty text on to GetRange; treat it as a case of its own.
struct PageSetup : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  _bstr_t GetPrintArea();
  VARIANT_BOOL GetPrintGridlines();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_PrintArea)(BSTR* RHS) PURE;
  STDMETHOD(get_PrintGridlines)(VARIANT_BOOL* RHS) PURE;
};

// Names exist for the workbook and for single sheets, and both getters return this type. In Excel
// a name local to a sheet carries the sheet in its text, as in Sheet1!Total, so compare names with
// that in mind.
struct Names : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  long GetCount();
  // The three arguments are alternatives: position or name, name in the user's language, or the
  // formula the name stands for. They all default to vtMissing, so a call with none compiles even
  // though it doesn't say what to look for.
  NamePtr Item(const _variant_t& Index = vtMissing, const _variant_t& IndexLocal = vtMissing, const _variant_t& RefersTo = vtMissing);
  NamePtr _Default(const _variant_t& Index = vtMissing, const _variant_t& IndexLocal = vtMissing, const _variant_t& RefersTo = vtMissing);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(raw_Item)(VARIANT Index, VARIANT IndexLocal, VARIANT RefersTo, Name** RHS) PURE;
  STDMETHOD(raw__Default)(VARIANT Index, VARIANT IndexLocal, VARIANT RefersTo, Name** RHS) PURE;
};

struct Name : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  long GetIndex();
  _bstr_t GetName();
  _variant_t GetRefersTo();
  // In Excel a name can stand for a constant or a formula instead of cells, and then this fails
  // and the wrapper throws. Catch that, or read GetRefersTo first, when going through all names of
  // a workbook.
  RangePtr GetRefersToRange();
  _bstr_t GetValue();
  VARIANT_BOOL GetVisible();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Index)(long* RHS) PURE;
  STDMETHOD(get_Name)(BSTR* RHS) PURE;
  STDMETHOD(get_RefersTo)(VARIANT* RHS) PURE;
  STDMETHOD(get_RefersToRange)(Range** RHS) PURE;
  STDMETHOD(get_Value)(BSTR* RHS) PURE;
  STDMETHOD(get_Visible)(VARIANT_BOOL* RHS) PURE;
};

// One window onto a workbook, with a selection, active cell and zoom of its own. Two windows can
// show the same workbook at different places, so the answers here aren't properties of the
// workbook.
struct Window : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  _variant_t Activate();
  RangePtr GetActiveCell();
  IDispatchPtr GetActiveSheet();
  _variant_t GetCaption();
  // In Excel this gives the selected cells even while a drawing object is selected, whereas
  // GetSelection gives the drawing object. It is the simpler choice where just cells are of
  // interest.
  RangePtr GetRangeSelection();
  IDispatchPtr GetSelection();
  VARIANT_BOOL GetVisible();
  _variant_t GetZoom();
  // In Excel a number is a percentage, so 100 is natural size, and true fits the window to the
  // selection. A C++ 1.0 therefore asks for one percent and not for full size.
  void PutZoom(const _variant_t& RHS);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Activate)(VARIANT* RHS) PURE;
  STDMETHOD(get_ActiveCell)(Range** RHS) PURE;
  STDMETHOD(get_ActiveSheet)(IDispatch** RHS) PURE;
  STDMETHOD(get_Caption)(VARIANT* RHS) PURE;
  STDMETHOD(get_RangeSelection)(Range** RHS) PURE;
  STDMETHOD(get_Selection)(IDispatch** RHS) PURE;
  STDMETHOD(get_Visible)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(get_Zoom)(VARIANT* RHS) PURE;
  STDMETHOD(put_Zoom)(VARIANT RHS) PURE;
};

// The drawing objects of a sheet. A group counts as one item, and its members are reached through
// Shape::GetGroupItems, so a count of all visible parts has to step into the groups.
struct Shapes : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  long GetCount();
  ShapePtr GetItem(const _variant_t& Index);
  ShapePtr Get_Default(const _variant_t& Index);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Item)(VARIANT Index, Shape** RHS) PURE;
  STDMETHOD(get__Default)(VARIANT Index, Shape** RHS) PURE;
};

// One drawing object of any kind, with parts that make sense for some kinds alone. Ask for the
// kind first with GetType and GetConnector, then for the matching part; in Excel the wrong part
// fails and becomes a _com_error.
struct Shape : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  AdjustmentsPtr GetAdjustments();
  enum Office::MsoAutoShapeType GetAutoShapeType();
  // An MsoTriState has more states than two: msoTrue is -1, msoFalse 0 and mixed -2. Compare with
  // msoTrue, since a test for non-zero also accepts the mixed state.
  enum Office::MsoTriState GetConnector();
  ConnectorFormatPtr GetConnectorFormat();
  ControlFormatPtr GetControlFormat();
  HRESULT Copy();
  // Puts a picture of the shape on the clipboard, as Copy does with the shape itself, so whatever
  // the clipboard held is lost. Fetch the result before anything else can replace it.
  HRESULT CopyPicture(const _variant_t& Appearance = vtMissing, const _variant_t& Format = vtMissing);
  FillFormatPtr GetFill();
  enum XlFormControl GetFormControlType();
  GroupShapesPtr GetGroupItems();
  double GetHeight();
  enum Office::MsoTriState GetHorizontalFlip();
  double GetLeft();
  LineFormatPtr GetLine();
  _bstr_t GetName();
  // In Excel the angle is in degrees, clockwise. GetLeft, GetTop, GetWidth and GetHeight describe
  // the frame before turning, so drawing code has to turn it about its centre.
  double GetRotation();
  TextFramePtr GetTextFrame();
  double GetTop();
  enum Office::MsoShapeType GetType();
  enum Office::MsoTriState GetVerticalFlip();
  enum Office::MsoTriState GetVisible();
  double GetWidth();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Adjustments)(Adjustments** RHS) PURE;
  STDMETHOD(get_AutoShapeType)(enum Office::MsoAutoShapeType* RHS) PURE;
  STDMETHOD(get_Connector)(enum Office::MsoTriState* RHS) PURE;
  STDMETHOD(get_ConnectorFormat)(ConnectorFormat** RHS) PURE;
  STDMETHOD(get_ControlFormat)(ControlFormat** RHS) PURE;
  STDMETHOD(raw_Copy)() PURE;
  STDMETHOD(raw_CopyPicture)(VARIANT Appearance, VARIANT Format) PURE;
  STDMETHOD(get_Fill)(FillFormat** RHS) PURE;
  STDMETHOD(get_FormControlType)(enum XlFormControl* RHS) PURE;
  STDMETHOD(get_GroupItems)(GroupShapes** RHS) PURE;
  STDMETHOD(get_Height)(double* RHS) PURE;
  STDMETHOD(get_HorizontalFlip)(enum Office::MsoTriState* RHS) PURE;
  STDMETHOD(get_Left)(double* RHS) PURE;
  STDMETHOD(get_Line)(LineFormat** RHS) PURE;
  STDMETHOD(get_Name)(BSTR* RHS) PURE;
  STDMETHOD(get_Rotation)(double* RHS) PURE;
  STDMETHOD(get_TextFrame)(TextFrame** RHS) PURE;
  STDMETHOD(get_Top)(double* RHS) PURE;
  STDMETHOD(get_Type)(enum Office::MsoShapeType* RHS) PURE;
  STDMETHOD(get_VerticalFlip)(enum Office::MsoTriState* RHS) PURE;
  STDMETHOD(get_Visible)(enum Office::MsoTriState* RHS) PURE;
  STDMETHOD(get_Width)(double* RHS) PURE;
};

// The members of a group in the same form as Shapes, but a separate interface: a ShapesPtr can't
// hold it. Code that handles both needs a template or two loops.
struct GroupShapes : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  long GetCount();
  ShapePtr GetItem(const _variant_t& Index);
  ShapePtr Get_Default(const _variant_t& Index);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Item)(VARIANT Index, Shape** RHS) PURE;
  STDMETHOD(get__Default)(VARIANT Index, Shape** RHS) PURE;
};

// The settings behind a shape's yellow handles. Shapes without handles have a count of 0, so check
// GetCount before asking for item 1.
struct Adjustments : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  long GetCount();
  double GetItem(long Index);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Item)(long Index, double* RHS) PURE;
};

struct ColorFormat : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  long GetRGB();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_RGB)(long* RHS) PURE;
};

// The outline of a shape or the line of a connector. Look at GetVisible first: in Excel an outline
// that is switched off can still report a colour and a weight.
struct LineFormat : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  enum Office::MsoArrowheadLength GetBeginArrowheadLength();
  enum Office::MsoArrowheadStyle GetBeginArrowheadStyle();
  enum Office::MsoArrowheadWidth GetBeginArrowheadWidth();
  enum Office::MsoLineDashStyle GetDashStyle();
  enum Office::MsoArrowheadLength GetEndArrowheadLength();
  enum Office::MsoArrowheadStyle GetEndArrowheadStyle();
  enum Office::MsoArrowheadWidth GetEndArrowheadWidth();
  ColorFormatPtr GetForeColor();
  // In Excel this runs from 0 for opaque to 1 for clear, the reverse of an alpha value. An alpha
  // byte is (1 - t) * 255: for 0.25 that gives 191.25, so 191.
  double GetTransparency();
  enum Office::MsoTriState GetVisible();
  double GetWeight();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_BeginArrowheadLength)(enum Office::MsoArrowheadLength* RHS) PURE;
  STDMETHOD(get_BeginArrowheadStyle)(enum Office::MsoArrowheadStyle* RHS) PURE;
  STDMETHOD(get_BeginArrowheadWidth)(enum Office::MsoArrowheadWidth* RHS) PURE;
  STDMETHOD(get_DashStyle)(enum Office::MsoLineDashStyle* RHS) PURE;
  STDMETHOD(get_EndArrowheadLength)(enum Office::MsoArrowheadLength* RHS) PURE;
  STDMETHOD(get_EndArrowheadStyle)(enum Office::MsoArrowheadStyle* RHS) PURE;
  STDMETHOD(get_EndArrowheadWidth)(enum Office::MsoArrowheadWidth* RHS) PURE;
  STDMETHOD(get_ForeColor)(ColorFormat** RHS) PURE;
  STDMETHOD(get_Transparency)(double* RHS) PURE;
  STDMETHOD(get_Visible)(enum Office::MsoTriState* RHS) PURE;
  STDMETHOD(get_Weight)(double* RHS) PURE;
};

struct FillFormat : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  ColorFormatPtr GetForeColor();
  double GetTransparency();
  enum Office::MsoTriState GetVisible();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_ForeColor)(ColorFormat** RHS) PURE;
  STDMETHOD(get_Transparency)(double* RHS) PURE;
  STDMETHOD(get_Visible)(enum Office::MsoTriState* RHS) PURE;
};

struct TextFrame : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  // The method has the same name as the type it returns, and inside this struct the method hides
  // the type. The full name Excel::Characters is therefore needed in the raw method; without it
  // the declaration wouldn't compile.
  Excel::CharactersPtr Characters(const _variant_t& Start = vtMissing, const _variant_t& Length = vtMissing);
  enum XlHAlign GetHorizontalAlignment();
  enum Office::MsoTextOrientation GetOrientation();
  enum XlVAlign GetVerticalAlignment();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Characters)(VARIANT Start, VARIANT Length, Excel::Characters** RHS) PURE;
  STDMETHOD(get_HorizontalAlignment)(enum XlHAlign* RHS) PURE;
  STDMETHOD(get_Orientation)(enum Office::MsoTextOrientation* RHS) PURE;
  STDMETHOD(get_VerticalAlignment)(enum XlVAlign* RHS) PURE;
};

struct ConnectorFormat : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  enum Office::MsoConnectorType GetType();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Type)(enum Office::MsoConnectorType* RHS) PURE;
};

// State of a form control, valid for shapes of that kind. One set of members serves all of them,
// so the meaning of GetValue depends on Shape::GetFormControlType: an on or off state for a check
// box, a position for a scroll bar.
struct ControlFormat : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  _bstr_t GetListFillRange();
  // In Excel entries count from 1, and 0 means that nothing is chosen. Subtract 1 only after
  // checking for 0, or the index into a C++ array becomes -1.
  long GetListIndex();
  long GetMax();
  long GetMin();
  long GetValue();

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_ListFillRange)(BSTR* RHS) PURE;
  STDMETHOD(get_ListIndex)(long* RHS) PURE;
  STDMETHOD(get_Max)(long* RHS) PURE;
  STDMETHOD(get_Min)(long* RHS) PURE;
  STDMETHOD(get_Value)(long* RHS) PURE;
};

struct Windows : IDispatch {
  // Wrappers: throw _com_error on failure.
  Excel::_ApplicationPtr GetApplication();
  IDispatchPtr GetParent();
  long GetCount();
  WindowPtr GetItem(const _variant_t& Index);
  WindowPtr Get_Default(const _variant_t& Index);

  // Raw methods.
  STDMETHOD(get_Application)(Excel::_Application** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Item)(VARIANT Index, Window** RHS) PURE;
  STDMETHOD(get__Default)(VARIANT Index, Window** RHS) PURE;
};

// ---- Wrapper implementations ----

inline Excel::_ApplicationPtr _Application::GetApplication() {
  // Starts at null so that a method which succeeds without setting its output gives an empty smart
  // pointer, and not one wrapping a random address.
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  // _com_issue_errorex asks the object, through ISupportErrorInfo and this interface ID, whether
  // it offers error details, and then throws _com_error with them. The ID must be that of the
  // interface that was called, or the details are lost. It doesn't return, so the lines below run
  // only on success.
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  // A COM getter hands its result over with a reference already counted for the caller. The false
  // makes the smart pointer take over that reference; with true it would add a second one that
  // nobody releases, and the object would never go away.
  return Excel::_ApplicationPtr(_result, false);
}

inline Excel::_ApplicationPtr _Application::GetParent() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return Excel::_ApplicationPtr(_result, false);
}

inline RangePtr _Application::GetActiveCell() {
  Range* _result = nullptr;
  HRESULT _hr = get_ActiveCell(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  // The pointer may be null after a successful call, and it is passed on as it is. A null result
  // is therefore for the caller to test; only a failing HRESULT throws.
  return RangePtr(_result, false);
}

inline IDispatchPtr _Application::GetActiveSheet() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_ActiveSheet(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return IDispatchPtr(_result, false);
}

inline WindowPtr _Application::GetActiveWindow() {
  Window* _result = nullptr;
  HRESULT _hr = get_ActiveWindow(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return WindowPtr(_result, false);
}

inline _WorkbookPtr _Application::GetActiveWorkbook() {
  _Workbook* _result = nullptr;
  HRESULT _hr = get_ActiveWorkbook(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return _WorkbookPtr(_result, false);
}

inline _bstr_t _Application::GetCaption() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Caption(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  // The callee allocates the BSTR and the caller owns it. With false, _bstr_t takes over that very
  // string and frees it at the end; with true it would make a copy and the original would leak. A
  // null BSTR is a valid empty string, so the wide pointer read from the result can be null.
  return _bstr_t(_result, false);
}

inline void _Application::PutCaption(_bstr_t RHS) {
  // The cast lends out the string held by RHS without copying it. RHS lives until the function
  // returns, so the callee can read the string during the call but must copy it to keep it.
  HRESULT _hr = put_Caption(static_cast<BSTR>(RHS));
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
}

inline RangePtr _Application::GetCells() {
  Range* _result = nullptr;
  HRESULT _hr = get_Cells(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return RangePtr(_result, false);
}

inline Office::COMAddInsPtr _Application::GetCOMAddIns() {
  Office::COMAddIns* _result = nullptr;
  HRESULT _hr = get_COMAddIns(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  // The type comes from the Office namespace, but ownership works as for Excel's own interfaces.
  // The error path names _Application, as that is the object that failed.
  return Office::COMAddInsPtr(_result, false);
}

inline Office::_CommandBarsPtr _Application::GetCommandBars() {
  Office::_CommandBars* _result = nullptr;
  HRESULT _hr = get_CommandBars(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return Office::_CommandBarsPtr(_result, false);
}

inline VARIANT_BOOL _Application::GetDisplayAlerts(long lcid) {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_DisplayAlerts(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  // VARIANT_TRUE is -1, so comparing the result with C++ true, which becomes 1, is false even when
  // the setting is on. Test for non-zero or compare with VARIANT_TRUE.
  return _result;
}

inline void _Application::PutDisplayAlerts(long lcid, VARIANT_BOOL RHS) {
  // Handed on unchanged, so the caller must supply VARIANT_TRUE or VARIANT_FALSE. A C++ true
  // arrives as 1, which an implementation that compares with VARIANT_TRUE would not see as set.
  HRESULT _hr = put_DisplayAlerts(lcid, RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
}

inline VARIANT_BOOL _Application::GetEditDirectlyInCell(long lcid) {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_EditDirectlyInCell(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return _result;
}

inline void _Application::PutEditDirectlyInCell(long lcid, VARIANT_BOOL RHS) {
  HRESULT _hr = put_EditDirectlyInCell(lcid, RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
}

inline _variant_t _Application::Evaluate(const _variant_t& Name, long lcid) {
  // Starts as VT_EMPTY, which gives the raw method an initialised VARIANT to write into. As a
  // _variant_t it clears itself, so a string or object in it is also freed when the error line
  // throws.
  _variant_t _result;
  // _variant_t derives from VARIANT, so its address serves as the output pointer and the argument
  // slices down to a plain VARIANT. The slice is a bitwise copy without ownership; the caller's
  // _variant_t still frees the contents.
  HRESULT _hr = raw_Evaluate(Name, lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return _result;
}

inline long _Application::GetHwnd() {
  long _result = 0;
  HRESULT _hr = get_Hwnd(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  // A window handle in a 32-bit long, which is enough because Windows uses just 32 significant
  // bits of a handle. In a 64-bit build convert it with LongToHandle, which extends the sign,
  // instead of a plain cast.
  return _result;
}

inline _bstr_t _Application::GetName() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Name(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return _bstr_t(_result, false);
}

inline HRESULT _Application::Quit() {
  HRESULT _hr = raw_Quit();
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  // Returned only when it is a success code, since the line above throws on failure. Testing the
  // result with FAILED is pointless; errors have to be caught.
  return _hr;
}

inline RangePtr _Application::GetRange(const _variant_t& Cell1, const _variant_t& Cell2) {
  Range* _result = nullptr;
  // The corners are borrowed for the length of the call. If a caller passes a temporary, such as a
  // _variant_t made from a string literal, it lives until the end of the full expression, which
  // covers this call.
  HRESULT _hr = get_Range(Cell1, Cell2, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return RangePtr(_result, false);
}

inline VARIANT_BOOL _Application::GetScreenUpdating(long lcid) {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_ScreenUpdating(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return _result;
}

inline void _Application::PutScreenUpdating(long lcid, VARIANT_BOOL RHS) {
  HRESULT _hr = put_ScreenUpdating(lcid, RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
}

inline IDispatchPtr _Application::GetSelection(long lcid) {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Selection(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  // The smart pointer holds IDispatch, the interface the raw method delivered. No other interface
  // is asked for here; that happens when the caller converts the result.
  return IDispatchPtr(_result, false);
}

inline SheetsPtr _Application::GetSheets() {
  Sheets* _result = nullptr;
  HRESULT _hr = get_Sheets(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return SheetsPtr(_result, false);
}

inline VARIANT_BOOL _Application::GetUserControl() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_UserControl(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return _result;
}

inline void _Application::PutUserControl(VARIANT_BOOL RHS) {
  HRESULT _hr = put_UserControl(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
}

inline _bstr_t _Application::GetVersion(long lcid) {
  BSTR _result = nullptr;
  HRESULT _hr = get_Version(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return _bstr_t(_result, false);
}

inline VARIANT_BOOL _Application::GetVisible(long lcid) {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_Visible(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return _result;
}

inline void _Application::PutVisible(long lcid, VARIANT_BOOL RHS) {
  HRESULT _hr = put_Visible(lcid, RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
}

inline WorkbooksPtr _Application::GetWorkbooks() {
  Workbooks* _result = nullptr;
  HRESULT _hr = get_Workbooks(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Application));
  return WorkbooksPtr(_result, false);
}

inline Excel::_ApplicationPtr Workbooks::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Workbooks));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Workbooks::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Workbooks));
  return IDispatchPtr(_result, false);
}

inline _WorkbookPtr Workbooks::Add(const _variant_t& Template, long lcid) {
  _Workbook* _result = nullptr;
  // Template is vtMissing unless the caller gives one: a VT_ERROR holding DISP_E_PARAMNOTFOUND.
  // That is not the same as an empty _variant_t, which is a value that was passed, so don't use
  // _variant_t() to leave an argument out.
  HRESULT _hr = raw_Add(Template, lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Workbooks));
  return _WorkbookPtr(_result, false);
}

inline HRESULT Workbooks::Close(long lcid) {
  // There is no output parameter, so nothing has to be released if this fails. Pointers to the
  // workbooks that the caller still holds stay counted but no longer lead to an open workbook.
  HRESULT _hr = raw_Close(lcid);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Workbooks));
  return _hr;
}

inline long Workbooks::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Workbooks));
  return _result;
}

inline _WorkbookPtr Workbooks::GetItem(const _variant_t& Index) {
  _Workbook* _result = nullptr;
  HRESULT _hr = get_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Workbooks));
  return _WorkbookPtr(_result, false);
}

inline _WorkbookPtr Workbooks::Get_Default(const _variant_t& Index) {
  _Workbook* _result = nullptr;
  // Calls its own raw method and not get_Item, so it returns the same as GetItem only as far as
  // the object implements both alike. The same holds for the other _Default wrappers.
  HRESULT _hr = get__Default(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Workbooks));
  return _WorkbookPtr(_result, false);
}

inline _WorkbookPtr Workbooks::Open(_bstr_t Filename, const _variant_t& UpdateLinks, const _variant_t& ReadOnly, const _variant_t& Format, const _variant_t& Password, const _variant_t& WriteResPassword, const _variant_t& IgnoreReadOnlyRecommended, const _variant_t& Origin, const _variant_t& Delimiter, const _variant_t& Editable, const _variant_t& Notify, const _variant_t& Converter, const _variant_t& AddToMru, const _variant_t& Local, const _variant_t& CorruptLoad, long lcid) {
  _Workbook* _result = nullptr;
  // The arguments keep the order of the raw method, and all but the first and the last two are
  // VARIANTs. Exchanging two of them would still compile, so compare the whole list with raw_Open
  // after any change.
  HRESULT _hr = raw_Open(static_cast<BSTR>(Filename), UpdateLinks, ReadOnly, Format, Password, WriteResPassword, IgnoreReadOnlyRecommended, Origin, Delimiter, Editable, Notify, Converter, AddToMru, Local, CorruptLoad, lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Workbooks));
  return _WorkbookPtr(_result, false);
}

inline Excel::_ApplicationPtr _Workbook::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr _Workbook::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return IDispatchPtr(_result, false);
}

inline HRESULT _Workbook::Activate(long lcid) {
  HRESULT _hr = raw_Activate(lcid);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _hr;
}

inline IDispatchPtr _Workbook::GetActiveSheet() {
  // As with the application's active sheet, the kind of sheet is left open. This one belongs to
  // the workbook, so it answers for a workbook that isn't in front too.
  IDispatch* _result = nullptr;
  HRESULT _hr = get_ActiveSheet(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return IDispatchPtr(_result, false);
}

inline IDispatchPtr _Workbook::GetBuiltinDocumentProperties() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_BuiltinDocumentProperties(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return IDispatchPtr(_result, false);
}

inline HRESULT _Workbook::Close(const _variant_t& SaveChanges, const _variant_t& Filename, const _variant_t& RouteWorkbook, long lcid) {
  HRESULT _hr = raw_Close(SaveChanges, Filename, RouteWorkbook, lcid);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _hr;
}

inline _variant_t _Workbook::GetColors(const _variant_t& Index, long lcid) {
  _variant_t _result;
  HRESULT _hr = get_Colors(Index, lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _result;
}

inline void _Workbook::PutColors(const _variant_t& Index, long lcid, const _variant_t& RHS) {
  // Index and RHS are both VARIANTs on either side of lcid. A colour goes in as a number in the
  // 0x00BBGGRR form, so pure red is 255 and pure blue 16711680.
  HRESULT _hr = put_Colors(Index, lcid, RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
}

inline _bstr_t _Workbook::GetFullName(long lcid) {
  BSTR _result = nullptr;
  HRESULT _hr = get_FullName(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _bstr_t(_result, false);
}

inline _bstr_t _Workbook::GetName() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Name(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _bstr_t(_result, false);
}

inline NamesPtr _Workbook::GetNames() {
  Names* _result = nullptr;
  HRESULT _hr = get_Names(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return NamesPtr(_result, false);
}

inline _bstr_t _Workbook::GetPath(long lcid) {
  BSTR _result = nullptr;
  HRESULT _hr = get_Path(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _bstr_t(_result, false);
}

inline VARIANT_BOOL _Workbook::GetReadOnly(long lcid) {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_ReadOnly(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _result;
}

inline HRESULT _Workbook::Save(long lcid) {
  HRESULT _hr = raw_Save(lcid);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _hr;
}

inline HRESULT _Workbook::SaveAs(const _variant_t& Filename, const _variant_t& FileFormat, const _variant_t& Password, const _variant_t& WriteResPassword, const _variant_t& ReadOnlyRecommended, const _variant_t& CreateBackup, const _variant_t& AccessMode, const _variant_t& ConflictResolution, const _variant_t& AddToMru, const _variant_t& TextCodepage, const _variant_t& TextVisualLayout, const _variant_t& Local, long lcid) {
  // Since failure throws, a save that didn't work can't pass unnoticed, but the caller needs a
  // handler: in Excel a locked file or a user who declines to overwrite ends up here as well.
  HRESULT _hr = raw_SaveAs(Filename, FileFormat, Password, WriteResPassword, ReadOnlyRecommended, CreateBackup, AccessMode, ConflictResolution, AddToMru, TextCodepage, TextVisualLayout, Local, lcid);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _hr;
}

inline HRESULT _Workbook::SaveCopyAs(const _variant_t& Filename, long lcid) {
  // In Excel the open workbook keeps its own name and its unsaved state, unlike after SaveAs. That
  // makes this the call for a backup or an export while the user goes on working.
  HRESULT _hr = raw_SaveCopyAs(Filename, lcid);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _hr;
}

inline VARIANT_BOOL _Workbook::GetSaved(long lcid) {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_Saved(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return _result;
}

inline void _Workbook::PutSaved(long lcid, VARIANT_BOOL RHS) {
  HRESULT _hr = put_Saved(lcid, RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
}

inline SheetsPtr _Workbook::GetSheets() {
  Sheets* _result = nullptr;
  HRESULT _hr = get_Sheets(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return SheetsPtr(_result, false);
}

inline WindowsPtr _Workbook::GetWindows() {
  Windows* _result = nullptr;
  // Windows is the collection interface of this namespace. The windows it lists are those of this
  // workbook, and in Excel their number can change whenever the user opens or closes one.
  HRESULT _hr = get_Windows(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return WindowsPtr(_result, false);
}

inline SheetsPtr _Workbook::GetWorksheets() {
  Sheets* _result = nullptr;
  HRESULT _hr = get_Worksheets(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Workbook));
  return SheetsPtr(_result, false);
}

inline Excel::_ApplicationPtr Sheets::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Sheets));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Sheets::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Sheets));
  return IDispatchPtr(_result, false);
}

inline IDispatchPtr Sheets::Add(const _variant_t& Before, const _variant_t& After, const _variant_t& Count, const _variant_t& Type, long lcid) {
  IDispatch* _result = nullptr;
  // Before and After hold a sheet object when they are given. The VARIANT that the caller builds
  // from a smart pointer counts its own reference, and this call neither adds to it nor takes it
  // away.
  HRESULT _hr = raw_Add(Before, After, Count, Type, lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Sheets));
  return IDispatchPtr(_result, false);
}

inline long Sheets::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Sheets));
  return _result;
}

inline IDispatchPtr Sheets::GetItem(const _variant_t& Index) {
  // An index out of range or an unknown name is reported in Excel as a failing HRESULT and so
  // thrown. To learn whether a sheet exists, catch the error or walk the collection and compare
  // names.
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Sheets));
  return IDispatchPtr(_result, false);
}

inline IDispatchPtr Sheets::Get_Default(const _variant_t& Index) {
  IDispatch* _result = nullptr;
  HRESULT _hr = get__Default(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Sheets));
  return IDispatchPtr(_result, false);
}

inline Excel::_ApplicationPtr _Worksheet::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr _Worksheet::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return IDispatchPtr(_result, false);
}

inline HRESULT _Worksheet::Activate(long lcid) {
  // In Excel this has to come before selecting cells on the sheet, because Range::Select fails on
  // a sheet that isn't active. A hidden sheet can't be activated at all and makes this throw.
  HRESULT _hr = raw_Activate(lcid);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return _hr;
}

inline RangePtr _Worksheet::GetCells() {
  Range* _result = nullptr;
  HRESULT _hr = get_Cells(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return RangePtr(_result, false);
}

inline RangePtr _Worksheet::GetColumns() {
  Range* _result = nullptr;
  HRESULT _hr = get_Columns(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return RangePtr(_result, false);
}

inline _variant_t _Worksheet::Evaluate(const _variant_t& Name, long lcid) {
  _variant_t _result;
  HRESULT _hr = raw_Evaluate(Name, lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return _result;
}

inline long _Worksheet::GetIndex(long lcid) {
  long _result = 0;
  HRESULT _hr = get_Index(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return _result;
}

inline _bstr_t _Worksheet::GetName() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Name(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return _bstr_t(_result, false);
}

inline void _Worksheet::PutName(_bstr_t RHS) {
  HRESULT _hr = put_Name(static_cast<BSTR>(RHS));
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
}

inline NamesPtr _Worksheet::GetNames() {
  Names* _result = nullptr;
  HRESULT _hr = get_Names(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return NamesPtr(_result, false);
}

inline PageSetupPtr _Worksheet::GetPageSetup() {
  PageSetup* _result = nullptr;
  HRESULT _hr = get_PageSetup(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return PageSetupPtr(_result, false);
}

inline RangePtr _Worksheet::GetRange(const _variant_t& Cell1, const _variant_t& Cell2) {
  Range* _result = nullptr;
  HRESULT _hr = get_Range(Cell1, Cell2, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return RangePtr(_result, false);
}

inline RangePtr _Worksheet::GetRows() {
  Range* _result = nullptr;
  HRESULT _hr = get_Rows(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return RangePtr(_result, false);
}

inline HRESULT _Worksheet::Select(const _variant_t& Replace, long lcid) {
  HRESULT _hr = raw_Select(Replace, lcid);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return _hr;
}

inline ShapesPtr _Worksheet::GetShapes() {
  Shapes* _result = nullptr;
  HRESULT _hr = get_Shapes(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return ShapesPtr(_result, false);
}

inline RangePtr _Worksheet::GetUsedRange(long lcid) {
  Range* _result = nullptr;
  HRESULT _hr = get_UsedRange(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return RangePtr(_result, false);
}

inline enum XlSheetVisibility _Worksheet::GetVisible(long lcid) {
  // The braces set the enum to zero, which can't be done with = 0 because C++ doesn't convert an
  // int to an enum. Zero is xlSheetHidden here, but it reaches the caller only if the raw method
  // succeeds without writing a value.
  enum XlSheetVisibility _result{};
  HRESULT _hr = get_Visible(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
  return _result;
}

inline void _Worksheet::PutVisible(long lcid, enum XlSheetVisibility RHS) {
  HRESULT _hr = put_Visible(lcid, RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Worksheet));
}

inline Excel::_ApplicationPtr _Chart::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Chart));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr _Chart::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Chart));
  return IDispatchPtr(_result, false);
}

inline HRESULT _Chart::Activate(long lcid) {
  HRESULT _hr = raw_Activate(lcid);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Chart));
  return _hr;
}

inline long _Chart::GetIndex(long lcid) {
  // A position at the time of the call. Moving, adding or deleting sheets changes it, so keep the
  // sheet pointer and not the number over such steps.
  long _result = 0;
  HRESULT _hr = get_Index(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Chart));
  return _result;
}

inline _bstr_t _Chart::GetName() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Name(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Chart));
  return _bstr_t(_result, false);
}

inline enum XlSheetVisibility _Chart::GetVisible(long lcid) {
  enum XlSheetVisibility _result{};
  HRESULT _hr = get_Visible(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_Chart));
  return _result;
}

inline Excel::_ApplicationPtr Range::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Range::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return IDispatchPtr(_result, false);
}

inline _variant_t Range::Activate() {
  _variant_t _result;
  // The result is passed back to the caller, but success shows in the absence of an exception.
  // There is no need to look into the VARIANT for that.
  HRESULT _hr = raw_Activate(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline CommentPtr Range::AddComment(const _variant_t& Text) {
  Comment* _result = nullptr;
  // In Excel a cell holds one comment, and adding a second fails and throws. Check GetComment for
  // null first, or change the present comment with Text.
  HRESULT _hr = raw_AddComment(Text, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return CommentPtr(_result, false);
}

inline _bstr_t Range::GetAddress(const _variant_t& RowAbsolute, const _variant_t& ColumnAbsolute, enum XlReferenceStyle ReferenceStyle, const _variant_t& External, const _variant_t& RelativeTo) {
  BSTR _result = nullptr;
  // ReferenceStyle is passed by type between the VARIANTs. With RelativeTo given, the two flags
  // for absolute references should be false, as a relative address is what the base cell is for.
  HRESULT _hr = get_Address(RowAbsolute, ColumnAbsolute, ReferenceStyle, External, RelativeTo, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _bstr_t(_result, false);
}

inline AreasPtr Range::GetAreas() {
  Areas* _result = nullptr;
  HRESULT _hr = get_Areas(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return AreasPtr(_result, false);
}

inline _variant_t Range::AutoFit() {
  _variant_t _result;
  // In Excel this works on whole rows or columns, such as the result of GetColumns or
  // GetEntireColumn. On another kind of range it fails, which the next line turns into an
  // exception.
  HRESULT _hr = raw_AutoFit(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline BordersPtr Range::GetBorders() {
  Borders* _result = nullptr;
  HRESULT _hr = get_Borders(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return BordersPtr(_result, false);
}

inline RangePtr Range::GetCells() {
  Range* _result = nullptr;
  HRESULT _hr = get_Cells(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return RangePtr(_result, false);
}

inline CharactersPtr Range::GetCharacters(const _variant_t& Start, const _variant_t& Length) {
  Characters* _result = nullptr;
  // In Excel Start counts from 1. With both arguments left out, the result covers the whole text;
  // with Start 3 and Length 2 it covers the third and fourth characters.
  HRESULT _hr = get_Characters(Start, Length, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return CharactersPtr(_result, false);
}

inline HRESULT Range::ClearComments() {
  HRESULT _hr = raw_ClearComments();
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _hr;
}

inline _variant_t Range::ClearContents() {
  _variant_t _result;
  // In Excel this removes values and formulas but keeps formats and comments, which have their own
  // ClearComments. Part of a merged area or of an array formula can't be cleared alone and makes
  // this throw.
  HRESULT _hr = raw_ClearContents(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline long Range::GetColumn() {
  long _result = 0;
  HRESULT _hr = get_Column(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  // The number of the range's first column, so 3 for C5:E10. A column count added to it gives the
  // column after the range: 3 + 3 = 6, one past E.
  return _result;
}

inline RangePtr Range::GetColumns() {
  Range* _result = nullptr;
  HRESULT _hr = get_Columns(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return RangePtr(_result, false);
}

inline _variant_t Range::GetColumnWidth() {
  _variant_t _result;
  HRESULT _hr = get_ColumnWidth(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline CommentPtr Range::GetComment() {
  Comment* _result = nullptr;
  HRESULT _hr = get_Comment(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return CommentPtr(_result, false);
}

inline long Range::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::Get_Default(const _variant_t& RowIndex, const _variant_t& ColumnIndex) {
  _variant_t _result;
  HRESULT _hr = get__Default(RowIndex, ColumnIndex, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline void Range::Put_Default(const _variant_t& RowIndex, const _variant_t& ColumnIndex, const _variant_t& RHS) {
  HRESULT _hr = put__Default(RowIndex, ColumnIndex, RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
}

inline _variant_t Range::Delete(const _variant_t& Shift) {
  _variant_t _result;
  // In Excel the cells behind the deleted ones move up or left and take over their positions. When
  // deleting rows in a loop, go from the last to the first, or the row after each deleted one is
  // skipped.
  HRESULT _hr = raw_Delete(Shift, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline RangePtr Range::GetEntireColumn() {
  Range* _result = nullptr;
  HRESULT _hr = get_EntireColumn(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return RangePtr(_result, false);
}

inline RangePtr Range::GetEntireRow() {
  Range* _result = nullptr;
  HRESULT _hr = get_EntireRow(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return RangePtr(_result, false);
}

inline RangePtr Range::Find(const _variant_t& What, const _variant_t& After, const _variant_t& LookIn, const _variant_t& LookAt, const _variant_t& SearchOrder, enum XlSearchDirection SearchDirection, const _variant_t& MatchCase, const _variant_t& MatchByte, const _variant_t& SearchFormat) {
  Range* _result = nullptr;
  // To find further matches, call again with the last hit as After. In Excel the search wraps
  // round at the end, so stop when the address of the first hit comes back, or the loop never
  // ends.
  HRESULT _hr = raw_Find(What, After, LookIn, LookAt, SearchOrder, SearchDirection, MatchCase, MatchByte, SearchFormat, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return RangePtr(_result, false);
}

inline FontPtr Range::GetFont() {
  Font* _result = nullptr;
  HRESULT _hr = get_Font(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return FontPtr(_result, false);
}

inline FormatConditionsPtr Range::GetFormatConditions() {
  FormatConditions* _result = nullptr;
  HRESULT _hr = get_FormatConditions(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return FormatConditionsPtr(_result, false);
}

inline _variant_t Range::GetFormula() {
  _variant_t _result;
  // In Excel a cell with a formula gives text starting with =, and a cell with a constant gives
  // the constant. Use GetHasFormula to tell a formula from a text that merely looks like one.
  HRESULT _hr = get_Formula(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline void Range::PutFormula(const _variant_t& RHS) {
  HRESULT _hr = put_Formula(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
}

inline _variant_t Range::GetHasFormula() {
  _variant_t _result;
  // In Excel the answer is true, false or, where some of the cells have a formula and others
  // don't, VT_NULL. Converting that null to a bool fails, so test the type first.
  HRESULT _hr = get_HasFormula(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::GetHeight() {
  _variant_t _result;
  HRESULT _hr = get_Height(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::GetHidden() {
  _variant_t _result;
  HRESULT _hr = get_Hidden(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::GetHorizontalAlignment() {
  _variant_t _result;
  HRESULT _hr = get_HorizontalAlignment(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline void Range::PutHorizontalAlignment(const _variant_t& RHS) {
  // Give the constant as a number, for instance xlCenter wrapped as a long. The single value is
  // applied by the object to the range as a whole.
  HRESULT _hr = put_HorizontalAlignment(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
}

inline HyperlinksPtr Range::GetHyperlinks() {
  Hyperlinks* _result = nullptr;
  HRESULT _hr = get_Hyperlinks(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return HyperlinksPtr(_result, false);
}

inline _variant_t Range::GetIndentLevel() {
  _variant_t _result;
  HRESULT _hr = get_IndentLevel(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::Insert(const _variant_t& Shift, const _variant_t& CopyOrigin) {
  _variant_t _result;
  HRESULT _hr = raw_Insert(Shift, CopyOrigin, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline InteriorPtr Range::GetInterior() {
  Interior* _result = nullptr;
  HRESULT _hr = get_Interior(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return InteriorPtr(_result, false);
}

inline _variant_t Range::GetItem(const _variant_t& RowIndex, const _variant_t& ColumnIndex) {
  _variant_t _result;
  // In Excel the VARIANT holds a cell as an object (VT_DISPATCH), not its content. Convert it to a
  // RangePtr and call GetValue2 on that to get the data.
  HRESULT _hr = get_Item(RowIndex, ColumnIndex, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline void Range::PutItem(const _variant_t& RowIndex, const _variant_t& ColumnIndex, const _variant_t& RHS) {
  HRESULT _hr = put_Item(RowIndex, ColumnIndex, RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
}

inline _variant_t Range::GetLeft() {
  _variant_t _result;
  HRESULT _hr = get_Left(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline HRESULT Range::Merge(const _variant_t& Across) {
  HRESULT _hr = raw_Merge(Across);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _hr;
}

inline RangePtr Range::GetMergeArea() {
  Range* _result = nullptr;
  // In Excel a cell that isn't merged gives itself, so the result can be used without a check. The
  // content of a merged area sits in its top left cell, which is the one to read.
  HRESULT _hr = get_MergeArea(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return RangePtr(_result, false);
}

inline _variant_t Range::GetMergeCells() {
  _variant_t _result;
  HRESULT _hr = get_MergeCells(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::GetName() {
  _variant_t _result;
  HRESULT _hr = get_Name(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::GetNumberFormat() {
  _variant_t _result;
  HRESULT _hr = get_NumberFormat(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::GetOrientation() {
  _variant_t _result;
  HRESULT _hr = get_Orientation(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline RangePtr Range::GetResize(const _variant_t& RowSize, const _variant_t& ColumnSize) {
  Range* _result = nullptr;
  // A size of 0 or one that runs past the edge of the sheet is refused by Excel and throws. Check
  // for an empty result set before sizing a target range by its row count.
  HRESULT _hr = get_Resize(RowSize, ColumnSize, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return RangePtr(_result, false);
}

inline long Range::GetRow() {
  long _result = 0;
  HRESULT _hr = get_Row(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::GetRowHeight() {
  _variant_t _result;
  HRESULT _hr = get_RowHeight(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline RangePtr Range::GetRows() {
  Range* _result = nullptr;
  HRESULT _hr = get_Rows(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return RangePtr(_result, false);
}

inline _variant_t Range::Select() {
  _variant_t _result;
  // In Excel the sheet must be the active one for this to work. Activate the workbook, then the
  // sheet, then select; in another order this line gets a failing HRESULT.
  HRESULT _hr = raw_Select(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::GetText() {
  _variant_t _result;
  HRESULT _hr = get_Text(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::GetTop() {
  _variant_t _result;
  HRESULT _hr = get_Top(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _variant_t Range::GetValue(const _variant_t& RangeValueDataType) {
  _variant_t _result;
  // With the argument left out, Excel gives dates as VT_DATE and amounts as VT_CY. Code that
  // expects just numbers, text, flags and errors should use GetValue2 instead.
  HRESULT _hr = get_Value(RangeValueDataType, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline void Range::PutValue(const _variant_t& RangeValueDataType, const _variant_t& RHS) {
  HRESULT _hr = put_Value(RangeValueDataType, RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
}

inline _variant_t Range::GetValue2() {
  _variant_t _result;
  HRESULT _hr = get_Value2(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline void Range::PutValue2(const _variant_t& RHS) {
  // An array in RHS fills the whole range in one call, which is far quicker across processes than
  // one call per cell. It should be two-dimensional, rows first, and as large as the range: in
  // Excel, cells beyond it get #N/A.
  HRESULT _hr = put_Value2(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
}

inline _variant_t Range::GetVerticalAlignment() {
  _variant_t _result;
  HRESULT _hr = get_VerticalAlignment(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline void Range::PutVerticalAlignment(const _variant_t& RHS) {
  HRESULT _hr = put_VerticalAlignment(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
}

inline _variant_t Range::GetWidth() {
  _variant_t _result;
  HRESULT _hr = get_Width(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline _WorksheetPtr Range::GetWorksheet() {
  _Worksheet* _result = nullptr;
  // Typed, unlike GetParent, so no conversion is needed to get from a cell to its sheet. From
  // there GetParent leads on to the workbook.
  HRESULT _hr = get_Worksheet(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _WorksheetPtr(_result, false);
}

inline _variant_t Range::GetWrapText() {
  _variant_t _result;
  HRESULT _hr = get_WrapText(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
  return _result;
}

inline void Range::PutWrapText(const _variant_t& RHS) {
  HRESULT _hr = put_WrapText(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Range));
}

inline Excel::_ApplicationPtr Areas::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Areas));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Areas::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Areas));
  return IDispatchPtr(_result, false);
}

inline long Areas::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Areas));
  return _result;
}

inline RangePtr Areas::GetItem(long Index) {
  Range* _result = nullptr;
  // The long goes straight through without a range check. An index below 1 or above GetCount is
  // left for the object to refuse.
  HRESULT _hr = get_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Areas));
  return RangePtr(_result, false);
}

inline RangePtr Areas::Get_Default(long Index) {
  Range* _result = nullptr;
  HRESULT _hr = get__Default(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Areas));
  return RangePtr(_result, false);
}

inline Excel::_ApplicationPtr Font::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Font::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return IDispatchPtr(_result, false);
}

inline _variant_t Font::GetBold() {
  _variant_t _result;
  HRESULT _hr = get_Bold(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline void Font::PutBold(const _variant_t& RHS) {
  HRESULT _hr = put_Bold(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
}

inline _variant_t Font::GetColor() {
  _variant_t _result;
  // The number is in the 0x00BBGGRR form, as a VARIANT that in Excel may also be VT_NULL for text
  // of several colours. Check the type before converting it to a long.
  HRESULT _hr = get_Color(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline _variant_t Font::GetColorIndex() {
  _variant_t _result;
  HRESULT _hr = get_ColorIndex(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline _variant_t Font::GetFontStyle() {
  _variant_t _result;
  HRESULT _hr = get_FontStyle(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline _variant_t Font::GetItalic() {
  _variant_t _result;
  HRESULT _hr = get_Italic(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline void Font::PutItalic(const _variant_t& RHS) {
  HRESULT _hr = put_Italic(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
}

inline _variant_t Font::GetName() {
  _variant_t _result;
  HRESULT _hr = get_Name(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline _variant_t Font::GetSize() {
  _variant_t _result;
  HRESULT _hr = get_Size(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline _variant_t Font::GetStrikethrough() {
  _variant_t _result;
  HRESULT _hr = get_Strikethrough(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline _variant_t Font::GetSubscript() {
  _variant_t _result;
  HRESULT _hr = get_Subscript(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline _variant_t Font::GetSuperscript() {
  _variant_t _result;
  HRESULT _hr = get_Superscript(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline _variant_t Font::GetUnderline() {
  _variant_t _result;
  HRESULT _hr = get_Underline(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Font));
  return _result;
}

inline Excel::_ApplicationPtr Characters::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Characters));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Characters::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Characters));
  return IDispatchPtr(_result, false);
}

inline _bstr_t Characters::GetCaption() {
  BSTR _result = nullptr;
  // Stands beside GetText, and the two come from separate raw methods. In Excel both give the same
  // characters, so code needs to read just one of them.
  HRESULT _hr = get_Caption(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Characters));
  return _bstr_t(_result, false);
}

inline long Characters::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Characters));
  return _result;
}

inline FontPtr Characters::GetFont() {
  Font* _result = nullptr;
  HRESULT _hr = get_Font(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Characters));
  return FontPtr(_result, false);
}

inline _bstr_t Characters::GetText() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Text(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Characters));
  return _bstr_t(_result, false);
}

inline Excel::_ApplicationPtr Interior::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Interior));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Interior::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Interior));
  return IDispatchPtr(_result, false);
}

inline _variant_t Interior::GetColor() {
  _variant_t _result;
  HRESULT _hr = get_Color(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Interior));
  return _result;
}

inline _variant_t Interior::GetColorIndex() {
  _variant_t _result;
  HRESULT _hr = get_ColorIndex(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Interior));
  return _result;
}

inline void Interior::PutColorIndex(const _variant_t& RHS) {
  HRESULT _hr = put_ColorIndex(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Interior));
}

inline _variant_t Interior::GetPattern() {
  _variant_t _result;
  // In Excel a result of VT_NULL means that the cells have different fills. Split the range into
  // its cells to read them one by one in that case.
  HRESULT _hr = get_Pattern(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Interior));
  return _result;
}

inline _variant_t Interior::GetPatternColor() {
  _variant_t _result;
  HRESULT _hr = get_PatternColor(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Interior));
  return _result;
}

inline _variant_t Interior::GetPatternColorIndex() {
  _variant_t _result;
  HRESULT _hr = get_PatternColorIndex(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Interior));
  return _result;
}

inline Excel::_ApplicationPtr Borders::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Borders));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Borders::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Borders));
  return IDispatchPtr(_result, false);
}

inline _variant_t Borders::GetColor() {
  _variant_t _result;
  HRESULT _hr = get_Color(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Borders));
  return _result;
}

inline _variant_t Borders::GetColorIndex() {
  _variant_t _result;
  HRESULT _hr = get_ColorIndex(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Borders));
  return _result;
}

inline long Borders::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Borders));
  return _result;
}

inline BorderPtr Borders::GetItem(enum XlBordersIndex Index) {
  Border* _result = nullptr;
  // The index isn't checked against the enumerators, as the enum can hold any int. Whether an edge
  // exists for this kind of owner is for the object to decide.
  HRESULT _hr = get_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Borders));
  return BorderPtr(_result, false);
}

inline BorderPtr Borders::Get_Default(enum XlBordersIndex Index) {
  Border* _result = nullptr;
  HRESULT _hr = get__Default(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Borders));
  return BorderPtr(_result, false);
}

inline _variant_t Borders::GetLineStyle() {
  _variant_t _result;
  HRESULT _hr = get_LineStyle(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Borders));
  return _result;
}

inline _variant_t Borders::GetWeight() {
  _variant_t _result;
  HRESULT _hr = get_Weight(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Borders));
  return _result;
}

inline Excel::_ApplicationPtr Border::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Border));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Border::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Border));
  return IDispatchPtr(_result, false);
}

inline _variant_t Border::GetColor() {
  _variant_t _result;
  HRESULT _hr = get_Color(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Border));
  return _result;
}

inline _variant_t Border::GetColorIndex() {
  _variant_t _result;
  HRESULT _hr = get_ColorIndex(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Border));
  return _result;
}

inline void Border::PutColorIndex(const _variant_t& RHS) {
  // In Excel, giving an edge a colour can also make a line appear where there was none. To remove
  // a line, set its style to xlLineStyleNone and leave the colour alone.
  HRESULT _hr = put_ColorIndex(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Border));
}

inline _variant_t Border::GetLineStyle() {
  _variant_t _result;
  HRESULT _hr = get_LineStyle(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Border));
  return _result;
}

inline void Border::PutLineStyle(const _variant_t& RHS) {
  HRESULT _hr = put_LineStyle(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Border));
}

inline _variant_t Border::GetWeight() {
  _variant_t _result;
  HRESULT _hr = get_Weight(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Border));
  return _result;
}

inline void Border::PutWeight(const _variant_t& RHS) {
  HRESULT _hr = put_Weight(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Border));
}

inline Excel::_ApplicationPtr Comment::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Comment));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Comment::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Comment));
  return IDispatchPtr(_result, false);
}

inline HRESULT Comment::Delete() {
  HRESULT _hr = raw_Delete();
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Comment));
  return _hr;
}

inline _bstr_t Comment::Text(const _variant_t& Text, const _variant_t& Start, const _variant_t& Overwrite) {
  BSTR _result = nullptr;
  // The parameter Text hides the method of the same name in here, so the word means the argument.
  // The returned string is owned by the caller, whether the call read or changed the comment.
  HRESULT _hr = raw_Text(Text, Start, Overwrite, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Comment));
  return _bstr_t(_result, false);
}

inline Excel::_ApplicationPtr Hyperlinks::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Hyperlinks));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Hyperlinks::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Hyperlinks));
  return IDispatchPtr(_result, false);
}

inline long Hyperlinks::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Hyperlinks));
  return _result;
}

inline HRESULT Hyperlinks::Delete() {
  HRESULT _hr = raw_Delete();
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Hyperlinks));
  return _hr;
}

inline Excel::_ApplicationPtr FormatConditions::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatConditions));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr FormatConditions::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatConditions));
  return IDispatchPtr(_result, false);
}

inline long FormatConditions::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatConditions));
  return _result;
}

inline IDispatchPtr FormatConditions::Item(const _variant_t& Index) {
  IDispatch* _result = nullptr;
  // The prefix is raw_ and not get_ because Item is a method in this interface, while it is a
  // property in Shapes or Sheets. An implementation has to follow the names as declared.
  HRESULT _hr = raw_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatConditions));
  return IDispatchPtr(_result, false);
}

inline IDispatchPtr FormatConditions::_Default(const _variant_t& Index) {
  IDispatch* _result = nullptr;
  HRESULT _hr = raw__Default(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatConditions));
  return IDispatchPtr(_result, false);
}

inline Excel::_ApplicationPtr FormatCondition::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr FormatCondition::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return IDispatchPtr(_result, false);
}

inline RangePtr FormatCondition::GetAppliesTo() {
  Range* _result = nullptr;
  // In Excel a rule can cover several separate blocks, so go through GetAreas to visit its cells.
  // The range may also be larger than the one whose rules were asked for.
  HRESULT _hr = get_AppliesTo(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return RangePtr(_result, false);
}

inline BordersPtr FormatCondition::GetBorders() {
  Borders* _result = nullptr;
  HRESULT _hr = get_Borders(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return BordersPtr(_result, false);
}

inline FontPtr FormatCondition::GetFont() {
  Font* _result = nullptr;
  HRESULT _hr = get_Font(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return FontPtr(_result, false);
}

inline _bstr_t FormatCondition::GetFormula1() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Formula1(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return _bstr_t(_result, false);
}

inline _bstr_t FormatCondition::GetFormula2() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Formula2(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return _bstr_t(_result, false);
}

inline InteriorPtr FormatCondition::GetInterior() {
  Interior* _result = nullptr;
  HRESULT _hr = get_Interior(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return InteriorPtr(_result, false);
}

inline long FormatCondition::GetOperator() {
  long _result = 0;
  // A plain long and no enum, so the compiler doesn't help with its meaning. In Excel it is of use
  // for rules that compare a cell's value, and other rules may refuse the call.
  HRESULT _hr = get_Operator(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return _result;
}

inline long FormatCondition::GetPriority() {
  long _result = 0;
  HRESULT _hr = get_Priority(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return _result;
}

inline VARIANT_BOOL FormatCondition::GetStopIfTrue() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_StopIfTrue(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return _result;
}

inline long FormatCondition::GetType() {
  long _result = 0;
  HRESULT _hr = get_Type(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FormatCondition));
  return _result;
}

inline Excel::_ApplicationPtr PageSetup::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(PageSetup));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr PageSetup::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(PageSetup));
  return IDispatchPtr(_result, false);
}

inline _bstr_t PageSetup::GetPrintArea() {
  BSTR _result = nullptr;
  HRESULT _hr = get_PrintArea(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(PageSetup));
  return _bstr_t(_result, false);
}

inline VARIANT_BOOL PageSetup::GetPrintGridlines() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_PrintGridlines(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(PageSetup));
  return _result;
}

inline Excel::_ApplicationPtr Names::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Names));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Names::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Names));
  return IDispatchPtr(_result, false);
}

inline long Names::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Names));
  return _result;
}

inline NamePtr Names::Item(const _variant_t& Index, const _variant_t& IndexLocal, const _variant_t& RefersTo) {
  Name* _result = nullptr;
  // All three arguments are passed on even when they are left out, as VARIANTs marked missing. It
  // is the object that decides which one to go by.
  HRESULT _hr = raw_Item(Index, IndexLocal, RefersTo, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Names));
  return NamePtr(_result, false);
}

inline NamePtr Names::_Default(const _variant_t& Index, const _variant_t& IndexLocal, const _variant_t& RefersTo) {
  Name* _result = nullptr;
  HRESULT _hr = raw__Default(Index, IndexLocal, RefersTo, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Names));
  return NamePtr(_result, false);
}

inline Excel::_ApplicationPtr Name::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Name));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Name::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Name));
  return IDispatchPtr(_result, false);
}

inline long Name::GetIndex() {
  long _result = 0;
  HRESULT _hr = get_Index(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Name));
  return _result;
}

inline _bstr_t Name::GetName() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Name(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Name));
  return _bstr_t(_result, false);
}

inline _variant_t Name::GetRefersTo() {
  _variant_t _result;
  HRESULT _hr = get_RefersTo(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Name));
  return _result;
}

inline RangePtr Name::GetRefersToRange() {
  Range* _result = nullptr;
  // The range can lie on any sheet of the workbook. Use its GetWorksheet to find out which, and
  // not the sheet from which the name was looked up.
  HRESULT _hr = get_RefersToRange(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Name));
  return RangePtr(_result, false);
}

inline _bstr_t Name::GetValue() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Value(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Name));
  return _bstr_t(_result, false);
}

inline VARIANT_BOOL Name::GetVisible() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_Visible(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Name));
  return _result;
}

inline Excel::_ApplicationPtr Window::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Window::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
  return IDispatchPtr(_result, false);
}

inline _variant_t Window::Activate() {
  _variant_t _result;
  HRESULT _hr = raw_Activate(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
  return _result;
}

inline RangePtr Window::GetActiveCell() {
  Range* _result = nullptr;
  HRESULT _hr = get_ActiveCell(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
  return RangePtr(_result, false);
}

inline IDispatchPtr Window::GetActiveSheet() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_ActiveSheet(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
  return IDispatchPtr(_result, false);
}

inline _variant_t Window::GetCaption() {
  _variant_t _result;
  HRESULT _hr = get_Caption(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
  return _result;
}

inline RangePtr Window::GetRangeSelection() {
  Range* _result = nullptr;
  HRESULT _hr = get_RangeSelection(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
  return RangePtr(_result, false);
}

inline IDispatchPtr Window::GetSelection() {
  IDispatch* _result = nullptr;
  // Follows what the user does in this window, so two calls in a row can give different objects.
  // Fetch it once and keep the pointer while working on it.
  HRESULT _hr = get_Selection(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
  return IDispatchPtr(_result, false);
}

inline VARIANT_BOOL Window::GetVisible() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_Visible(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
  return _result;
}

inline _variant_t Window::GetZoom() {
  _variant_t _result;
  HRESULT _hr = get_Zoom(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
  return _result;
}

inline void Window::PutZoom(const _variant_t& RHS) {
  HRESULT _hr = put_Zoom(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Window));
}

inline Excel::_ApplicationPtr Shapes::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shapes));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Shapes::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shapes));
  return IDispatchPtr(_result, false);
}

inline long Shapes::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shapes));
  return _result;
}

inline ShapePtr Shapes::GetItem(const _variant_t& Index) {
  Shape* _result = nullptr;
  HRESULT _hr = get_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shapes));
  return ShapePtr(_result, false);
}

inline ShapePtr Shapes::Get_Default(const _variant_t& Index) {
  Shape* _result = nullptr;
  HRESULT _hr = get__Default(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shapes));
  return ShapePtr(_result, false);
}

inline Excel::_ApplicationPtr Shape::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Shape::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return IDispatchPtr(_result, false);
}

inline AdjustmentsPtr Shape::GetAdjustments() {
  Adjustments* _result = nullptr;
  HRESULT _hr = get_Adjustments(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return AdjustmentsPtr(_result, false);
}

inline enum Office::MsoAutoShapeType Shape::GetAutoShapeType() {
  enum Office::MsoAutoShapeType _result{};
  // Inside the function `enum` before the type name is optional but harmless; it says that an enum
  // is meant even if a member has the same name.
  HRESULT _hr = get_AutoShapeType(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline enum Office::MsoTriState Shape::GetConnector() {
  enum Office::MsoTriState _result{};
  HRESULT _hr = get_Connector(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline ConnectorFormatPtr Shape::GetConnectorFormat() {
  ConnectorFormat* _result = nullptr;
  HRESULT _hr = get_ConnectorFormat(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return ConnectorFormatPtr(_result, false);
}

inline ControlFormatPtr Shape::GetControlFormat() {
  ControlFormat* _result = nullptr;
  HRESULT _hr = get_ControlFormat(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return ControlFormatPtr(_result, false);
}

inline HRESULT Shape::Copy() {
  HRESULT _hr = raw_Copy();
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _hr;
}

inline HRESULT Shape::CopyPicture(const _variant_t& Appearance, const _variant_t& Format) {
  // Appearance comes first and Format second. In Excel xlScreen with xlPicture keeps the drawing
  // as vectors, while xlBitmap turns it into pixels.
  HRESULT _hr = raw_CopyPicture(Appearance, Format);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _hr;
}

inline FillFormatPtr Shape::GetFill() {
  FillFormat* _result = nullptr;
  HRESULT _hr = get_Fill(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return FillFormatPtr(_result, false);
}

inline enum XlFormControl Shape::GetFormControlType() {
  enum XlFormControl _result{};
  HRESULT _hr = get_FormControlType(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline GroupShapesPtr Shape::GetGroupItems() {
  GroupShapes* _result = nullptr;
  HRESULT _hr = get_GroupItems(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return GroupShapesPtr(_result, false);
}

inline double Shape::GetHeight() {
  double _result = 0;
  // A double needs no release and no clean-up, so the error path has nothing to free. The same
  // form serves Left, Top, Width and Rotation.
  HRESULT _hr = get_Height(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline enum Office::MsoTriState Shape::GetHorizontalFlip() {
  enum Office::MsoTriState _result{};
  HRESULT _hr = get_HorizontalFlip(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline double Shape::GetLeft() {
  double _result = 0;
  HRESULT _hr = get_Left(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline LineFormatPtr Shape::GetLine() {
  LineFormat* _result = nullptr;
  HRESULT _hr = get_Line(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return LineFormatPtr(_result, false);
}

inline _bstr_t Shape::GetName() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Name(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _bstr_t(_result, false);
}

inline double Shape::GetRotation() {
  double _result = 0;
  HRESULT _hr = get_Rotation(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline TextFramePtr Shape::GetTextFrame() {
  TextFrame* _result = nullptr;
  HRESULT _hr = get_TextFrame(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return TextFramePtr(_result, false);
}

inline double Shape::GetTop() {
  double _result = 0;
  HRESULT _hr = get_Top(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline enum Office::MsoShapeType Shape::GetType() {
  enum Office::MsoShapeType _result{};
  // This is the value to branch on before using the parts of a shape: a group for GetGroupItems, a
  // form control for GetControlFormat and GetFormControlType.
  HRESULT _hr = get_Type(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline enum Office::MsoTriState Shape::GetVerticalFlip() {
  enum Office::MsoTriState _result{};
  HRESULT _hr = get_VerticalFlip(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline enum Office::MsoTriState Shape::GetVisible() {
  enum Office::MsoTriState _result{};
  HRESULT _hr = get_Visible(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline double Shape::GetWidth() {
  double _result = 0;
  HRESULT _hr = get_Width(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Shape));
  return _result;
}

inline Excel::_ApplicationPtr GroupShapes::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(GroupShapes));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr GroupShapes::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(GroupShapes));
  return IDispatchPtr(_result, false);
}

inline long GroupShapes::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(GroupShapes));
  return _result;
}

inline ShapePtr GroupShapes::GetItem(const _variant_t& Index) {
  Shape* _result = nullptr;
  // The members are shapes like any other, so the same code can process them. In Excel their
  // positions are given on the sheet and not relative to the group.
  HRESULT _hr = get_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(GroupShapes));
  return ShapePtr(_result, false);
}

inline ShapePtr GroupShapes::Get_Default(const _variant_t& Index) {
  Shape* _result = nullptr;
  HRESULT _hr = get__Default(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(GroupShapes));
  return ShapePtr(_result, false);
}

inline Excel::_ApplicationPtr Adjustments::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Adjustments));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Adjustments::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Adjustments));
  return IDispatchPtr(_result, false);
}

inline long Adjustments::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Adjustments));
  return _result;
}

inline double Adjustments::GetItem(long Index) {
  double _result = 0;
  // In Excel the meaning and the range of the value depend on the type of shape: often a share of
  // its width or height, but an angle for arcs. Read it together with GetAutoShapeType.
  HRESULT _hr = get_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Adjustments));
  return _result;
}

inline Excel::_ApplicationPtr ColorFormat::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ColorFormat));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr ColorFormat::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ColorFormat));
  return IDispatchPtr(_result, false);
}

inline long ColorFormat::GetRGB() {
  long _result = 0;
  // Red is the lowest byte. For red 255, green 128 and blue 0 the value is 255 + 128 * 256 =
  // 33023, or 0x000080FF. Take red as value & 0xFF and blue as (value >> 16) & 0xFF; HTML's order
  // is the other way round.
  HRESULT _hr = get_RGB(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ColorFormat));
  return _result;
}

inline Excel::_ApplicationPtr LineFormat::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr LineFormat::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return IDispatchPtr(_result, false);
}

inline enum Office::MsoArrowheadLength LineFormat::GetBeginArrowheadLength() {
  enum Office::MsoArrowheadLength _result{};
  HRESULT _hr = get_BeginArrowheadLength(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return _result;
}

inline enum Office::MsoArrowheadStyle LineFormat::GetBeginArrowheadStyle() {
  enum Office::MsoArrowheadStyle _result{};
  // The start and the end of a line have separate settings for style, length and width. The length
  // and the width matter only where the style shows an arrowhead at all.
  HRESULT _hr = get_BeginArrowheadStyle(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return _result;
}

inline enum Office::MsoArrowheadWidth LineFormat::GetBeginArrowheadWidth() {
  enum Office::MsoArrowheadWidth _result{};
  HRESULT _hr = get_BeginArrowheadWidth(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return _result;
}

inline enum Office::MsoLineDashStyle LineFormat::GetDashStyle() {
  enum Office::MsoLineDashStyle _result{};
  HRESULT _hr = get_DashStyle(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return _result;
}

inline enum Office::MsoArrowheadLength LineFormat::GetEndArrowheadLength() {
  enum Office::MsoArrowheadLength _result{};
  HRESULT _hr = get_EndArrowheadLength(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return _result;
}

inline enum Office::MsoArrowheadStyle LineFormat::GetEndArrowheadStyle() {
  enum Office::MsoArrowheadStyle _result{};
  HRESULT _hr = get_EndArrowheadStyle(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return _result;
}

inline enum Office::MsoArrowheadWidth LineFormat::GetEndArrowheadWidth() {
  enum Office::MsoArrowheadWidth _result{};
  HRESULT _hr = get_EndArrowheadWidth(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return _result;
}

inline ColorFormatPtr LineFormat::GetForeColor() {
  ColorFormat* _result = nullptr;
  HRESULT _hr = get_ForeColor(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return ColorFormatPtr(_result, false);
}

inline double LineFormat::GetTransparency() {
  double _result = 0;
  HRESULT _hr = get_Transparency(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return _result;
}

inline enum Office::MsoTriState LineFormat::GetVisible() {
  enum Office::MsoTriState _result{};
  HRESULT _hr = get_Visible(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return _result;
}

inline double LineFormat::GetWeight() {
  double _result = 0;
  HRESULT _hr = get_Weight(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(LineFormat));
  return _result;
}

inline Excel::_ApplicationPtr FillFormat::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FillFormat));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr FillFormat::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FillFormat));
  return IDispatchPtr(_result, false);
}

inline ColorFormatPtr FillFormat::GetForeColor() {
  ColorFormat* _result = nullptr;
  // The colour comes as an object and not as a number, so reading it takes a second call, GetRGB.
  // Fill and outline each have their own colour object.
  HRESULT _hr = get_ForeColor(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FillFormat));
  return ColorFormatPtr(_result, false);
}

inline double FillFormat::GetTransparency() {
  double _result = 0;
  HRESULT _hr = get_Transparency(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FillFormat));
  return _result;
}

inline enum Office::MsoTriState FillFormat::GetVisible() {
  enum Office::MsoTriState _result{};
  HRESULT _hr = get_Visible(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(FillFormat));
  return _result;
}

inline Excel::_ApplicationPtr TextFrame::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(TextFrame));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr TextFrame::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(TextFrame));
  return IDispatchPtr(_result, false);
}

inline Excel::CharactersPtr TextFrame::Characters(const _variant_t& Start, const _variant_t& Length) {
  Excel::Characters* _result = nullptr;
  // Start and Length default to missing, which in Excel means the whole text. From the result,
  // GetText gives the text and GetFont its format, so this is the way from a shape to its label.
  HRESULT _hr = raw_Characters(Start, Length, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(TextFrame));
  return Excel::CharactersPtr(_result, false);
}

inline enum XlHAlign TextFrame::GetHorizontalAlignment() {
  enum XlHAlign _result{};
  HRESULT _hr = get_HorizontalAlignment(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(TextFrame));
  return _result;
}

inline enum Office::MsoTextOrientation TextFrame::GetOrientation() {
  enum Office::MsoTextOrientation _result{};
  HRESULT _hr = get_Orientation(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(TextFrame));
  return _result;
}

inline enum XlVAlign TextFrame::GetVerticalAlignment() {
  enum XlVAlign _result{};
  HRESULT _hr = get_VerticalAlignment(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(TextFrame));
  return _result;
}

inline Excel::_ApplicationPtr ConnectorFormat::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ConnectorFormat));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr ConnectorFormat::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ConnectorFormat));
  return IDispatchPtr(_result, false);
}

inline enum Office::MsoConnectorType ConnectorFormat::GetType() {
  enum Office::MsoConnectorType _result{};
  // Zero, the starting value, isn't checked for in here. The result has a meaning for connectors,
  // which Shape::GetConnector tells apart from other shapes.
  HRESULT _hr = get_Type(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ConnectorFormat));
  return _result;
}

inline Excel::_ApplicationPtr ControlFormat::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ControlFormat));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr ControlFormat::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ControlFormat));
  return IDispatchPtr(_result, false);
}

inline _bstr_t ControlFormat::GetListFillRange() {
  BSTR _result = nullptr;
  // The text is the address of the cells that supply the list, not the entries themselves. An
  // empty one means no such range is set, so don't hand it to GetRange unchecked.
  HRESULT _hr = get_ListFillRange(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ControlFormat));
  return _bstr_t(_result, false);
}

inline long ControlFormat::GetListIndex() {
  long _result = 0;
  HRESULT _hr = get_ListIndex(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ControlFormat));
  return _result;
}

inline long ControlFormat::GetMax() {
  long _result = 0;
  // Read it along with GetMin to place GetValue: with a range of 10 to 50 and a value of 20, the
  // thumb is at (20 - 10) / (50 - 10) = 0.25. If both limits are equal this division has to be
  // avoided.
  HRESULT _hr = get_Max(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ControlFormat));
  return _result;
}

inline long ControlFormat::GetMin() {
  long _result = 0;
  HRESULT _hr = get_Min(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ControlFormat));
  return _result;
}

inline long ControlFormat::GetValue() {
  long _result = 0;
  HRESULT _hr = get_Value(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(ControlFormat));
  return _result;
}

inline Excel::_ApplicationPtr Windows::GetApplication() {
  Excel::_Application* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Windows));
  return Excel::_ApplicationPtr(_result, false);
}

inline IDispatchPtr Windows::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Windows));
  return IDispatchPtr(_result, false);
}

inline long Windows::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Windows));
  return _result;
}

inline WindowPtr Windows::GetItem(const _variant_t& Index) {
  Window* _result = nullptr;
  // In Excel number 1 is the active window, so the numbering changes whenever another window comes
  // to the front. Keep the pointer, or look the window up by its caption, instead of storing the
  // number.
  HRESULT _hr = get_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Windows));
  return WindowPtr(_result, false);
}

inline WindowPtr Windows::Get_Default(const _variant_t& Index) {
  Window* _result = nullptr;
  HRESULT _hr = get__Default(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(Windows));
  return WindowPtr(_result, false);
}

}  // namespace Excel
