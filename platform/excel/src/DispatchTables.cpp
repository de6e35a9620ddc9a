// The dispatch tables of the Excel and Office interfaces: each member's DISPID, name,
// kind and parameters, bound to the interface's raw method. Written by
// platform/excel/typelib/typelib.py from its member lists.
#include "DispatchBinder.h"

namespace gm::xl {
namespace {

// Each ParamInfo below is a name, a flag byte and a default value. These short aliases keep the
// long parameter rows readable, and a flag of plain 0 marks a parameter the caller must supply,
// such as Name in Evaluate. The aliases sit in an unnamed namespace, so they cannot clash with
// equal names in other source files.
constexpr uint8_t kOptionalParam = ParamInfo::kOptional;
// Marks a parameter whose third field holds a real default. ReferenceStyle in Range.Address and
// SearchDirection in Range.Find carry it. The rows marked kOptionalParam also hold 0 in that
// field, but without this flag the 0 is not a declared default.
constexpr uint8_t kDefaultParam = ParamInfo::kDefault;
// Marks the locale argument of a raw method. In type libraries such a parameter takes the locale
// passed to Invoke and is not one the script caller writes. Wherever a list here has one, it comes
// last, after the arguments a caller can give.
constexpr uint8_t kLocaleParam = ParamInfo::kLocale;
// Marks a parameter that the raw method has but the dispatch member does not offer. It is needed
// where an older member name is bound to a newer, longer raw method; see the _Open and _SaveAs
// lists.
constexpr uint8_t kHiddenParam = ParamInfo::kHidden;

}  // namespace

// _Application
const ParamInfo k_Application_DisplayAlerts_get[] = {{u"lcid", kLocaleParam, 0}};
// A put list leaves out the value being assigned. DisplayAlerts therefore has one entry here, the
// locale, and a count of 1 in the table, although an assignment also carries the new value. Adding
// the value to this list would shift what the entries describe.
const ParamInfo k_Application_DisplayAlerts_put[] = {{u"lcid", kLocaleParam, 0}};
const ParamInfo k_Application_EditDirectlyInCell_get[] = {{u"lcid", kLocaleParam, 0}};
const ParamInfo k_Application_EditDirectlyInCell_put[] = {{u"lcid", kLocaleParam, 0}};
// Name has flag 0 and must be given, while lcid is the locale slot. The count in the table is 2
// because it covers both entries, not just the argument a caller writes: Evaluate("A1") passes one
// argument against a list of two.
const ParamInfo k_Application_Evaluate_call[] = {{u"Name", 0, 0}, {u"lcid", kLocaleParam, 0}};
// Range("A1") fills Cell1 and leaves out Cell2, which its flag permits; Range("A1", "B2") fills
// both. There is no locale entry, so the count of 2 here means two arguments a caller can write,
// unlike the 2 of Evaluate.
const ParamInfo k_Application_Range_get[] = {{u"Cell1", 0, 0}, {u"Cell2", kOptionalParam, 0}};
const ParamInfo k_Application_ScreenUpdating_get[] = {{u"lcid", kLocaleParam, 0}};
const ParamInfo k_Application_ScreenUpdating_put[] = {{u"lcid", kLocaleParam, 0}};
// Selection takes a locale on the application object but has no parameters at all in the Window
// table, though both use DISPID 0x93. The lists belong to one interface each and cannot be swapped
// between tables because the member name matches.
const ParamInfo k_Application_Selection_get[] = {{u"lcid", kLocaleParam, 0}};
const ParamInfo k_Application_Version_get[] = {{u"lcid", kLocaleParam, 0}};
const ParamInfo k_Application_Visible_get[] = {{u"lcid", kLocaleParam, 0}};
const ParamInfo k_Application_Visible_put[] = {{u"lcid", kLocaleParam, 0}};

// Explicit specialization of the lookup template for one interface type. A full specialization of
// a function template is an ordinary function and not inline by default, so it has to be defined
// in a single source file; moving these bodies to a header as they stand would give duplicate
// definitions at link time.
template <>
const DispatchTable& DispatchTableOf<Excel::_Application>() {
  // Built on the first call and kept until the program ends; the language makes concurrent first
  // callers wait for one initialization. In each row the thunk is checked by the compiler, since a
  // wrong method name will not build, but the DISPID, name, kind and parameter count are plain
  // data. The count must equal the length of the named array, and a member without parameters uses
  // nullptr and 0.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Parent>, nullptr, 0},
    {0x131, u"ActiveCell", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_ActiveCell>, nullptr, 0},
    {0x133, u"ActiveSheet", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_ActiveSheet>, nullptr, 0},
    {0x2F7, u"ActiveWindow", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_ActiveWindow>, nullptr, 0},
    {0x134, u"ActiveWorkbook", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_ActiveWorkbook>, nullptr, 0},
    {0x8B, u"Caption", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Caption>, nullptr, 0},
    {0x8B, u"Caption", DISPATCH_PROPERTYPUT, &Thunk<&Excel::_Application::put_Caption>, nullptr, 0},
    {0xEE, u"Cells", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Cells>, nullptr, 0},
    {0x663, u"COMAddIns", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_COMAddIns>, nullptr, 0},
    {0x59F, u"CommandBars", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_CommandBars>, nullptr, 0},
    {0x157, u"DisplayAlerts", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_DisplayAlerts>, k_Application_DisplayAlerts_get, 1},
    {0x157, u"DisplayAlerts", DISPATCH_PROPERTYPUT, &Thunk<&Excel::_Application::put_DisplayAlerts>, k_Application_DisplayAlerts_put, 1},
    {0x3A1, u"EditDirectlyInCell", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_EditDirectlyInCell>, k_Application_EditDirectlyInCell_get, 1},
    {0x3A1, u"EditDirectlyInCell", DISPATCH_PROPERTYPUT, &Thunk<&Excel::_Application::put_EditDirectlyInCell>, k_Application_EditDirectlyInCell_put, 1},
    {0x1, u"Evaluate", DISPATCH_METHOD, &Thunk<&Excel::_Application::raw_Evaluate>, k_Application_Evaluate_call, 2},
    {0x79E, u"Hwnd", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Hwnd>, nullptr, 0},
    {0x6E, u"Name", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Name>, nullptr, 0},
    {0x12E, u"Quit", DISPATCH_METHOD, &Thunk<&Excel::_Application::raw_Quit>, nullptr, 0},
    {0xC5, u"Range", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Range>, k_Application_Range_get, 2},
    {0x17E, u"ScreenUpdating", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_ScreenUpdating>, k_Application_ScreenUpdating_get, 1},
    {0x17E, u"ScreenUpdating", DISPATCH_PROPERTYPUT, &Thunk<&Excel::_Application::put_ScreenUpdating>, k_Application_ScreenUpdating_put, 1},
    {0x93, u"Selection", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Selection>, k_Application_Selection_get, 1},
    {0x1E5, u"Sheets", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Sheets>, nullptr, 0},
    {0x4BA, u"UserControl", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_UserControl>, nullptr, 0},
    {0x4BA, u"UserControl", DISPATCH_PROPERTYPUT, &Thunk<&Excel::_Application::put_UserControl>, nullptr, 0},
    {0x188, u"Version", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Version>, k_Application_Version_get, 1},
    {0x22E, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Visible>, k_Application_Visible_get, 1},
    {0x22E, u"Visible", DISPATCH_PROPERTYPUT, &Thunk<&Excel::_Application::put_Visible>, k_Application_Visible_put, 1},
    {0x23C, u"Workbooks", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Application::get_Workbooks>, nullptr, 0},
  }};
  // Returning a reference is sound because the table has static storage. Later calls give the same
  // object, so a caller may keep the reference or its address without copying the table.
  return table;
}

// Workbooks
const ParamInfo kWorkbooks_Add_call[] = {{u"Template", kOptionalParam, 0}, {u"lcid", kLocaleParam, 0}};
// Workbooks.Close takes nothing but the locale, so there is no way to pass SaveChanges through it.
// The _Workbook table has a Close with the same DISPID, 0x115, and four parameters; the DISPID has
// a meaning only together with its interface.
const ParamInfo kWorkbooks_Close_call[] = {{u"lcid", kLocaleParam, 0}};
// Index is required, and no locale follows it. The returned item and the result of other property
// gets are not listed as parameters, so the count for this member is 1.
const ParamInfo kWorkbooks_Item_get[] = {{u"Index", 0, 0}};
// The same shape as the Item list but a separate array, because each row names a list after its
// own member and kind. A change to the arguments of Item normally has to be made here too, or the
// two ways to index the collection will differ.
const ParamInfo kWorkbooks__Default_get[] = {{u"Index", 0, 0}};
// Sixteen entries: Filename is required, the next fourteen are optional and the locale closes the
// list. Order matters, since positional arguments are matched by place. Open(path, 0, True) sets
// Filename, UpdateLinks and ReadOnly at positions 0, 1 and 2 and leaves positions 3 to 14 out.
const ParamInfo kWorkbooks_Open_call[] = {{u"Filename", 0, 0}, {u"UpdateLinks", kOptionalParam, 0}, {u"ReadOnly", kOptionalParam, 0}, {u"Format", kOptionalParam, 0}, {u"Password", kOptionalParam, 0}, {u"WriteResPassword", kOptionalParam, 0}, {u"IgnoreReadOnlyRecommended", kOptionalParam, 0}, {u"Origin", kOptionalParam, 0}, {u"Delimiter", kOptionalParam, 0}, {u"Editable", kOptionalParam, 0}, {u"Notify", kOptionalParam, 0}, {u"Converter", kOptionalParam, 0}, {u"AddToMru", kOptionalParam, 0}, {u"Local", kOptionalParam, 0}, {u"CorruptLoad", kOptionalParam, 0}, {u"lcid", kLocaleParam, 0}};
// The same sixteen positions as Open, because _Open is bound to the same raw method. Local and
// CorruptLoad, at positions 13 and 14, are hidden instead of optional: a caller of _Open sees
// thirteen arguments, up to AddToMru. They must stay in the list, or the locale at position 15
// would move into the place of Local.
const ParamInfo kWorkbooks__Open_call[] = {{u"Filename", 0, 0}, {u"UpdateLinks", kOptionalParam, 0}, {u"ReadOnly", kOptionalParam, 0}, {u"Format", kOptionalParam, 0}, {u"Password", kOptionalParam, 0}, {u"WriteResPassword", kOptionalParam, 0}, {u"IgnoreReadOnlyRecommended", kOptionalParam, 0}, {u"Origin", kOptionalParam, 0}, {u"Delimiter", kOptionalParam, 0}, {u"Editable", kOptionalParam, 0}, {u"Notify", kOptionalParam, 0}, {u"Converter", kOptionalParam, 0}, {u"AddToMru", kOptionalParam, 0}, {u"Local", kHiddenParam, 0}, {u"CorruptLoad", kHiddenParam, 0}, {u"lcid", kLocaleParam, 0}};

// Covers the workbook collection. It has two entry points for indexing, Item at 0xAA and _Default
// at 0x0, each with its own raw getter, and two for opening, which share a single raw method.
template <>
const DispatchTable& DispatchTableOf<Excel::Workbooks>() {
  // Open (0x783) and _Open (0x2AA) both use the thunk of raw_Open and differ only in DISPID, name
  // and parameter list. A caller that holds either DISPID thus ends in the same raw call. _Default
  // has DISPID 0, which Automation reserves for the default member and which lets a script write
  // Workbooks(1).
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Workbooks::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Workbooks::get_Parent>, nullptr, 0},
    {0xB5, u"Add", DISPATCH_METHOD, &Thunk<&Excel::Workbooks::raw_Add>, kWorkbooks_Add_call, 2},
    {0x115, u"Close", DISPATCH_METHOD, &Thunk<&Excel::Workbooks::raw_Close>, kWorkbooks_Close_call, 1},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Workbooks::get_Count>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Excel::Workbooks::get_Item>, kWorkbooks_Item_get, 1},
    {0x0, u"_Default", DISPATCH_PROPERTYGET, &Thunk<&Excel::Workbooks::get__Default>, kWorkbooks__Default_get, 1},
    {0x783, u"Open", DISPATCH_METHOD, &Thunk<&Excel::Workbooks::raw_Open>, kWorkbooks_Open_call, 16},
    {0x2AA, u"_Open", DISPATCH_METHOD, &Thunk<&Excel::Workbooks::raw_Open>, kWorkbooks__Open_call, 16},
  }};
  return table;
}

// _Workbook
const ParamInfo k_Workbook_Activate_call[] = {{u"lcid", kLocaleParam, 0}};
// The three arguments a caller can give are all optional, so Close() with none is valid and
// Close(False) sets just SaveChanges. The locale is the fourth entry, at position 3, which is why
// the table gives a count of 4.
const ParamInfo k_Workbook_Close_call[] = {{u"SaveChanges", kOptionalParam, 0}, {u"Filename", kOptionalParam, 0}, {u"RouteWorkbook", kOptionalParam, 0}, {u"lcid", kLocaleParam, 0}};
// With Index left out, the call refers to the palette as a whole; with it, to one entry. The
// optional flag is what allows both forms through a single DISPID.
const ParamInfo k_Workbook_Colors_get[] = {{u"Index", kOptionalParam, 0}, {u"lcid", kLocaleParam, 0}};
// Matches the get list entry for entry. In workbook.Colors(3) = value, the 3 is Index; the
// assigned value is separate and does not appear here, so the count is 2 for the put as for the
// get.
const ParamInfo k_Workbook_Colors_put[] = {{u"Index", kOptionalParam, 0}, {u"lcid", kLocaleParam, 0}};
const ParamInfo k_Workbook_FullName_get[] = {{u"lcid", kLocaleParam, 0}};
const ParamInfo k_Workbook_Path_get[] = {{u"lcid", kLocaleParam, 0}};
const ParamInfo k_Workbook_ReadOnly_get[] = {{u"lcid", kLocaleParam, 0}};
// Save has no argument a script can write, yet its count is 1 because the raw method takes a
// locale. Setting the row to nullptr and 0 would drop that slot from the description.
const ParamInfo k_Workbook_Save_call[] = {{u"lcid", kLocaleParam, 0}};
// Thirteen entries, with twelve optional arguments and the locale at the end. Filename is optional
// as well, in contrast to Workbooks.Open, where it is required. AddToMru is at position 8 and
// Local at position 11, so their places differ from those in the Open list.
const ParamInfo k_Workbook_SaveAs_call[] = {{u"Filename", kOptionalParam, 0}, {u"FileFormat", kOptionalParam, 0}, {u"Password", kOptionalParam, 0}, {u"WriteResPassword", kOptionalParam, 0}, {u"ReadOnlyRecommended", kOptionalParam, 0}, {u"CreateBackup", kOptionalParam, 0}, {u"AccessMode", kOptionalParam, 0}, {u"ConflictResolution", kOptionalParam, 0}, {u"AddToMru", kOptionalParam, 0}, {u"TextCodepage", kOptionalParam, 0}, {u"TextVisualLayout", kOptionalParam, 0}, {u"Local", kOptionalParam, 0}, {u"lcid", kLocaleParam, 0}};
// Filename carries the optional flag, so a call without it passes the description given here.
// Whether Excel accepts such a call is for the raw method to decide and shows up in its result.
const ParamInfo k_Workbook_SaveCopyAs_call[] = {{u"Filename", kOptionalParam, 0}, {u"lcid", kLocaleParam, 0}};
const ParamInfo k_Workbook_Saved_get[] = {{u"lcid", kLocaleParam, 0}};
// Assigning to Saved lets a caller set the flag that the matching get reads. The list holds the
// locale alone, as the assigned value is left out of put lists.
const ParamInfo k_Workbook_Saved_put[] = {{u"lcid", kLocaleParam, 0}};
// Parallel to the SaveAs list, as _SaveAs is bound to the same raw method. Local, at position 11,
// is hidden, so a caller of _SaveAs can give eleven arguments, up to TextVisualLayout. Removing
// the entry would put the locale at position 11 and break the match with the raw method's
// thirteen.
const ParamInfo k_Workbook__SaveAs_call[] = {{u"Filename", kOptionalParam, 0}, {u"FileFormat", kOptionalParam, 0}, {u"Password", kOptionalParam, 0}, {u"WriteResPassword", kOptionalParam, 0}, {u"ReadOnlyRecommended", kOptionalParam, 0}, {u"CreateBackup", kOptionalParam, 0}, {u"AccessMode", kOptionalParam, 0}, {u"ConflictResolution", kOptionalParam, 0}, {u"AddToMru", kOptionalParam, 0}, {u"TextCodepage", kOptionalParam, 0}, {u"TextVisualLayout", kOptionalParam, 0}, {u"Local", kHiddenParam, 0}, {u"lcid", kLocaleParam, 0}};

// Describes one workbook, while the Workbooks specialization describes the collection that opens
// and holds them. The type is the underscore interface, which in the Excel type library carries
// the members, as opposed to the coclass of the plain name.
template <>
const DispatchTable& DispatchTableOf<Excel::_Workbook>() {
  // Colors and Saved are the two properties here with both a get and a put row. The rows of such a
  // pair share the DISPID, 0x11E or 0x12A, and the kind tells them apart, so a lookup by DISPID
  // alone would be ambiguous. SaveAs (0x785) and _SaveAs (0x11C) are the opposite case: two
  // DISPIDs for one raw method.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_Parent>, nullptr, 0},
    {0x130, u"Activate", DISPATCH_METHOD, &Thunk<&Excel::_Workbook::raw_Activate>, k_Workbook_Activate_call, 1},
    {0x133, u"ActiveSheet", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_ActiveSheet>, nullptr, 0},
    {0x498, u"BuiltinDocumentProperties", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_BuiltinDocumentProperties>, nullptr, 0},
    {0x115, u"Close", DISPATCH_METHOD, &Thunk<&Excel::_Workbook::raw_Close>, k_Workbook_Close_call, 4},
    {0x11E, u"Colors", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_Colors>, k_Workbook_Colors_get, 2},
    {0x11E, u"Colors", DISPATCH_PROPERTYPUT, &Thunk<&Excel::_Workbook::put_Colors>, k_Workbook_Colors_put, 2},
    {0x121, u"FullName", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_FullName>, k_Workbook_FullName_get, 1},
    {0x6E, u"Name", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_Name>, nullptr, 0},
    {0x1BA, u"Names", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_Names>, nullptr, 0},
    {0x123, u"Path", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_Path>, k_Workbook_Path_get, 1},
    {0x128, u"ReadOnly", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_ReadOnly>, k_Workbook_ReadOnly_get, 1},
    {0x11B, u"Save", DISPATCH_METHOD, &Thunk<&Excel::_Workbook::raw_Save>, k_Workbook_Save_call, 1},
    {0x785, u"SaveAs", DISPATCH_METHOD, &Thunk<&Excel::_Workbook::raw_SaveAs>, k_Workbook_SaveAs_call, 13},
    {0xAF, u"SaveCopyAs", DISPATCH_METHOD, &Thunk<&Excel::_Workbook::raw_SaveCopyAs>, k_Workbook_SaveCopyAs_call, 2},
    {0x12A, u"Saved", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_Saved>, k_Workbook_Saved_get, 1},
    {0x12A, u"Saved", DISPATCH_PROPERTYPUT, &Thunk<&Excel::_Workbook::put_Saved>, k_Workbook_Saved_put, 1},
    {0x1E5, u"Sheets", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_Sheets>, nullptr, 0},
    {0x1AE, u"Windows", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_Windows>, nullptr, 0},
    {0x1EE, u"Worksheets", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Workbook::get_Worksheets>, nullptr, 0},
    {0x11C, u"_SaveAs", DISPATCH_METHOD, &Thunk<&Excel::_Workbook::raw_SaveAs>, k_Workbook__SaveAs_call, 13},
  }};
  return table;
}

// Sheets
const ParamInfo kSheets_Add_call[] = {{u"Before", kOptionalParam, 0}, {u"After", kOptionalParam, 0}, {u"Count", kOptionalParam, 0}, {u"Type", kOptionalParam, 0}, {u"lcid", kLocaleParam, 0}};
// One required argument. In Automation an Index of this sort is a variant, so a script may pass a
// position or a sheet name; this list does not state a type and leaves that to the raw method.
const ParamInfo kSheets_Item_get[] = {{u"Index", 0, 0}};
// Serves the short form Sheets(1), where no member name is written and the call arrives with
// DISPID 0. It has to accept what Item accepts for the two forms to agree.
const ParamInfo kSheets__Default_get[] = {{u"Index", 0, 0}};

// The table behind both Sheets and Worksheets, whose getters appear in the _Workbook table. Items
// can be worksheets or charts, so what comes back from Item may need the _Worksheet or the _Chart
// table.
template <>
const DispatchTable& DispatchTableOf<Excel::Sheets>() {
  // Add lists four optional arguments and a locale, hence the count of 5. Its DISPID, 0xB5, is
  // also that of Workbooks.Add, which has a count of 2; copying a row between these tables needs a
  // matching parameter list, not just a changed type name.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Sheets::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Sheets::get_Parent>, nullptr, 0},
    {0xB5, u"Add", DISPATCH_METHOD, &Thunk<&Excel::Sheets::raw_Add>, kSheets_Add_call, 5},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Sheets::get_Count>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Excel::Sheets::get_Item>, kSheets_Item_get, 1},
    {0x0, u"_Default", DISPATCH_PROPERTYGET, &Thunk<&Excel::Sheets::get__Default>, kSheets__Default_get, 1},
  }};
  return table;
}

// _Worksheet
const ParamInfo k_Worksheet_Activate_call[] = {{u"lcid", kLocaleParam, 0}};
// Has the same two entries as the application's Evaluate, and both members use DISPID 0x1. The
// difference is in the object: here the name is resolved in the context of this sheet and not of
// the active one.
const ParamInfo k_Worksheet_Evaluate_call[] = {{u"Name", 0, 0}, {u"lcid", kLocaleParam, 0}};
const ParamInfo k_Worksheet_Index_get[] = {{u"lcid", kLocaleParam, 0}};
// Cell1 is required and Cell2 optional, as on the application object. A single address such as
// "A1:B2" goes in Cell1 alone, while two corner cells use both places.
const ParamInfo k_Worksheet_Range_get[] = {{u"Cell1", 0, 0}, {u"Cell2", kOptionalParam, 0}};
// Replace is optional and a locale follows, so the count is 2. Range.Select uses the same DISPID,
// 0xEB, but takes no parameters, and its row therefore has nullptr and 0.
const ParamInfo k_Worksheet_Select_call[] = {{u"Replace", kOptionalParam, 0}, {u"lcid", kLocaleParam, 0}};
const ParamInfo k_Worksheet_UsedRange_get[] = {{u"lcid", kLocaleParam, 0}};
const ParamInfo k_Worksheet_Visible_get[] = {{u"lcid", kLocaleParam, 0}};
// Only the locale is listed, in line with the other put lists. The new visibility is the assigned
// value; for sheets it can be more than a yes or no, since Excel also has a very hidden state.
const ParamInfo k_Worksheet_Visible_put[] = {{u"lcid", kLocaleParam, 0}};

// Covers a worksheet and is the usual route to cells: Cells, Columns, Rows, Range and UsedRange
// return objects that the Range table describes.
template <>
const DispatchTable& DispatchTableOf<Excel::_Worksheet>() {
  // Name and Visible can be written, each through a put row next to its get row with an equal
  // DISPID. Name takes no locale while Visible does, so the Name rows have no list and the Visible
  // rows have a count of 1. Other properties in this table have a get row alone.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Parent>, nullptr, 0},
    {0x130, u"Activate", DISPATCH_METHOD, &Thunk<&Excel::_Worksheet::raw_Activate>, k_Worksheet_Activate_call, 1},
    {0xEE, u"Cells", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Cells>, nullptr, 0},
    {0xF1, u"Columns", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Columns>, nullptr, 0},
    {0x1, u"Evaluate", DISPATCH_METHOD, &Thunk<&Excel::_Worksheet::raw_Evaluate>, k_Worksheet_Evaluate_call, 2},
    {0x1E6, u"Index", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Index>, k_Worksheet_Index_get, 1},
    {0x6E, u"Name", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Name>, nullptr, 0},
    {0x6E, u"Name", DISPATCH_PROPERTYPUT, &Thunk<&Excel::_Worksheet::put_Name>, nullptr, 0},
    {0x1BA, u"Names", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Names>, nullptr, 0},
    {0x3E6, u"PageSetup", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_PageSetup>, nullptr, 0},
    {0xC5, u"Range", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Range>, k_Worksheet_Range_get, 2},
    {0x102, u"Rows", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Rows>, nullptr, 0},
    {0xEB, u"Select", DISPATCH_METHOD, &Thunk<&Excel::_Worksheet::raw_Select>, k_Worksheet_Select_call, 2},
    {0x561, u"Shapes", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Shapes>, nullptr, 0},
    {0x19C, u"UsedRange", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_UsedRange>, k_Worksheet_UsedRange_get, 1},
    {0x22E, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Worksheet::get_Visible>, k_Worksheet_Visible_get, 1},
    {0x22E, u"Visible", DISPATCH_PROPERTYPUT, &Thunk<&Excel::_Worksheet::put_Visible>, k_Worksheet_Visible_put, 1},
  }};
  return table;
}

// _Chart
const ParamInfo k_Chart_Activate_call[] = {{u"lcid", kLocaleParam, 0}};
// Index reads the position of the chart sheet. It has a locale here and on _Worksheet, but none in
// the Name table, where the member with the same DISPID, 0x1E6, has no parameter list.
const ParamInfo k_Chart_Index_get[] = {{u"lcid", kLocaleParam, 0}};
// There is a get list but no put list, because this table offers Visible on a chart for reading.
// Making it writable would need a put row with DISPID 0x22E and a put list of its own.
const ParamInfo k_Chart_Visible_get[] = {{u"lcid", kLocaleParam, 0}};

// Covers chart sheets with a small set of members. Those present use the same DISPIDs as on
// _Worksheet, for example 0x6E for Name and 0x130 for Activate, so code that walks over mixed
// sheets by these DISPIDs works for either kind.
template <>
const DispatchTable& DispatchTableOf<Excel::_Chart>() {
  // Every property row is a get, and Activate is the sole method. A caller that treats a chart as
  // a worksheet finds no Cells, Range or UsedRange here.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Chart::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Chart::get_Parent>, nullptr, 0},
    {0x130, u"Activate", DISPATCH_METHOD, &Thunk<&Excel::_Chart::raw_Activate>, k_Chart_Activate_call, 1},
    {0x1E6, u"Index", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Chart::get_Index>, k_Chart_Index_get, 1},
    {0x6E, u"Name", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Chart::get_Name>, nullptr, 0},
    {0x22E, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Excel::_Chart::get_Visible>, k_Chart_Visible_get, 1},
  }};
  return table;
}

// Range
const ParamInfo kRange_AddComment_call[] = {{u"Text", kOptionalParam, 0}};
// ReferenceStyle, at position 2, is one of two parameters in these tables with a declared default,
// xlA1. Address() therefore describes an A1 style address, and Address(False, False) for the top
// left cell gives A1 instead of $A$1. The other four arguments are optional without a default
// value stated here.
const ParamInfo kRange_Address_get[] = {{u"RowAbsolute", kOptionalParam, 0}, {u"ColumnAbsolute", kOptionalParam, 0}, {u"ReferenceStyle", kDefaultParam, Excel::xlA1}, {u"External", kOptionalParam, 0}, {u"RelativeTo", kOptionalParam, 0}};
// Both arguments are optional: without them the member stands for the whole text of the cell.
// Start counts from 1 in Excel, so Characters(1, 3) means the first three characters.
const ParamInfo kRange_Characters_get[] = {{u"Start", kOptionalParam, 0}, {u"Length", kOptionalParam, 0}};
// Both indexes are optional here, whereas Item requires RowIndex. The default member must also
// work with no index at all, since a script that uses a range where a value is expected calls
// DISPID 0 without arguments and gets the value of the range.
const ParamInfo kRange__Default_get[] = {{u"RowIndex", kOptionalParam, 0}, {u"ColumnIndex", kOptionalParam, 0}};
// Allows both forms of default assignment: with no index the value goes to the range itself, and
// with RowIndex and ColumnIndex to one cell in it. The assigned value is not counted, so the row
// has a count of 2.
const ParamInfo kRange__Default_put[] = {{u"RowIndex", kOptionalParam, 0}, {u"ColumnIndex", kOptionalParam, 0}};
// Shift may be left out, in which case Excel chooses the direction in which cells move from the
// shape of the range. Comment.Delete and Hyperlinks.Delete share DISPID 0x75 but have no
// parameters.
const ParamInfo kRange_Delete_call[] = {{u"Shift", kOptionalParam, 0}};
// What, at position 0, is the single required argument. SearchDirection, at position 5, has the
// declared default xlNext. Excel remembers LookIn, LookAt, SearchOrder and MatchByte from the last
// search, including one made in its dialog, so a caller that leaves them out can get different
// results from one call to the next.
const ParamInfo kRange_Find_call[] = {{u"What", 0, 0}, {u"After", kOptionalParam, 0}, {u"LookIn", kOptionalParam, 0}, {u"LookAt", kOptionalParam, 0}, {u"SearchOrder", kOptionalParam, 0}, {u"SearchDirection", kDefaultParam, Excel::xlNext}, {u"MatchCase", kOptionalParam, 0}, {u"MatchByte", kOptionalParam, 0}, {u"SearchFormat", kOptionalParam, 0}};
// Two optional arguments: the direction in which existing cells move and the side from which the
// new cells take their format. The list has no locale, as is true of the other Range lists.
const ParamInfo kRange_Insert_call[] = {{u"Shift", kOptionalParam, 0}, {u"CopyOrigin", kOptionalParam, 0}};
// RowIndex is required and ColumnIndex is not. With one index, Excel counts the cells of the range
// row by row: in a range of three columns, Item(4) is the first cell of the second row, the same
// cell as Item(2, 1).
const ParamInfo kRange_Item_get[] = {{u"RowIndex", 0, 0}, {u"ColumnIndex", kOptionalParam, 0}};
// Mirrors the get list, so the indexes that read a cell also write it. In range.Item(2, 1) = 5,
// the entries are 2 and 1, and the 5 travels as the assigned value.
const ParamInfo kRange_Item_put[] = {{u"RowIndex", 0, 0}, {u"ColumnIndex", kOptionalParam, 0}};
// Across is optional; when true, each row of the range is merged on its own instead of the whole
// block becoming one cell.
const ParamInfo kRange_Merge_call[] = {{u"Across", kOptionalParam, 0}};
// Either size can be left out, and Excel then keeps that dimension. Resize(5) on a range of 2 rows
// and 3 columns gives 5 rows and 3 columns, so ColumnSize must stay optional for this form to
// work.
const ParamInfo kRange_Resize_get[] = {{u"RowSize", kOptionalParam, 0}, {u"ColumnSize", kOptionalParam, 0}};
// This optional argument makes Value a property with a parameter. Value2 has none, and its rows in
// the table carry nullptr and 0; callers that want a plain property without an argument can use
// that one.
const ParamInfo kRange_Value_get[] = {{u"RangeValueDataType", kOptionalParam, 0}};
// An assignment to Value normally names no data type, so the argument has to be optional here too.
// The count of 1 covers this entry and not the value assigned.
const ParamInfo kRange_Value_put[] = {{u"RangeValueDataType", kOptionalParam, 0}};

// The largest table here, since cell contents, position, size and format are all reached through a
// range. Members such as Font, Interior, Borders and Areas return further objects, each with its
// own specialization below.
template <>
const DispatchTable& DispatchTableOf<Excel::Range>() {
  // Pairs of get and put rows exist for _Default, Formula, HorizontalAlignment, Item, Value,
  // Value2, VerticalAlignment and WrapText; the other properties have a get row alone, among them
  // ColumnWidth, RowHeight and NumberFormat. Text reads what is displayed, Value and Value2 what
  // is stored. An argument list belongs to one row, so a put must name its own _put array even
  // where the get list is equal.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Parent>, nullptr, 0},
    {0x130, u"Activate", DISPATCH_METHOD, &Thunk<&Excel::Range::raw_Activate>, nullptr, 0},
    {0x56D, u"AddComment", DISPATCH_METHOD, &Thunk<&Excel::Range::raw_AddComment>, kRange_AddComment_call, 1},
    {0xEC, u"Address", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Address>, kRange_Address_get, 5},
    {0x238, u"Areas", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Areas>, nullptr, 0},
    {0xED, u"AutoFit", DISPATCH_METHOD, &Thunk<&Excel::Range::raw_AutoFit>, nullptr, 0},
    {0x1B3, u"Borders", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Borders>, nullptr, 0},
    {0xEE, u"Cells", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Cells>, nullptr, 0},
    {0x25B, u"Characters", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Characters>, kRange_Characters_get, 2},
    {0x56E, u"ClearComments", DISPATCH_METHOD, &Thunk<&Excel::Range::raw_ClearComments>, nullptr, 0},
    {0x71, u"ClearContents", DISPATCH_METHOD, &Thunk<&Excel::Range::raw_ClearContents>, nullptr, 0},
    {0xF0, u"Column", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Column>, nullptr, 0},
    {0xF1, u"Columns", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Columns>, nullptr, 0},
    {0xF2, u"ColumnWidth", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_ColumnWidth>, nullptr, 0},
    {0x38E, u"Comment", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Comment>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Count>, nullptr, 0},
    {0x0, u"_Default", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get__Default>, kRange__Default_get, 2},
    {0x0, u"_Default", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Range::put__Default>, kRange__Default_put, 2},
    {0x75, u"Delete", DISPATCH_METHOD, &Thunk<&Excel::Range::raw_Delete>, kRange_Delete_call, 1},
    {0xF6, u"EntireColumn", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_EntireColumn>, nullptr, 0},
    {0xF7, u"EntireRow", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_EntireRow>, nullptr, 0},
    {0x18E, u"Find", DISPATCH_METHOD, &Thunk<&Excel::Range::raw_Find>, kRange_Find_call, 9},
    {0x92, u"Font", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Font>, nullptr, 0},
    {0x570, u"FormatConditions", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_FormatConditions>, nullptr, 0},
    {0x105, u"Formula", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Formula>, nullptr, 0},
    {0x105, u"Formula", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Range::put_Formula>, nullptr, 0},
    {0x10A, u"HasFormula", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_HasFormula>, nullptr, 0},
    {0x7B, u"Height", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Height>, nullptr, 0},
    {0x10C, u"Hidden", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Hidden>, nullptr, 0},
    {0x88, u"HorizontalAlignment", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_HorizontalAlignment>, nullptr, 0},
    {0x88, u"HorizontalAlignment", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Range::put_HorizontalAlignment>, nullptr, 0},
    {0x571, u"Hyperlinks", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Hyperlinks>, nullptr, 0},
    {0xC9, u"IndentLevel", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_IndentLevel>, nullptr, 0},
    {0xFC, u"Insert", DISPATCH_METHOD, &Thunk<&Excel::Range::raw_Insert>, kRange_Insert_call, 2},
    {0x81, u"Interior", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Interior>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Item>, kRange_Item_get, 2},
    {0xAA, u"Item", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Range::put_Item>, kRange_Item_put, 2},
    {0x7F, u"Left", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Left>, nullptr, 0},
    {0x234, u"Merge", DISPATCH_METHOD, &Thunk<&Excel::Range::raw_Merge>, kRange_Merge_call, 1},
    {0x269, u"MergeArea", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_MergeArea>, nullptr, 0},
    {0xD0, u"MergeCells", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_MergeCells>, nullptr, 0},
    {0x6E, u"Name", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Name>, nullptr, 0},
    {0xC1, u"NumberFormat", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_NumberFormat>, nullptr, 0},
    {0x86, u"Orientation", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Orientation>, nullptr, 0},
    {0x100, u"Resize", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Resize>, kRange_Resize_get, 2},
    {0x101, u"Row", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Row>, nullptr, 0},
    {0x110, u"RowHeight", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_RowHeight>, nullptr, 0},
    {0x102, u"Rows", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Rows>, nullptr, 0},
    {0xEB, u"Select", DISPATCH_METHOD, &Thunk<&Excel::Range::raw_Select>, nullptr, 0},
    {0x8A, u"Text", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Text>, nullptr, 0},
    {0x7E, u"Top", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Top>, nullptr, 0},
    {0x6, u"Value", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Value>, kRange_Value_get, 1},
    {0x6, u"Value", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Range::put_Value>, kRange_Value_put, 1},
    {0x56C, u"Value2", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Value2>, nullptr, 0},
    {0x56C, u"Value2", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Range::put_Value2>, nullptr, 0},
    {0x89, u"VerticalAlignment", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_VerticalAlignment>, nullptr, 0},
    {0x89, u"VerticalAlignment", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Range::put_VerticalAlignment>, nullptr, 0},
    {0x7A, u"Width", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Width>, nullptr, 0},
    {0x15C, u"Worksheet", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_Worksheet>, nullptr, 0},
    {0x114, u"WrapText", DISPATCH_PROPERTYGET, &Thunk<&Excel::Range::get_WrapText>, nullptr, 0},
    {0x114, u"WrapText", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Range::put_WrapText>, nullptr, 0},
  }};
  return table;
}

// Areas
const ParamInfo kAreas_Item_get[] = {{u"Index", 0, 0}};
// Lets areas(1) work like areas.Item(1). The two rows use different raw getters, get__Default and
// get_Item, so they agree by the behavior of Excel and not because they share a thunk.
const ParamInfo kAreas__Default_get[] = {{u"Index", 0, 0}};

// Serves the separate blocks of a selection made of several parts. An element returned by Item is
// a range again, so its members are looked up in the Range table.
template <>
const DispatchTable& DispatchTableOf<Excel::Areas>() {
  // Count with Item is the way to walk the blocks: Excel collections are numbered from 1, so the
  // valid indexes run from 1 to Count. This table has no enumerator row.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Areas::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Areas::get_Parent>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Areas::get_Count>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Excel::Areas::get_Item>, kAreas_Item_get, 1},
    {0x0, u"_Default", DISPATCH_PROPERTYGET, &Thunk<&Excel::Areas::get__Default>, kAreas__Default_get, 1},
  }};
  return table;
}

// Font


template <>
const DispatchTable& DispatchTableOf<Excel::Font>() {
  // No member takes arguments, so no parameter arrays are declared and each row ends in nullptr
  // and 0. Bold and Italic have put rows; the rest, including Color, Name and Size, have get rows.
  // When a range holds mixed formats, Excel answers such a get with Null, so a reader must be
  // ready for a value that is neither true nor false.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Parent>, nullptr, 0},
    {0x60, u"Bold", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Bold>, nullptr, 0},
    {0x60, u"Bold", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Font::put_Bold>, nullptr, 0},
    {0x63, u"Color", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Color>, nullptr, 0},
    {0x61, u"ColorIndex", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_ColorIndex>, nullptr, 0},
    {0xB1, u"FontStyle", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_FontStyle>, nullptr, 0},
    {0x65, u"Italic", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Italic>, nullptr, 0},
    {0x65, u"Italic", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Font::put_Italic>, nullptr, 0},
    {0x6E, u"Name", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Name>, nullptr, 0},
    {0x68, u"Size", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Size>, nullptr, 0},
    {0x69, u"Strikethrough", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Strikethrough>, nullptr, 0},
    {0xB3, u"Subscript", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Subscript>, nullptr, 0},
    {0xB2, u"Superscript", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Superscript>, nullptr, 0},
    {0x6A, u"Underline", DISPATCH_PROPERTYGET, &Thunk<&Excel::Font::get_Underline>, nullptr, 0},
  }};
  return table;
}

// Characters


template <>
const DispatchTable& DispatchTableOf<Excel::Characters>() {
  // Describes a run of text inside a cell or shape, reached through Range.Characters or
  // TextFrame.Characters. Its Font is described by the Font table, which is how the format of part
  // of a text is read. The start and length belong to the members that create the object, so none
  // of the rows here has parameters.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Characters::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Characters::get_Parent>, nullptr, 0},
    {0x8B, u"Caption", DISPATCH_PROPERTYGET, &Thunk<&Excel::Characters::get_Caption>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Characters::get_Count>, nullptr, 0},
    {0x92, u"Font", DISPATCH_PROPERTYGET, &Thunk<&Excel::Characters::get_Font>, nullptr, 0},
    {0x8A, u"Text", DISPATCH_PROPERTYGET, &Thunk<&Excel::Characters::get_Text>, nullptr, 0},
  }};
  return table;
}

// Interior


template <>
const DispatchTable& DispatchTableOf<Excel::Interior>() {
  // ColorIndex, at 0x61, is the one property here with a put row; Color, at 0x63, is read-only in
  // this table. A caller that wants to change the fill must go through the palette index. The
  // DISPIDs of Color and ColorIndex are the same as in the Font, Borders and Border tables.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Interior::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Interior::get_Parent>, nullptr, 0},
    {0x63, u"Color", DISPATCH_PROPERTYGET, &Thunk<&Excel::Interior::get_Color>, nullptr, 0},
    {0x61, u"ColorIndex", DISPATCH_PROPERTYGET, &Thunk<&Excel::Interior::get_ColorIndex>, nullptr, 0},
    {0x61, u"ColorIndex", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Interior::put_ColorIndex>, nullptr, 0},
    {0x5F, u"Pattern", DISPATCH_PROPERTYGET, &Thunk<&Excel::Interior::get_Pattern>, nullptr, 0},
    {0x64, u"PatternColor", DISPATCH_PROPERTYGET, &Thunk<&Excel::Interior::get_PatternColor>, nullptr, 0},
    {0x62, u"PatternColorIndex", DISPATCH_PROPERTYGET, &Thunk<&Excel::Interior::get_PatternColorIndex>, nullptr, 0},
  }};
  return table;
}

// Borders
const ParamInfo kBorders_Item_get[] = {{u"Index", 0, 0}};
// The default form for borders(index). In Excel the index names an edge or a diagonal by a
// constant and is not a running number from 1, so it should not be formed from a loop up to Count.
const ParamInfo kBorders__Default_get[] = {{u"Index", 0, 0}};

// Covers the set of borders of a range or a format condition. A single edge is taken from it with
// Item or _Default and is then described by the Border table.
template <>
const DispatchTable& DispatchTableOf<Excel::Borders>() {
  // Color, ColorIndex, LineStyle and Weight speak for the set as a whole and have get rows alone.
  // To write a border, a caller takes one edge and uses the put rows of Border, which have the
  // same DISPIDs, for example 0x77 for LineStyle.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Borders::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Borders::get_Parent>, nullptr, 0},
    {0x63, u"Color", DISPATCH_PROPERTYGET, &Thunk<&Excel::Borders::get_Color>, nullptr, 0},
    {0x61, u"ColorIndex", DISPATCH_PROPERTYGET, &Thunk<&Excel::Borders::get_ColorIndex>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Borders::get_Count>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Excel::Borders::get_Item>, kBorders_Item_get, 1},
    {0x0, u"_Default", DISPATCH_PROPERTYGET, &Thunk<&Excel::Borders::get__Default>, kBorders__Default_get, 1},
    {0x77, u"LineStyle", DISPATCH_PROPERTYGET, &Thunk<&Excel::Borders::get_LineStyle>, nullptr, 0},
    {0x78, u"Weight", DISPATCH_PROPERTYGET, &Thunk<&Excel::Borders::get_Weight>, nullptr, 0},
  }};
  return table;
}

// Border


template <>
const DispatchTable& DispatchTableOf<Excel::Border>() {
  // ColorIndex, LineStyle and Weight each have a get and a put row, while Color can just be read.
  // In Excel, LineStyle and Weight influence each other, so a caller that sets both should expect
  // the second assignment to change the effect of the first.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Border::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Border::get_Parent>, nullptr, 0},
    {0x63, u"Color", DISPATCH_PROPERTYGET, &Thunk<&Excel::Border::get_Color>, nullptr, 0},
    {0x61, u"ColorIndex", DISPATCH_PROPERTYGET, &Thunk<&Excel::Border::get_ColorIndex>, nullptr, 0},
    {0x61, u"ColorIndex", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Border::put_ColorIndex>, nullptr, 0},
    {0x77, u"LineStyle", DISPATCH_PROPERTYGET, &Thunk<&Excel::Border::get_LineStyle>, nullptr, 0},
    {0x77, u"LineStyle", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Border::put_LineStyle>, nullptr, 0},
    {0x78, u"Weight", DISPATCH_PROPERTYGET, &Thunk<&Excel::Border::get_Weight>, nullptr, 0},
    {0x78, u"Weight", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Border::put_Weight>, nullptr, 0},
  }};
  return table;
}

// Comment
const ParamInfo kComment_Text_call[] = {{u"Text", kOptionalParam, 0}, {u"Start", kOptionalParam, 0}, {u"Overwrite", kOptionalParam, 0}};

// Covers the note attached to a cell, as returned by Range.Comment or Range.AddComment.
// Range.Comment gives no object when the cell has no note, so that case must be handled before
// this table is of use.
template <>
const DispatchTable& DispatchTableOf<Excel::Comment>() {
  // Text is a method here and not a property, although it has the same DISPID, 0x8A, as the Text
  // property of Range. With its three optional arguments left out it reads the note; with Text
  // given it writes. A call that asks for a property get alone does not match the kind of this
  // row.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Comment::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Comment::get_Parent>, nullptr, 0},
    {0x75, u"Delete", DISPATCH_METHOD, &Thunk<&Excel::Comment::raw_Delete>, nullptr, 0},
    {0x8A, u"Text", DISPATCH_METHOD, &Thunk<&Excel::Comment::raw_Text>, kComment_Text_call, 3},
  }};
  return table;
}

// Hyperlinks


template <>
const DispatchTable& DispatchTableOf<Excel::Hyperlinks>() {
  // Offers just the count and the removal of all links in the collection; there is no Item row, so
  // single links cannot be reached by index through this table. Delete acts on the collection and
  // takes no argument.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Hyperlinks::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Hyperlinks::get_Parent>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Hyperlinks::get_Count>, nullptr, 0},
    {0x75, u"Delete", DISPATCH_METHOD, &Thunk<&Excel::Hyperlinks::raw_Delete>, nullptr, 0},
  }};
  return table;
}

// FormatConditions
const ParamInfo kFormatConditions_Item_call[] = {{u"Index", 0, 0}};
// Gives the default member the same required Index as Item. The suffix _call follows from the
// kind: in this collection both members are methods, whereas in Areas or Shapes the matching lists
// end in _get.
const ParamInfo kFormatConditions__Default_call[] = {{u"Index", 0, 0}};

// Covers the rules attached to a range. An element is described by the FormatCondition table if it
// is a plain condition; Excel can also hold other rule kinds, such as color scales, in the same
// collection.
template <>
const DispatchTable& DispatchTableOf<Excel::FormatConditions>() {
  // Item and _Default are declared as DISPATCH_METHOD and bound to raw_ methods, unlike the
  // property gets of most collections above. Scripts commonly ask for method and property get
  // together when they index, but a caller that sends one kind alone must send the method kind
  // here.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatConditions::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatConditions::get_Parent>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatConditions::get_Count>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_METHOD, &Thunk<&Excel::FormatConditions::raw_Item>, kFormatConditions_Item_call, 1},
    {0x0, u"_Default", DISPATCH_METHOD, &Thunk<&Excel::FormatConditions::raw__Default>, kFormatConditions__Default_call, 1},
  }};
  return table;
}

// FormatCondition


template <>
const DispatchTable& DispatchTableOf<Excel::FormatCondition>() {
  // Every row is a property get without arguments, so a condition can be inspected but not changed
  // through this table. Which members have a meaning depends on Type: Operator and Formula2, for
  // instance, apply to comparisons, and Formula2 to those with two bounds. Excel reports an error
  // for a get that does not fit, so Type should be read first.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_Parent>, nullptr, 0},
    {0xA42, u"AppliesTo", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_AppliesTo>, nullptr, 0},
    {0x1B3, u"Borders", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_Borders>, nullptr, 0},
    {0x92, u"Font", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_Font>, nullptr, 0},
    {0x62B, u"Formula1", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_Formula1>, nullptr, 0},
    {0x62C, u"Formula2", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_Formula2>, nullptr, 0},
    {0x81, u"Interior", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_Interior>, nullptr, 0},
    {0x31D, u"Operator", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_Operator>, nullptr, 0},
    {0x3D9, u"Priority", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_Priority>, nullptr, 0},
    {0xA41, u"StopIfTrue", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_StopIfTrue>, nullptr, 0},
    {0x6C, u"Type", DISPATCH_PROPERTYGET, &Thunk<&Excel::FormatCondition::get_Type>, nullptr, 0},
  }};
  return table;
}

// PageSetup


template <>
const DispatchTable& DispatchTableOf<Excel::PageSetup>() {
  // Two settings beside the common Application and Parent, both for reading. PrintArea is an
  // address in text form and is empty when no area is set, which means that the whole sheet is
  // printed; it is not a range object.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::PageSetup::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::PageSetup::get_Parent>, nullptr, 0},
    {0x3FB, u"PrintArea", DISPATCH_PROPERTYGET, &Thunk<&Excel::PageSetup::get_PrintArea>, nullptr, 0},
    {0x3EC, u"PrintGridlines", DISPATCH_PROPERTYGET, &Thunk<&Excel::PageSetup::get_PrintGridlines>, nullptr, 0},
  }};
  return table;
}

// Names
const ParamInfo kNames_Item_call[] = {{u"Index", kOptionalParam, 0}, {u"IndexLocal", kOptionalParam, 0}, {u"RefersTo", kOptionalParam, 0}};
// All three entries are optional, as in the Item list, because they are alternative ways to find a
// name: by Index, by IndexLocal or by RefersTo. A caller gives one of them. To use the third by
// position, the first two places must still be present as missing arguments.
const ParamInfo kNames__Default_call[] = {{u"Index", kOptionalParam, 0}, {u"IndexLocal", kOptionalParam, 0}, {u"RefersTo", kOptionalParam, 0}};

// Serves the names of a workbook or of a sheet; _Workbook and _Worksheet both have a Names getter
// at DISPID 0x1BA that leads here.
template <>
const DispatchTable& DispatchTableOf<Excel::Names>() {
  // Item and _Default are methods with three parameters each, in contrast to the single Index of
  // collections such as Areas. Both facts, the kind and the count of 3, would be lost if a row
  // were copied from one of those tables.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Names::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Names::get_Parent>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Names::get_Count>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_METHOD, &Thunk<&Excel::Names::raw_Item>, kNames_Item_call, 3},
    {0x0, u"_Default", DISPATCH_METHOD, &Thunk<&Excel::Names::raw__Default>, kNames__Default_call, 3},
  }};
  return table;
}

// Name


template <>
const DispatchTable& DispatchTableOf<Excel::Name>() {
  // RefersTo gives the definition as text, while RefersToRange gives a range object. The latter
  // fails for a name that stands for a constant or a formula without a range, so callers need to
  // check its result and can fall back on the text. The rows are all gets without arguments.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Name::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Name::get_Parent>, nullptr, 0},
    {0x1E6, u"Index", DISPATCH_PROPERTYGET, &Thunk<&Excel::Name::get_Index>, nullptr, 0},
    {0x6E, u"Name", DISPATCH_PROPERTYGET, &Thunk<&Excel::Name::get_Name>, nullptr, 0},
    {0x3AA, u"RefersTo", DISPATCH_PROPERTYGET, &Thunk<&Excel::Name::get_RefersTo>, nullptr, 0},
    {0x488, u"RefersToRange", DISPATCH_PROPERTYGET, &Thunk<&Excel::Name::get_RefersToRange>, nullptr, 0},
    {0x6, u"Value", DISPATCH_PROPERTYGET, &Thunk<&Excel::Name::get_Value>, nullptr, 0},
    {0x22E, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Excel::Name::get_Visible>, nullptr, 0},
  }};
  return table;
}

// Window


template <>
const DispatchTable& DispatchTableOf<Excel::Window>() {
  // Zoom is the one property with a put row. RangeSelection and Selection differ when a shape is
  // selected: RangeSelection still gives the cells, while Selection gives the selected object,
  // whatever its type. ActiveCell and ActiveSheet have the same DISPIDs as on the application,
  // 0x131 and 0x133, but refer to this window.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Window::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Window::get_Parent>, nullptr, 0},
    {0x130, u"Activate", DISPATCH_METHOD, &Thunk<&Excel::Window::raw_Activate>, nullptr, 0},
    {0x131, u"ActiveCell", DISPATCH_PROPERTYGET, &Thunk<&Excel::Window::get_ActiveCell>, nullptr, 0},
    {0x133, u"ActiveSheet", DISPATCH_PROPERTYGET, &Thunk<&Excel::Window::get_ActiveSheet>, nullptr, 0},
    {0x8B, u"Caption", DISPATCH_PROPERTYGET, &Thunk<&Excel::Window::get_Caption>, nullptr, 0},
    {0x4A5, u"RangeSelection", DISPATCH_PROPERTYGET, &Thunk<&Excel::Window::get_RangeSelection>, nullptr, 0},
    {0x93, u"Selection", DISPATCH_PROPERTYGET, &Thunk<&Excel::Window::get_Selection>, nullptr, 0},
    {0x22E, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Excel::Window::get_Visible>, nullptr, 0},
    {0x297, u"Zoom", DISPATCH_PROPERTYGET, &Thunk<&Excel::Window::get_Zoom>, nullptr, 0},
    {0x297, u"Zoom", DISPATCH_PROPERTYPUT, &Thunk<&Excel::Window::put_Zoom>, nullptr, 0},
  }};
  return table;
}

// Shapes
const ParamInfo kShapes_Item_get[] = {{u"Index", 0, 0}};
// Supports shapes(1) as well as shapes("name"). The list gives no locale, so the count of 1 is the
// argument a caller writes.
const ParamInfo kShapes__Default_get[] = {{u"Index", 0, 0}};

// Covers the drawing layer of a sheet. Its elements use the Shape table, and those that are groups
// lead on to GroupShapes for their parts.
template <>
const DispatchTable& DispatchTableOf<Excel::Shapes>() {
  // Has no row that adds or removes a shape, so the collection serves for counting and lookup.
  // Valid positions run from 1 to Count, as in other Excel collections.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shapes::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shapes::get_Parent>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shapes::get_Count>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shapes::get_Item>, kShapes_Item_get, 1},
    {0x0, u"_Default", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shapes::get__Default>, kShapes__Default_get, 1},
  }};
  return table;
}

// Shape
const ParamInfo kShape_CopyPicture_call[] = {{u"Appearance", kOptionalParam, 0}, {u"Format", kOptionalParam, 0}};

// One table serves all kinds of shape, such as pictures, lines, groups and form controls, so it
// lists members that apply to some kinds and not to others.
template <>
const DispatchTable& DispatchTableOf<Excel::Shape>() {
  // Type and Connector tell which of the more special members can be used: GroupItems needs a
  // group, ConnectorFormat a connector, and ControlFormat and FormControlType a form control. On
  // other shapes Excel answers these with an error. The properties have get rows alone, and the
  // two methods, Copy and CopyPicture, put a copy on the clipboard.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Parent>, nullptr, 0},
    {0x69B, u"Adjustments", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Adjustments>, nullptr, 0},
    {0x69C, u"AutoShapeType", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_AutoShapeType>, nullptr, 0},
    {0x69F, u"Connector", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Connector>, nullptr, 0},
    {0x6A0, u"ConnectorFormat", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_ConnectorFormat>, nullptr, 0},
    {0x6AD, u"ControlFormat", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_ControlFormat>, nullptr, 0},
    {0x227, u"Copy", DISPATCH_METHOD, &Thunk<&Excel::Shape::raw_Copy>, nullptr, 0},
    {0xD5, u"CopyPicture", DISPATCH_METHOD, &Thunk<&Excel::Shape::raw_CopyPicture>, kShape_CopyPicture_call, 2},
    {0x67F, u"Fill", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Fill>, nullptr, 0},
    {0x6B0, u"FormControlType", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_FormControlType>, nullptr, 0},
    {0x6A1, u"GroupItems", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_GroupItems>, nullptr, 0},
    {0x7B, u"Height", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Height>, nullptr, 0},
    {0x6A2, u"HorizontalFlip", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_HorizontalFlip>, nullptr, 0},
    {0x7F, u"Left", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Left>, nullptr, 0},
    {0x331, u"Line", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Line>, nullptr, 0},
    {0x6E, u"Name", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Name>, nullptr, 0},
    {0x3B, u"Rotation", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Rotation>, nullptr, 0},
    {0x692, u"TextFrame", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_TextFrame>, nullptr, 0},
    {0x7E, u"Top", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Top>, nullptr, 0},
    {0x6C, u"Type", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Type>, nullptr, 0},
    {0x6A7, u"VerticalFlip", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_VerticalFlip>, nullptr, 0},
    {0x22E, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Visible>, nullptr, 0},
    {0x7A, u"Width", DISPATCH_PROPERTYGET, &Thunk<&Excel::Shape::get_Width>, nullptr, 0},
  }};
  return table;
}

// GroupShapes
const ParamInfo kGroupShapes_Item_get[] = {{u"Index", 0, 0}};
// The required Index is shared in form with the Item list. As in Shapes, both members are property
// gets, hence the suffix _get.
const ParamInfo kGroupShapes__Default_get[] = {{u"Index", 0, 0}};

// Describes the parts of a grouped shape, as returned by Shape.GroupItems. The rows follow those
// of Shapes in DISPID, name and kind, but the thunks are bound to this interface and the two
// tables are not interchangeable.
template <>
const DispatchTable& DispatchTableOf<Excel::GroupShapes>() {
  // Each element is again a Shape and uses that table. A reader that handles shapes one by one can
  // therefore apply the same code to the members of a group.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::GroupShapes::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::GroupShapes::get_Parent>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::GroupShapes::get_Count>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Excel::GroupShapes::get_Item>, kGroupShapes_Item_get, 1},
    {0x0, u"_Default", DISPATCH_PROPERTYGET, &Thunk<&Excel::GroupShapes::get__Default>, kGroupShapes__Default_get, 1},
  }};
  return table;
}

// Adjustments
const ParamInfo kAdjustments_Item_get[] = {{u"Index", 0, 0}};

// Covers the numeric handles that alter the form of an autoshape. How many there are depends on
// the shape, and a shape without any has a Count of 0, so Count is to be read before Item.
template <>
const DispatchTable& DispatchTableOf<Excel::Adjustments>() {
  // The collection has Item but no _Default row, so DISPID 0 is not present and callers must name
  // Item, as in adjustments.Item(1). Elements are plain numbers and not objects with a table of
  // their own.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Adjustments::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Adjustments::get_Parent>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Adjustments::get_Count>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Excel::Adjustments::get_Item>, kAdjustments_Item_get, 1},
  }};
  return table;
}

// ColorFormat


template <>
const DispatchTable& DispatchTableOf<Excel::ColorFormat>() {
  // Reached through the ForeColor getters of LineFormat and FillFormat. RGB is the sole member
  // beside Application and Parent. In Office such a number has red in its lowest byte, so pure red
  // is 255 and pure blue is 255 * 65536 = 16711680.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::ColorFormat::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::ColorFormat::get_Parent>, nullptr, 0},
    {0x41F, u"RGB", DISPATCH_PROPERTYGET, &Thunk<&Excel::ColorFormat::get_RGB>, nullptr, 0},
  }};
  return table;
}

// LineFormat


template <>
const DispatchTable& DispatchTableOf<Excel::LineFormat>() {
  // Describes the outline of a shape, including both arrowheads. Weight has DISPID 0x654 here and
  // 0x78 on Border, so the equal name does not mean an equal DISPID. Visible should be read first,
  // because color and weight have no visible effect when the line is off. The table holds get rows
  // alone.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_Parent>, nullptr, 0},
    {0x64A, u"BeginArrowheadLength", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_BeginArrowheadLength>, nullptr, 0},
    {0x64B, u"BeginArrowheadStyle", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_BeginArrowheadStyle>, nullptr, 0},
    {0x64C, u"BeginArrowheadWidth", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_BeginArrowheadWidth>, nullptr, 0},
    {0x64D, u"DashStyle", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_DashStyle>, nullptr, 0},
    {0x64E, u"EndArrowheadLength", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_EndArrowheadLength>, nullptr, 0},
    {0x64F, u"EndArrowheadStyle", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_EndArrowheadStyle>, nullptr, 0},
    {0x650, u"EndArrowheadWidth", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_EndArrowheadWidth>, nullptr, 0},
    {0x67E, u"ForeColor", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_ForeColor>, nullptr, 0},
    {0x652, u"Transparency", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_Transparency>, nullptr, 0},
    {0x22E, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_Visible>, nullptr, 0},
    {0x654, u"Weight", DISPATCH_PROPERTYGET, &Thunk<&Excel::LineFormat::get_Weight>, nullptr, 0},
  }};
  return table;
}

// FillFormat


template <>
const DispatchTable& DispatchTableOf<Excel::FillFormat>() {
  // ForeColor (0x67E), Transparency (0x652) and Visible (0x22E) have the same DISPIDs as in
  // LineFormat. Transparency is a fraction from 0 for opaque to 1 for clear. As with lines, a fill
  // that is not visible can still report a color.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::FillFormat::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::FillFormat::get_Parent>, nullptr, 0},
    {0x67E, u"ForeColor", DISPATCH_PROPERTYGET, &Thunk<&Excel::FillFormat::get_ForeColor>, nullptr, 0},
    {0x652, u"Transparency", DISPATCH_PROPERTYGET, &Thunk<&Excel::FillFormat::get_Transparency>, nullptr, 0},
    {0x22E, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Excel::FillFormat::get_Visible>, nullptr, 0},
  }};
  return table;
}

// TextFrame
const ParamInfo kTextFrame_Characters_call[] = {{u"Start", kOptionalParam, 0}, {u"Length", kOptionalParam, 0}};

// Covers the text inside a shape. The text itself is not a member: a caller gets it by calling
// Characters and then reading Text from the object returned.
template <>
const DispatchTable& DispatchTableOf<Excel::TextFrame>() {
  // Characters is a method here but a property get on Range, although both use DISPID 0x25B and
  // two optional arguments. The kind in the row must stay DISPATCH_METHOD, since it belongs to the
  // raw_Characters call and not to a getter.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::TextFrame::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::TextFrame::get_Parent>, nullptr, 0},
    {0x25B, u"Characters", DISPATCH_METHOD, &Thunk<&Excel::TextFrame::raw_Characters>, kTextFrame_Characters_call, 2},
    {0x88, u"HorizontalAlignment", DISPATCH_PROPERTYGET, &Thunk<&Excel::TextFrame::get_HorizontalAlignment>, nullptr, 0},
    {0x86, u"Orientation", DISPATCH_PROPERTYGET, &Thunk<&Excel::TextFrame::get_Orientation>, nullptr, 0},
    {0x89, u"VerticalAlignment", DISPATCH_PROPERTYGET, &Thunk<&Excel::TextFrame::get_VerticalAlignment>, nullptr, 0},
  }};
  return table;
}

// ConnectorFormat


template <>
const DispatchTable& DispatchTableOf<Excel::ConnectorFormat>() {
  // Gives just the type of a connector, that is whether it is straight, elbowed or curved. The
  // DISPID 0x6C is also used for Type on Shape, where the number means the kind of shape, so the
  // two results must not be compared.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::ConnectorFormat::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::ConnectorFormat::get_Parent>, nullptr, 0},
    {0x6C, u"Type", DISPATCH_PROPERTYGET, &Thunk<&Excel::ConnectorFormat::get_Type>, nullptr, 0},
  }};
  return table;
}

// ControlFormat


template <>
const DispatchTable& DispatchTableOf<Excel::ControlFormat>() {
  // Holds the state of a form control on a sheet. The members suit different controls:
  // ListFillRange and ListIndex belong to lists, Max and Min to scroll bars and spinners. Value
  // has DISPID 0x6 as on Range, but takes no argument here.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::ControlFormat::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::ControlFormat::get_Parent>, nullptr, 0},
    {0x34F, u"ListFillRange", DISPATCH_PROPERTYGET, &Thunk<&Excel::ControlFormat::get_ListFillRange>, nullptr, 0},
    {0x352, u"ListIndex", DISPATCH_PROPERTYGET, &Thunk<&Excel::ControlFormat::get_ListIndex>, nullptr, 0},
    {0x34A, u"Max", DISPATCH_PROPERTYGET, &Thunk<&Excel::ControlFormat::get_Max>, nullptr, 0},
    {0x34B, u"Min", DISPATCH_PROPERTYGET, &Thunk<&Excel::ControlFormat::get_Min>, nullptr, 0},
    {0x6, u"Value", DISPATCH_PROPERTYGET, &Thunk<&Excel::ControlFormat::get_Value>, nullptr, 0},
  }};
  return table;
}

// Windows
const ParamInfo kWindows_Item_get[] = {{u"Index", 0, 0}};
// For the form windows(1). Excel also accepts the caption of a window as the index, and in the
// application-wide collection position 1 is the active window.
const ParamInfo kWindows__Default_get[] = {{u"Index", 0, 0}};

// Serves the windows of a workbook, reached through the Windows getter of _Workbook. One workbook
// can have several, so a window is not a substitute for its workbook.
template <>
const DispatchTable& DispatchTableOf<Excel::Windows>() {
  // The five rows have the same DISPIDs, names and kinds as those of Areas and Shapes. Elements
  // are described by the Window table.
  static const DispatchTable table{{
    {0x94, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Excel::Windows::get_Application>, nullptr, 0},
    {0x96, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Excel::Windows::get_Parent>, nullptr, 0},
    {0x76, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Excel::Windows::get_Count>, nullptr, 0},
    {0xAA, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Excel::Windows::get_Item>, kWindows_Item_get, 1},
    {0x0, u"_Default", DISPATCH_PROPERTYGET, &Thunk<&Excel::Windows::get__Default>, kWindows__Default_get, 1},
  }};
  return table;
}

// IRibbonControl


template <>
const DispatchTable& DispatchTableOf<Office::IRibbonControl>() {
  // Office hands an object of this interface to ribbon callbacks, so the member values come from
  // the host. Id is the identifier given to the control in the ribbon markup. The DISPIDs are 1 to
  // 3, and there is no Application or Parent row; code written for the Excel tables cannot count
  // on 0x94 and 0x96 here.
  static const DispatchTable table{{
    {0x1, u"Id", DISPATCH_PROPERTYGET, &Thunk<&Office::IRibbonControl::get_Id>, nullptr, 0},
    {0x2, u"Context", DISPATCH_PROPERTYGET, &Thunk<&Office::IRibbonControl::get_Context>, nullptr, 0},
    {0x3, u"Tag", DISPATCH_PROPERTYGET, &Thunk<&Office::IRibbonControl::get_Tag>, nullptr, 0},
  }};
  return table;
}

// DocumentProperty
const ParamInfo kDocumentProperty_Value_get[] = {{u"lcid", kLocaleParam, 0}};
// Name takes a locale here, unlike the Name members of the Excel tables, whose rows have no list.
// The count in its row is therefore 1.
const ParamInfo kDocumentProperty_Name_get[] = {{u"lcid", kLocaleParam, 0}};
// Type likewise needs the locale slot. Each of the three members with a locale has its own array,
// although the contents are equal, which keeps the naming by member uniform.
const ParamInfo kDocumentProperty_Type_get[] = {{u"lcid", kLocaleParam, 0}};

// Describes one document property, such as a title or an author. BuiltinDocumentProperties on
// _Workbook is the way to the collection that holds these objects.
template <>
const DispatchTable& DispatchTableOf<Office::DocumentProperty>() {
  // Value is the default member, as its DISPID is 0. Reading it can fail for a built-in property
  // that the application does not fill, so a loop over the properties must allow for an error on a
  // single one. Parent has DISPID 0x1, not the 0x96 of the Excel tables.
  static const DispatchTable table{{
    {0x1, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Office::DocumentProperty::get_Parent>, nullptr, 0},
    {0x0, u"Value", DISPATCH_PROPERTYGET, &Thunk<&Office::DocumentProperty::get_Value>, kDocumentProperty_Value_get, 1},
    {0x3, u"Name", DISPATCH_PROPERTYGET, &Thunk<&Office::DocumentProperty::get_Name>, kDocumentProperty_Name_get, 1},
    {0x6, u"Type", DISPATCH_PROPERTYGET, &Thunk<&Office::DocumentProperty::get_Type>, kDocumentProperty_Type_get, 1},
  }};
  return table;
}

// DocumentProperties
const ParamInfo kDocumentProperties_Item_get[] = {{u"Index", 0, 0}, {u"lcid", kLocaleParam, 0}};

// The collection of the properties above. Its Item is both the named and the default member, so
// there is no separate _Default row as in the Excel collections.
template <>
const DispatchTable& DispatchTableOf<Office::DocumentProperties>() {
  // Item has DISPID 0 and a count of 2: the required Index and the locale. Index may be a number
  // from 1 or the name of a property, so properties("Title") works through this one row.
  static const DispatchTable table{{
    {0x1, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Office::DocumentProperties::get_Parent>, nullptr, 0},
    {0x0, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Office::DocumentProperties::get_Item>, kDocumentProperties_Item_get, 2},
    {0x4, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Office::DocumentProperties::get_Count>, nullptr, 0},
  }};
  return table;
}

// COMAddIn


template <>
const DispatchTable& DispatchTableOf<Office::COMAddIn>() {
  // Description has DISPID 0 and so is the default member, with both a get and a put. Setting
  // Connect loads or unloads the add-in, so that put acts on the running application and does more
  // than store a flag. Object is what an add-in publishes for other code, and it is empty until
  // one has been assigned.
  static const DispatchTable table{{
    {0x60020000, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Office::COMAddIn::get_Application>, nullptr, 0},
    {0x60020001, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Office::COMAddIn::get_Parent>, nullptr, 0},
    {0x0, u"Description", DISPATCH_PROPERTYGET, &Thunk<&Office::COMAddIn::get_Description>, nullptr, 0},
    {0x0, u"Description", DISPATCH_PROPERTYPUT, &Thunk<&Office::COMAddIn::put_Description>, nullptr, 0},
    {0x3, u"ProgId", DISPATCH_PROPERTYGET, &Thunk<&Office::COMAddIn::get_ProgId>, nullptr, 0},
    {0x4, u"Guid", DISPATCH_PROPERTYGET, &Thunk<&Office::COMAddIn::get_Guid>, nullptr, 0},
    {0x6, u"Connect", DISPATCH_PROPERTYGET, &Thunk<&Office::COMAddIn::get_Connect>, nullptr, 0},
    {0x6, u"Connect", DISPATCH_PROPERTYPUT, &Thunk<&Office::COMAddIn::put_Connect>, nullptr, 0},
    {0x7, u"Object", DISPATCH_PROPERTYGET, &Thunk<&Office::COMAddIn::get_Object>, nullptr, 0},
    {0x7, u"Object", DISPATCH_PROPERTYPUT, &Thunk<&Office::COMAddIn::put_Object>, nullptr, 0},
  }};
  return table;
}

// COMAddIns
const ParamInfo kCOMAddIns_Item_call[] = {{u"Index", 0, 0}};

// Covers the list of COM add-ins known to the application, which the COMAddIns getter of
// _Application returns.
template <>
const DispatchTable& DispatchTableOf<Office::COMAddIns>() {
  // Item is a method with DISPID 0, so it also answers the short form addIns(1), and Index may be
  // a ProgId. Update reads the list again from the registered add-ins, so positions obtained
  // before the call may no longer fit afterwards.
  static const DispatchTable table{{
    {0x60020000, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Office::COMAddIns::get_Application>, nullptr, 0},
    {0x60020001, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Office::COMAddIns::get_Parent>, nullptr, 0},
    {0x0, u"Item", DISPATCH_METHOD, &Thunk<&Office::COMAddIns::raw_Item>, kCOMAddIns_Item_call, 1},
    {0x1, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Office::COMAddIns::get_Count>, nullptr, 0},
    {0x2, u"Update", DISPATCH_METHOD, &Thunk<&Office::COMAddIns::raw_Update>, nullptr, 0},
  }};
  return table;
}

// CommandBarControl
const ParamInfo kCommandBarControl_Delete_call[] = {{u"Temporary", kOptionalParam, 0}};

// Covers what the kinds of command bar control have in common. A button has its own, longer table,
// which repeats these members.
template <>
const DispatchTable& DispatchTableOf<Office::CommandBarControl>() {
  // The DISPIDs are given in full because they lie in a high range and not among the small numbers
  // of the Excel tables: Application and Parent at 0x60020000 and 0x60020001, the control's own
  // members from 0x60030001. Delete has an optional Temporary argument; the other rows take none.
  static const DispatchTable table{{
    {0x60020000, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_Application>, nullptr, 0},
    {0x60020001, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_Parent>, nullptr, 0},
    {0x60030001, u"BeginGroup", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_BeginGroup>, nullptr, 0},
    {0x60030001, u"BeginGroup", DISPATCH_PROPERTYPUT, &Thunk<&Office::CommandBarControl::put_BeginGroup>, nullptr, 0},
    {0x60030002, u"BuiltIn", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_BuiltIn>, nullptr, 0},
    {0x60030003, u"Caption", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_Caption>, nullptr, 0},
    {0x60030003, u"Caption", DISPATCH_PROPERTYPUT, &Thunk<&Office::CommandBarControl::put_Caption>, nullptr, 0},
    {0x60030004, u"Delete", DISPATCH_METHOD, &Thunk<&Office::CommandBarControl::raw_Delete>, kCommandBarControl_Delete_call, 1},
    {0x60030005, u"Enabled", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_Enabled>, nullptr, 0},
    {0x60030005, u"Enabled", DISPATCH_PROPERTYPUT, &Thunk<&Office::CommandBarControl::put_Enabled>, nullptr, 0},
    {0x60030006, u"Execute", DISPATCH_METHOD, &Thunk<&Office::CommandBarControl::raw_Execute>, nullptr, 0},
    {0x60030007, u"Id", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_Id>, nullptr, 0},
    {0x60030008, u"Index", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_Index>, nullptr, 0},
    {0x60030009, u"OnAction", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_OnAction>, nullptr, 0},
    {0x60030009, u"OnAction", DISPATCH_PROPERTYPUT, &Thunk<&Office::CommandBarControl::put_OnAction>, nullptr, 0},
    {0x6003000A, u"Tag", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_Tag>, nullptr, 0},
    {0x6003000A, u"Tag", DISPATCH_PROPERTYPUT, &Thunk<&Office::CommandBarControl::put_Tag>, nullptr, 0},
    {0x6003000B, u"TooltipText", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_TooltipText>, nullptr, 0},
    {0x6003000B, u"TooltipText", DISPATCH_PROPERTYPUT, &Thunk<&Office::CommandBarControl::put_TooltipText>, nullptr, 0},
    {0x6003000C, u"Type", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_Type>, nullptr, 0},
    {0x6003000D, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControl::get_Visible>, nullptr, 0},
    {0x6003000D, u"Visible", DISPATCH_PROPERTYPUT, &Thunk<&Office::CommandBarControl::put_Visible>, nullptr, 0},
  }};
  return table;
}

// _CommandBarButton
const ParamInfo k_CommandBarButton_Delete_call[] = {{u"Temporary", kOptionalParam, 0}};

// A button is also a control, so this table starts with the members of CommandBarControl, rebound
// to the button interface. Each thunk needs a method of its own interface, which is why the rows
// are repeated and not shared.
template <>
const DispatchTable& DispatchTableOf<Office::_CommandBarButton>() {
  // The rows up to Visible match those of CommandBarControl in DISPID, name and kind, so a caller
  // that knows an object as a control can use the same DISPIDs on a button. A change to one of
  // these rows must be made in both tables. FaceId and Style are added from 0x60040001.
  static const DispatchTable table{{
    {0x60020000, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_Application>, nullptr, 0},
    {0x60020001, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_Parent>, nullptr, 0},
    {0x60030001, u"BeginGroup", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_BeginGroup>, nullptr, 0},
    {0x60030001, u"BeginGroup", DISPATCH_PROPERTYPUT, &Thunk<&Office::_CommandBarButton::put_BeginGroup>, nullptr, 0},
    {0x60030002, u"BuiltIn", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_BuiltIn>, nullptr, 0},
    {0x60030003, u"Caption", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_Caption>, nullptr, 0},
    {0x60030003, u"Caption", DISPATCH_PROPERTYPUT, &Thunk<&Office::_CommandBarButton::put_Caption>, nullptr, 0},
    {0x60030004, u"Delete", DISPATCH_METHOD, &Thunk<&Office::_CommandBarButton::raw_Delete>, k_CommandBarButton_Delete_call, 1},
    {0x60030005, u"Enabled", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_Enabled>, nullptr, 0},
    {0x60030005, u"Enabled", DISPATCH_PROPERTYPUT, &Thunk<&Office::_CommandBarButton::put_Enabled>, nullptr, 0},
    {0x60030006, u"Execute", DISPATCH_METHOD, &Thunk<&Office::_CommandBarButton::raw_Execute>, nullptr, 0},
    {0x60030007, u"Id", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_Id>, nullptr, 0},
    {0x60030008, u"Index", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_Index>, nullptr, 0},
    {0x60030009, u"OnAction", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_OnAction>, nullptr, 0},
    {0x60030009, u"OnAction", DISPATCH_PROPERTYPUT, &Thunk<&Office::_CommandBarButton::put_OnAction>, nullptr, 0},
    {0x6003000A, u"Tag", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_Tag>, nullptr, 0},
    {0x6003000A, u"Tag", DISPATCH_PROPERTYPUT, &Thunk<&Office::_CommandBarButton::put_Tag>, nullptr, 0},
    {0x6003000B, u"TooltipText", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_TooltipText>, nullptr, 0},
    {0x6003000B, u"TooltipText", DISPATCH_PROPERTYPUT, &Thunk<&Office::_CommandBarButton::put_TooltipText>, nullptr, 0},
    {0x6003000C, u"Type", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_Type>, nullptr, 0},
    {0x6003000D, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_Visible>, nullptr, 0},
    {0x6003000D, u"Visible", DISPATCH_PROPERTYPUT, &Thunk<&Office::_CommandBarButton::put_Visible>, nullptr, 0},
    {0x60040001, u"FaceId", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_FaceId>, nullptr, 0},
    {0x60040001, u"FaceId", DISPATCH_PROPERTYPUT, &Thunk<&Office::_CommandBarButton::put_FaceId>, nullptr, 0},
    {0x60040002, u"Style", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBarButton::get_Style>, nullptr, 0},
    {0x60040002, u"Style", DISPATCH_PROPERTYPUT, &Thunk<&Office::_CommandBarButton::put_Style>, nullptr, 0},
  }};
  return table;
}

// CommandBarControls
const ParamInfo kCommandBarControls_Add_call[] = {{u"Type", kOptionalParam, 0}, {u"Id", kOptionalParam, 0}, {u"Parameter", kOptionalParam, 0}, {u"Before", kOptionalParam, 0}, {u"Temporary", kOptionalParam, 0}};
// Index is required and there is no locale entry. The row for this list has DISPID 0, so the same
// list serves controls.Item(1) and controls(1).
const ParamInfo kCommandBarControls_Item_get[] = {{u"Index", 0, 0}};

// Covers the controls on one bar, as returned by the Controls getter of CommandBar.
template <>
const DispatchTable& DispatchTableOf<Office::CommandBarControls>() {
  // Add has five optional arguments, so Add() alone is valid. Before, at position 3, gives the
  // place of the new control, and Temporary, at position 4, asks for its removal when the
  // application closes. Controls added without Temporary can remain for the next session and then
  // appear twice if they are added again.
  static const DispatchTable table{{
    {0x60020000, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControls::get_Application>, nullptr, 0},
    {0x60020001, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControls::get_Parent>, nullptr, 0},
    {0x60030001, u"Add", DISPATCH_METHOD, &Thunk<&Office::CommandBarControls::raw_Add>, kCommandBarControls_Add_call, 5},
    {0x60030002, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControls::get_Count>, nullptr, 0},
    {0x0, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBarControls::get_Item>, kCommandBarControls_Item_get, 1},
  }};
  return table;
}

// CommandBar


template <>
const DispatchTable& DispatchTableOf<Office::CommandBar>() {
  // The DISPIDs overlap with those of CommandBarControl but do not mean the same: Enabled is
  // 0x60030004 here, where a control has Delete, and 0x60030003 is Delete here, where a control
  // has Caption. A DISPID looked up for one of these interfaces must never be used on the other.
  static const DispatchTable table{{
    {0x60020000, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBar::get_Application>, nullptr, 0},
    {0x60020001, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBar::get_Parent>, nullptr, 0},
    {0x60030001, u"BuiltIn", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBar::get_BuiltIn>, nullptr, 0},
    {0x60030002, u"Controls", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBar::get_Controls>, nullptr, 0},
    {0x60030003, u"Delete", DISPATCH_METHOD, &Thunk<&Office::CommandBar::raw_Delete>, nullptr, 0},
    {0x60030004, u"Enabled", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBar::get_Enabled>, nullptr, 0},
    {0x60030004, u"Enabled", DISPATCH_PROPERTYPUT, &Thunk<&Office::CommandBar::put_Enabled>, nullptr, 0},
    {0x60030005, u"Index", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBar::get_Index>, nullptr, 0},
    {0x60030006, u"Name", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBar::get_Name>, nullptr, 0},
    {0x60030006, u"Name", DISPATCH_PROPERTYPUT, &Thunk<&Office::CommandBar::put_Name>, nullptr, 0},
    {0x60030007, u"Position", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBar::get_Position>, nullptr, 0},
    {0x60030008, u"Type", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBar::get_Type>, nullptr, 0},
    {0x60030009, u"Visible", DISPATCH_PROPERTYGET, &Thunk<&Office::CommandBar::get_Visible>, nullptr, 0},
    {0x60030009, u"Visible", DISPATCH_PROPERTYPUT, &Thunk<&Office::CommandBar::put_Visible>, nullptr, 0},
  }};
  return table;
}

// _CommandBars
const ParamInfo k_CommandBars_Add_call[] = {{u"Name", kOptionalParam, 0}, {u"Position", kOptionalParam, 0}, {u"MenuBar", kOptionalParam, 0}, {u"Temporary", kOptionalParam, 0}};
// Index is required and may be the number or the name of a bar. As in the controls collection,
// this list belongs to a row with DISPID 0.
const ParamInfo k_CommandBars_Item_get[] = {{u"Index", 0, 0}};

// Covers the set of all command bars, which the CommandBars getter of _Application returns. The
// elements use the CommandBar table.
template <>
const DispatchTable& DispatchTableOf<Office::_CommandBars>() {
  // Add has four optional arguments, of which Temporary is the last, at position 3; in
  // CommandBarControls.Add it is at position 4. Callers that pass arguments by position therefore
  // cannot use one order for both. Item is a property get here, whereas in COMAddIns it is a
  // method.
  static const DispatchTable table{{
    {0x60020000, u"Application", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBars::get_Application>, nullptr, 0},
    {0x60020001, u"Parent", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBars::get_Parent>, nullptr, 0},
    {0x60030001, u"Add", DISPATCH_METHOD, &Thunk<&Office::_CommandBars::raw_Add>, k_CommandBars_Add_call, 4},
    {0x60030002, u"Count", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBars::get_Count>, nullptr, 0},
    {0x0, u"Item", DISPATCH_PROPERTYGET, &Thunk<&Office::_CommandBars::get_Item>, k_CommandBars_Item_get, 1},
  }};
  return table;
}

// IRibbonExtensibility
const ParamInfo kIRibbonExtensibility_GetCustomUI_call[] = {{u"RibbonID", 0, 0}};

// Runs in the opposite direction to the Excel tables: Office calls this interface on an add-in,
// which implements it, to obtain the ribbon markup.
template <>
const DispatchTable& DispatchTableOf<Office::IRibbonExtensibility>() {
  // A single method with DISPID 1. Its thunk is bound to GetCustomUI without the raw_ prefix that
  // the other methods in these tables have, so the interface must declare it under that plain
  // name. RibbonID is required and tells the add-in which window the host is asking about.
  static const DispatchTable table{{
    {0x1, u"GetCustomUI", DISPATCH_METHOD, &Thunk<&Office::IRibbonExtensibility::GetCustomUI>, kIRibbonExtensibility_GetCustomUI_call, 1},
  }};
  // As with the other tables, the reference stays valid until the program ends, so the host may
  // ask for the markup at any time after the first lookup.
  return table;
}

}  // namespace gm::xl
