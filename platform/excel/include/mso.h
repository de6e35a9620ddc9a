// Office's shared objects as type-library interfaces (see excel.h for the form):
// ribbon control and extensibility, document properties, COM add-ins and command
// bars, in namespace Office. The DISPIDs of the command-bar and COM add-in members
// are the platform's own; late-bound callers find them by name.
//
// Written by platform/excel/typelib/typelib.py from its member lists.
#pragma once
#include <comdef.h>

namespace Office {

// ---- Constants ----
enum MsoControlType {
  // The number goes over the interface as a plain integer, so the values are fixed and not
  // consecutive: the popup follows the combo box at 10, not 5. Don't renumber them or index a
  // table by them without a range check.
  msoControlCustom = 0, msoControlButton = 1, msoControlEdit = 2, msoControlDropdown = 3, msoControlComboBox = 4,
  msoControlPopup = 10
};
// The values combine as bits: icon (1) plus caption (2) gives icon and caption (3), while
// automatic is 0 and has neither bit.
enum MsoButtonStyle { msoButtonAutomatic = 0, msoButtonIcon = 1, msoButtonCaption = 2, msoButtonIconAndCaption = 3 };
enum MsoBarPosition {
  msoBarLeft = 0, msoBarTop = 1, msoBarRight = 2, msoBarBottom = 3, msoBarFloating = 4, msoBarPopup = 5,
  msoBarMenuBar = 6
};
enum MsoBarType { msoBarTypeNormal = 0, msoBarTypeMenuBar = 1, msoBarTypePopup = 2 };
// Numbering starts at 1, so a zero never stands for a property type.
enum MsoDocProperties {
  msoPropertyTypeNumber = 1, msoPropertyTypeBoolean = 2, msoPropertyTypeDate = 3, msoPropertyTypeString = 4,
  msoPropertyTypeFloat = 5
};
// msoTrue is -1 like VARIANT_TRUE, not 1, so compare with msoFalse or msoTrue rather than with a
// C++ true, which promotes to 1. The mixed (-2) and toggle (-3) values are also nonzero, so a bare
// truth test takes them for true.
enum MsoTriState { msoTrue = -1, msoFalse = 0, msoCTrue = 1, msoTriStateToggle = -3, msoTriStateMixed = -2 };
// The -2 stands for a selection of shapes that differ in type, as in the other enums here with a
// Mixed member; it describes no single shape, so a switch over the types needs a branch for it.
enum MsoShapeType {
  msoShapeTypeMixed = -2, msoAutoShape = 1, msoCallout = 2, msoChart = 3, msoComment = 4, msoFreeform = 5,
  msoGroup = 6, msoEmbeddedOLEObject = 7, msoFormControl = 8, msoLine = 9, msoLinkedOLEObject = 10,
  msoLinkedPicture = 11, msoOLEControlObject = 12, msoPicture = 13, msoPlaceholder = 14, msoTextEffect = 15,
  msoMedia = 16, msoTextBox = 17
};
// The autoshape types are numbers; these are the ones with a name of their own here.
enum MsoAutoShapeType {
  // The listed values have gaps (1, then 5, then 25 after 10), so code that switches on an
  // autoshape type needs a default branch for numbers without an enumerator.
  msoShapeMixed = -2, msoShapeRectangle = 1, msoShapeRoundedRectangle = 5, msoShapeOctagon = 6,
  msoShapeIsoscelesTriangle = 7, msoShapeOval = 9, msoShapeHexagon = 10, msoShapeArc = 25, msoShapeRightArrow = 33,
  msoShapeLeftArrow = 34, msoShapeUpArrow = 35, msoShapeDownArrow = 36, msoShapeFlowchartConnector = 73,
  msoShapeFlowchartExtract = 81, msoShapeNotPrimitive = 138
};
enum MsoLineDashStyle {
  msoLineDashStyleMixed = -2, msoLineSolid = 1, msoLineSquareDot = 2, msoLineRoundDot = 3, msoLineDash = 4,
  msoLineDashDot = 5, msoLineDashDotDot = 6, msoLineLongDash = 7, msoLineLongDashDot = 8, msoLineLongDashDotDot = 9,
  msoLineSysDash = 10, msoLineSysDot = 11, msoLineSysDashDot = 12
};
enum MsoArrowheadStyle {
  msoArrowheadStyleMixed = -2, msoArrowheadNone = 1, msoArrowheadTriangle = 2, msoArrowheadOpen = 3,
  msoArrowheadStealth = 4, msoArrowheadDiamond = 5, msoArrowheadOval = 6
};
// The middle value is spelled LengthMedium here and WidthMedium in the next enum because unscoped
// enumerators share the namespace: one common name for both would not compile.
enum MsoArrowheadLength { msoArrowheadShort = 1, msoArrowheadLengthMedium = 2, msoArrowheadLong = 3 };
enum MsoArrowheadWidth { msoArrowheadNarrow = 1, msoArrowheadWidthMedium = 2, msoArrowheadWide = 3 };
enum MsoConnectorType { msoConnectorTypeMixed = -2, msoConnectorStraight = 1, msoConnectorElbow = 2, msoConnectorCurve = 3 };
// There is no Mixed member here, unlike the dash style, arrowhead and connector enums, so don't
// test an orientation against -2 by analogy.
enum MsoTextOrientation {
  msoTextOrientationHorizontal = 1, msoTextOrientationUpward = 2, msoTextOrientationDownward = 3,
  msoTextOrientationVerticalFarEast = 4, msoTextOrientationVertical = 5, msoTextOrientationHorizontalRotatedFarEast = 6
};

// Event interfaces (dispatch only): a sink gets Click (DISPID 1: the button, then
// VARIANT_BOOL* CancelDefault) and OnUpdate (DISPID 1, no arguments).
struct _CommandBarButtonEvents;
struct _CommandBarsEvents;
// Both events have the number 1 without a clash, since a DISPID has meaning only within its own
// interface. A sink object that serves both interfaces must tell them apart by the interface it
// was connected for, not by the number.
constexpr DISPID DISPID_CommandBarButtonClick = 1;
constexpr DISPID DISPID_CommandBarsOnUpdate = 1;

// Declared ahead of their definitions because the interface ids and the smart pointer types below
// need only the names, and the wrappers return each other's pointer types, as
// CommandBar::GetControls does with CommandBarControlsPtr.
struct IRibbonControl;
struct DocumentProperty;
struct DocumentProperties;
struct COMAddIn;
struct COMAddIns;
struct CommandBarControl;
struct _CommandBarButton;
struct CommandBarControls;
struct CommandBar;
struct _CommandBars;
struct IRibbonExtensibility;

}  // namespace Office

// The namespace is closed around these lines because the macro is used at global scope with
// qualified names. An id has to agree digit for digit with the one the other side knows, or
// QueryInterface for that interface fails. The ids stand before the first __uuidof that asks for
// them, in the typedefs below.
DECLARE_UUIDOF(Office::IRibbonControl, "000C0395-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Office::DocumentProperty, "2DF8D04E-5BFA-101B-BDE5-00AA0044DE52");
DECLARE_UUIDOF(Office::DocumentProperties, "2DF8D04D-5BFA-101B-BDE5-00AA0044DE52");
DECLARE_UUIDOF(Office::COMAddIn, "000C033A-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Office::COMAddIns, "000C0339-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Office::CommandBarControl, "000C0308-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Office::_CommandBarButton, "000C030E-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Office::CommandBarControls, "000C0306-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Office::CommandBar, "000C0304-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Office::_CommandBars, "000C0302-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Office::IRibbonExtensibility, "000C0396-0000-0000-C000-000000000046");
// The ids of the two event interfaces are what a sink is connected and queried by. They get no
// smart pointer typedef below, since a caller implements these interfaces rather than calling
// through them.
DECLARE_UUIDOF(Office::_CommandBarButtonEvents, "000C0351-0000-0000-C000-000000000046");
DECLARE_UUIDOF(Office::_CommandBarsEvents, "000C0352-0000-0000-C000-000000000046");

namespace Office {

// Each line defines the interface's name with Ptr added, such as IRibbonControlPtr: a _com_ptr_t
// that releases its reference when it goes out of scope and calls QueryInterface with the given id
// when assigned from a pointer to another interface.
_COM_SMARTPTR_TYPEDEF(IRibbonControl, __uuidof(IRibbonControl));
_COM_SMARTPTR_TYPEDEF(DocumentProperty, __uuidof(DocumentProperty));
_COM_SMARTPTR_TYPEDEF(DocumentProperties, __uuidof(DocumentProperties));
_COM_SMARTPTR_TYPEDEF(COMAddIn, __uuidof(COMAddIn));
_COM_SMARTPTR_TYPEDEF(COMAddIns, __uuidof(COMAddIns));
_COM_SMARTPTR_TYPEDEF(CommandBarControl, __uuidof(CommandBarControl));
_COM_SMARTPTR_TYPEDEF(_CommandBarButton, __uuidof(_CommandBarButton));
_COM_SMARTPTR_TYPEDEF(CommandBarControls, __uuidof(CommandBarControls));
_COM_SMARTPTR_TYPEDEF(CommandBar, __uuidof(CommandBar));
_COM_SMARTPTR_TYPEDEF(_CommandBars, __uuidof(_CommandBars));
_COM_SMARTPTR_TYPEDEF(IRibbonExtensibility, __uuidof(IRibbonExtensibility));

// The form of the interfaces below: the raw methods are pure virtual and take vtable slots in the
// order written, after the three of IUnknown and four of IDispatch, so get_Id is slot 7 counting
// from 0. The wrappers are not virtual and take no slot. Reordering or inserting raw methods moves
// the slots, and both sides of a call must then be rebuilt.
struct IRibbonControl : IDispatch {
  // Wrappers: throw _com_error on failure.
  _bstr_t GetId();
  // The object comes back as a bare IDispatch, so a caller who wants a specific interface has to
  // query for it, which assigning to that interface's smart pointer does.
  IDispatchPtr GetContext();
  _bstr_t GetTag();

  // Raw methods.
  STDMETHOD(get_Id)(BSTR* RHS) PURE;
  STDMETHOD(get_Context)(IDispatch** RHS) PURE;
  STDMETHOD(get_Tag)(BSTR* RHS) PURE;
};

struct DocumentProperty : IDispatch {
  // Wrappers: throw _com_error on failure.
  IDispatchPtr GetParent();
  // The locale is an argument of the value, name and type but not of the parent. The default 0 is
  // the neutral locale, so callers can usually leave it out.
  _variant_t GetValue(long lcid = 0);
  _bstr_t GetName(long lcid = 0);
  enum MsoDocProperties GetType(long lcid = 0);

  // Raw methods.
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Value)(long lcid, VARIANT* RHS) PURE;
  STDMETHOD(get_Name)(long lcid, BSTR* RHS) PURE;
  STDMETHOD(get_Type)(long lcid, enum MsoDocProperties* RHS) PURE;
};

struct DocumentProperties : IDispatch {
  // Wrappers: throw _com_error on failure.
  IDispatchPtr GetParent();
  // The index is a VARIANT so that one method serves both lookups: by position, counted from 1 as
  // in Office collections, and by the property's name.
  DocumentPropertyPtr GetItem(const _variant_t& Index, long lcid = 0);
  long GetCount();

  // Raw methods.
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  // Index is an input passed by value: under COM's rules the implementer reads it but must not
  // clear it, since the caller still owns any string inside. The interface written to RHS carries
  // a reference that passes to the caller.
  STDMETHOD(get_Item)(VARIANT Index, long lcid, DocumentProperty** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
};

struct COMAddIn : IDispatch {
  // Wrappers: throw _com_error on failure.
  IDispatchPtr GetApplication();
  IDispatchPtr GetParent();
  _bstr_t GetDescription();
  void PutDescription(_bstr_t RHS);
  _bstr_t GetProgId();
  _bstr_t GetGuid();
  VARIANT_BOOL GetConnect();
  // Pass VARIANT_TRUE or VARIANT_FALSE. A C++ true converts to 1, which is not VARIANT_TRUE (-1),
  // and an implementer that compares with VARIANT_TRUE would not recognize it.
  void PutConnect(VARIANT_BOOL RHS);
  IDispatchPtr GetObject();
  // The pointer is only lent for the call: an implementer that keeps it must add its own
  // reference, and the caller still releases the one it holds.
  void PutObject(IDispatch* RHS);

  // Raw methods.
  STDMETHOD(get_Application)(IDispatch** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_Description)(BSTR* RHS) PURE;
  STDMETHOD(put_Description)(BSTR RHS) PURE;
  STDMETHOD(get_ProgId)(BSTR* RHS) PURE;
  STDMETHOD(get_Guid)(BSTR* RHS) PURE;
  STDMETHOD(get_Connect)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_Connect)(VARIANT_BOOL RHS) PURE;
  STDMETHOD(get_Object)(IDispatch** RHS) PURE;
  STDMETHOD(put_Object)(IDispatch* RHS) PURE;
};

struct COMAddIns : IDispatch {
  // Wrappers: throw _com_error on failure.
  IDispatchPtr GetApplication();
  IDispatchPtr GetParent();
  // Unlike GetItem of the other collections, this takes a pointer to the VARIANT, so the caller
  // needs a variable for the index and can't write a number or a name in place.
  COMAddInPtr Item(VARIANT* Index);
  long GetCount();
  HRESULT Update();

  // Raw methods.
  STDMETHOD(get_Application)(IDispatch** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  // Methods have the prefix raw_ where properties have get_ or put_: without it the raw method
  // would share its name with the wrapper, as Update would with the same empty parameter list.
  STDMETHOD(raw_Item)(VARIANT* Index, COMAddIn** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(raw_Update)() PURE;
};

// The common part of all command bar controls, and the base of _CommandBarButton. Its 22 raw
// methods take slots 7 to 28, so the button's own begin at 29; a method added here moves every
// slot of the button's own methods too.
struct CommandBarControl : IDispatch {
  // Wrappers: throw _com_error on failure.
  IDispatchPtr GetApplication();
  IDispatchPtr GetParent();
  VARIANT_BOOL GetBeginGroup();
  void PutBeginGroup(VARIANT_BOOL RHS);
  VARIANT_BOOL GetBuiltIn();
  _bstr_t GetCaption();
  void PutCaption(_bstr_t RHS);
  // vtMissing is a VARIANT of type VT_ERROR holding DISP_E_PARAMNOTFOUND, COM's mark for an
  // optional argument left out. An implementer must test for it before reading the argument as a
  // Boolean.
  HRESULT Delete(const _variant_t& Temporary = vtMissing);
  VARIANT_BOOL GetEnabled();
  void PutEnabled(VARIANT_BOOL RHS);
  HRESULT Execute();
  long GetId();
  long GetIndex();
  _bstr_t GetOnAction();
  void PutOnAction(_bstr_t RHS);
  _bstr_t GetTag();
  void PutTag(_bstr_t RHS);
  _bstr_t GetTooltipText();
  void PutTooltipText(_bstr_t RHS);
  enum MsoControlType GetType();
  VARIANT_BOOL GetVisible();
  void PutVisible(VARIANT_BOOL RHS);

  // Raw methods.
  STDMETHOD(get_Application)(IDispatch** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_BeginGroup)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_BeginGroup)(VARIANT_BOOL RHS) PURE;
  STDMETHOD(get_BuiltIn)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(get_Caption)(BSTR* RHS) PURE;
  STDMETHOD(put_Caption)(BSTR RHS) PURE;
  STDMETHOD(raw_Delete)(VARIANT Temporary) PURE;
  STDMETHOD(get_Enabled)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_Enabled)(VARIANT_BOOL RHS) PURE;
  STDMETHOD(raw_Execute)() PURE;
  STDMETHOD(get_Id)(long* RHS) PURE;
  STDMETHOD(get_Index)(long* RHS) PURE;
  STDMETHOD(get_OnAction)(BSTR* RHS) PURE;
  STDMETHOD(put_OnAction)(BSTR RHS) PURE;
  STDMETHOD(get_Tag)(BSTR* RHS) PURE;
  STDMETHOD(put_Tag)(BSTR RHS) PURE;
  STDMETHOD(get_TooltipText)(BSTR* RHS) PURE;
  STDMETHOD(put_TooltipText)(BSTR RHS) PURE;
  STDMETHOD(get_Type)(enum MsoControlType* RHS) PURE;
  STDMETHOD(get_Visible)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_Visible)(VARIANT_BOOL RHS) PURE;
};

// A control reaches callers as a CommandBarControlPtr, from CommandBarControls::Add or GetItem. To
// get at the face and the style, assign it to a _CommandBarButtonPtr, which queries for this
// interface and stays null when the control is not a button.
struct _CommandBarButton : CommandBarControl {
  // Wrappers: throw _com_error on failure.
  long GetFaceId();
  void PutFaceId(long RHS);
  enum MsoButtonStyle GetStyle();
  void PutStyle(enum MsoButtonStyle RHS);

  // Raw methods.
  STDMETHOD(get_FaceId)(long* RHS) PURE;
  STDMETHOD(put_FaceId)(long RHS) PURE;
  STDMETHOD(get_Style)(enum MsoButtonStyle* RHS) PURE;
  STDMETHOD(put_Style)(enum MsoButtonStyle RHS) PURE;
};

struct CommandBarControls : IDispatch {
  // Wrappers: throw _com_error on failure.
  IDispatchPtr GetApplication();
  IDispatchPtr GetParent();
  // The arguments are positional, so giving a later one means writing vtMissing for those before
  // it: a temporary button is Add(1L, vtMissing, vtMissing, vtMissing, true), where 1 is
  // msoControlButton.
  CommandBarControlPtr Add(const _variant_t& Type = vtMissing, const _variant_t& Id = vtMissing, const _variant_t& Parameter = vtMissing, const _variant_t& Before = vtMissing, const _variant_t& Temporary = vtMissing);
  long GetCount();
  CommandBarControlPtr GetItem(const _variant_t& Index);

  // Raw methods.
  STDMETHOD(get_Application)(IDispatch** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Add)(VARIANT Type, VARIANT Id, VARIANT Parameter, VARIANT Before, VARIANT Temporary, CommandBarControl** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Item)(VARIANT Index, CommandBarControl** RHS) PURE;
};

struct CommandBar : IDispatch {
  // Wrappers: throw _com_error on failure.
  IDispatchPtr GetApplication();
  IDispatchPtr GetParent();
  VARIANT_BOOL GetBuiltIn();
  CommandBarControlsPtr GetControls();
  HRESULT Delete();
  VARIANT_BOOL GetEnabled();
  void PutEnabled(VARIANT_BOOL RHS);
  long GetIndex();
  _bstr_t GetName();
  void PutName(_bstr_t RHS);
  // The position can be read but not set through this interface, which has no put_Position; it is
  // chosen through the Position argument of _CommandBars::Add when the bar is made.
  enum MsoBarPosition GetPosition();
  enum MsoBarType GetType();
  VARIANT_BOOL GetVisible();
  void PutVisible(VARIANT_BOOL RHS);

  // Raw methods.
  STDMETHOD(get_Application)(IDispatch** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(get_BuiltIn)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(get_Controls)(CommandBarControls** RHS) PURE;
  STDMETHOD(raw_Delete)() PURE;
  STDMETHOD(get_Enabled)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_Enabled)(VARIANT_BOOL RHS) PURE;
  STDMETHOD(get_Index)(long* RHS) PURE;
  STDMETHOD(get_Name)(BSTR* RHS) PURE;
  STDMETHOD(put_Name)(BSTR RHS) PURE;
  STDMETHOD(get_Position)(enum MsoBarPosition* RHS) PURE;
  STDMETHOD(get_Type)(enum MsoBarType* RHS) PURE;
  STDMETHOD(get_Visible)(VARIANT_BOOL* RHS) PURE;
  STDMETHOD(put_Visible)(VARIANT_BOOL RHS) PURE;
};

struct _CommandBars : IDispatch {
  // Wrappers: throw _com_error on failure.
  IDispatchPtr GetApplication();
  IDispatchPtr GetParent();
  // The order differs from that of CommandBarControls::Add: the name comes first, and Temporary is
  // the fourth argument rather than the fifth. As each one is a VARIANT, the compiler does not
  // notice swapped arguments.
  CommandBarPtr Add(const _variant_t& Name = vtMissing, const _variant_t& Position = vtMissing, const _variant_t& MenuBar = vtMissing, const _variant_t& Temporary = vtMissing);
  long GetCount();
  CommandBarPtr GetItem(const _variant_t& Index);

  // Raw methods.
  STDMETHOD(get_Application)(IDispatch** RHS) PURE;
  STDMETHOD(get_Parent)(IDispatch** RHS) PURE;
  STDMETHOD(raw_Add)(VARIANT Name, VARIANT Position, VARIANT MenuBar, VARIANT Temporary, CommandBar** RHS) PURE;
  STDMETHOD(get_Count)(long* RHS) PURE;
  STDMETHOD(get_Item)(VARIANT Index, CommandBar** RHS) PURE;
};

// Here the roles are turned round: the add-in implements the interface and Office calls it, so
// there are no throwing wrappers. The implementer allocates the returned text as a BSTR, and the
// caller frees it.
struct IRibbonExtensibility : IDispatch {
  // Raw methods.
  STDMETHOD(GetCustomUI)(BSTR RibbonID, BSTR* RHS) PURE;
};

// Neither interface adds a method to IDispatch: events arrive at the sink through Invoke with the
// DISPIDs above, and there is no vtable slot to call for them.
struct _CommandBarButtonEvents : IDispatch {};
struct _CommandBarsEvents : IDispatch {};

// The coclasses by the names the events and Office's documentation use.
using CommandBarButton = _CommandBarButton;
using CommandBars = _CommandBars;

// ---- Wrapper implementations ----

inline _bstr_t IRibbonControl::GetId() {
  // Starting from null means that a method that succeeds without writing a result yields an empty
  // string object instead of a stray pointer. The other wrappers set their results to null or zero
  // likewise.
  BSTR _result = nullptr;
  HRESULT _hr = get_Id(&_result);
  // The call throws a _com_error, with the object's own error description where it supplies one
  // for this interface id, and doesn't return, so the lines after it run only on success. FAILED
  // is true only for negative codes: S_FALSE passes as success.
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(IRibbonControl));
  // The false means attach, not copy: the BSTR that the method allocated now belongs to the
  // _bstr_t, which frees it. With true the text would be copied and the original leaked.
  return _bstr_t(_result, false);
}

inline IDispatchPtr IRibbonControl::GetContext() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Context(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(IRibbonControl));
  // The false leaves out AddRef, because the method already added the reference it handed over;
  // with true the object would never be released. A null result gives an empty pointer, so test it
  // before calling through it.
  return IDispatchPtr(_result, false);
}

inline _bstr_t IRibbonControl::GetTag() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Tag(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(IRibbonControl));
  return _bstr_t(_result, false);
}

inline IDispatchPtr DocumentProperty::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(DocumentProperty));
  return IDispatchPtr(_result, false);
}

inline _variant_t DocumentProperty::GetValue(long lcid) {
  // A _variant_t starts as VT_EMPTY and derives from VARIANT, so its address can be passed as the
  // output. Its destructor clears the contents, also when the failure branch throws after
  // something was written.
  _variant_t _result;
  HRESULT _hr = get_Value(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(DocumentProperty));
  return _result;
}

inline _bstr_t DocumentProperty::GetName(long lcid) {
  BSTR _result = nullptr;
  HRESULT _hr = get_Name(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(DocumentProperty));
  return _bstr_t(_result, false);
}

inline enum MsoDocProperties DocumentProperty::GetType(long lcid) {
  // The zero it starts from is not one of the property types, which run from 1 to 5.
  enum MsoDocProperties _result{};
  HRESULT _hr = get_Type(lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(DocumentProperty));
  return _result;
}

inline IDispatchPtr DocumentProperties::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(DocumentProperties));
  return IDispatchPtr(_result, false);
}

inline DocumentPropertyPtr DocumentProperties::GetItem(const _variant_t& Index, long lcid) {
  DocumentProperty* _result = nullptr;
  // Passing the _variant_t where a VARIANT is expected copies just the structure, not a string or
  // object inside it. Index goes on owning those and must outlive the call, which the reference
  // parameter ensures.
  HRESULT _hr = get_Item(Index, lcid, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(DocumentProperties));
  return DocumentPropertyPtr(_result, false);
}

inline long DocumentProperties::GetCount() {
  // As a failure throws, a returned 0 means an empty collection and never an error.
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(DocumentProperties));
  return _result;
}

inline IDispatchPtr COMAddIn::GetApplication() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIn));
  return IDispatchPtr(_result, false);
}

inline IDispatchPtr COMAddIn::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIn));
  return IDispatchPtr(_result, false);
}

inline _bstr_t COMAddIn::GetDescription() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Description(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIn));
  return _bstr_t(_result, false);
}

inline void COMAddIn::PutDescription(_bstr_t RHS) {
  // The cast exposes the BSTR inside RHS without copying it. RHS frees its share on return, so the
  // implementer has to copy a text it wants to keep. An empty _bstr_t passes null, which COM
  // treats as an empty string.
  HRESULT _hr = put_Description(static_cast<BSTR>(RHS));
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIn));
}

inline _bstr_t COMAddIn::GetProgId() {
  BSTR _result = nullptr;
  HRESULT _hr = get_ProgId(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIn));
  return _bstr_t(_result, false);
}

inline _bstr_t COMAddIn::GetGuid() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Guid(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIn));
  return _bstr_t(_result, false);
}

inline VARIANT_BOOL COMAddIn::GetConnect() {
  // Zero is VARIANT_FALSE. The caller gets the VARIANT_BOOL unconverted, so true arrives as -1 and
  // should be compared with VARIANT_FALSE, not with 1 or a C++ true.
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_Connect(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIn));
  return _result;
}

inline void COMAddIn::PutConnect(VARIANT_BOOL RHS) {
  HRESULT _hr = put_Connect(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIn));
}

// Where the Windows header wingdi.h is in force, GetObject is a macro for GetObjectA or
// GetObjectW. Declaration, definition and callers must all see it in the same state, or the names
// no longer match.
inline IDispatchPtr COMAddIn::GetObject() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Object(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIn));
  return IDispatchPtr(_result, false);
}

inline void COMAddIn::PutObject(IDispatch* RHS) {
  HRESULT _hr = put_Object(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIn));
}

inline IDispatchPtr COMAddIns::GetApplication() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIns));
  return IDispatchPtr(_result, false);
}

inline IDispatchPtr COMAddIns::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIns));
  return IDispatchPtr(_result, false);
}

inline COMAddInPtr COMAddIns::Item(VARIANT* Index) {
  COMAddIn* _result = nullptr;
  // The caller's pointer goes through as it is, with no copy and no check for null, and the caller
  // remains responsible for clearing the VARIANT.
  HRESULT _hr = raw_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIns));
  return COMAddInPtr(_result, false);
}

inline long COMAddIns::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIns));
  return _result;
}

inline HRESULT COMAddIns::Update() {
  HRESULT _hr = raw_Update();
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(COMAddIns));
  // Only success codes get this far, so callers have no failure to test for; they need a catch for
  // _com_error instead.
  return _hr;
}

inline IDispatchPtr CommandBarControl::GetApplication() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return IDispatchPtr(_result, false);
}

inline IDispatchPtr CommandBarControl::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return IDispatchPtr(_result, false);
}

inline VARIANT_BOOL CommandBarControl::GetBeginGroup() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_BeginGroup(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _result;
}

inline void CommandBarControl::PutBeginGroup(VARIANT_BOOL RHS) {
  HRESULT _hr = put_BeginGroup(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
}

inline VARIANT_BOOL CommandBarControl::GetBuiltIn() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_BuiltIn(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _result;
}

inline _bstr_t CommandBarControl::GetCaption() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Caption(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _bstr_t(_result, false);
}

inline void CommandBarControl::PutCaption(_bstr_t RHS) {
  HRESULT _hr = put_Caption(static_cast<BSTR>(RHS));
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
}

inline HRESULT CommandBarControl::Delete(const _variant_t& Temporary) {
  // Without an argument from the caller this passes vtMissing on, leaving the choice to the
  // implementer. On success this smart or raw pointer still holds its reference and must be
  // released as usual.
  HRESULT _hr = raw_Delete(Temporary);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _hr;
}

inline VARIANT_BOOL CommandBarControl::GetEnabled() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_Enabled(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _result;
}

inline void CommandBarControl::PutEnabled(VARIANT_BOOL RHS) {
  HRESULT _hr = put_Enabled(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
}

inline HRESULT CommandBarControl::Execute() {
  HRESULT _hr = raw_Execute();
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _hr;
}

// This id is a number, while IRibbonControl::GetId returns a text; the two are unrelated despite
// the common name.
inline long CommandBarControl::GetId() {
  long _result = 0;
  HRESULT _hr = get_Id(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _result;
}

inline long CommandBarControl::GetIndex() {
  long _result = 0;
  HRESULT _hr = get_Index(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _result;
}

inline _bstr_t CommandBarControl::GetOnAction() {
  BSTR _result = nullptr;
  HRESULT _hr = get_OnAction(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _bstr_t(_result, false);
}

inline void CommandBarControl::PutOnAction(_bstr_t RHS) {
  HRESULT _hr = put_OnAction(static_cast<BSTR>(RHS));
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
}

inline _bstr_t CommandBarControl::GetTag() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Tag(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _bstr_t(_result, false);
}

inline void CommandBarControl::PutTag(_bstr_t RHS) {
  HRESULT _hr = put_Tag(static_cast<BSTR>(RHS));
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
}

inline _bstr_t CommandBarControl::GetTooltipText() {
  BSTR _result = nullptr;
  HRESULT _hr = get_TooltipText(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _bstr_t(_result, false);
}

inline void CommandBarControl::PutTooltipText(_bstr_t RHS) {
  HRESULT _hr = put_TooltipText(static_cast<BSTR>(RHS));
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
}

inline enum MsoControlType CommandBarControl::GetType() {
  // Here zero is a real member, msoControlCustom, so a method that reports success without writing
  // its result would read as a custom control. A failure can't be mistaken for it, since it
  // throws.
  enum MsoControlType _result{};
  HRESULT _hr = get_Type(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _result;
}

inline VARIANT_BOOL CommandBarControl::GetVisible() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_Visible(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
  return _result;
}

inline void CommandBarControl::PutVisible(VARIANT_BOOL RHS) {
  HRESULT _hr = put_Visible(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControl));
}

inline long _CommandBarButton::GetFaceId() {
  long _result = 0;
  HRESULT _hr = get_FaceId(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_CommandBarButton));
  return _result;
}

inline void _CommandBarButton::PutFaceId(long RHS) {
  HRESULT _hr = put_FaceId(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_CommandBarButton));
}

inline enum MsoButtonStyle _CommandBarButton::GetStyle() {
  enum MsoButtonStyle _result{};
  HRESULT _hr = get_Style(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_CommandBarButton));
  return _result;
}

inline void _CommandBarButton::PutStyle(enum MsoButtonStyle RHS) {
  // The style is passed on unchecked; whether a value outside the enum is refused is up to the
  // implementer, whose failure code would surface as a _com_error.
  HRESULT _hr = put_Style(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_CommandBarButton));
}

inline IDispatchPtr CommandBarControls::GetApplication() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControls));
  return IDispatchPtr(_result, false);
}

inline IDispatchPtr CommandBarControls::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControls));
  return IDispatchPtr(_result, false);
}

inline CommandBarControlPtr CommandBarControls::Add(const _variant_t& Type, const _variant_t& Id, const _variant_t& Parameter, const _variant_t& Before, const _variant_t& Temporary) {
  CommandBarControl* _result = nullptr;
  // The five arguments keep their order and the new control comes back through the added last
  // parameter. Each VARIANT is a shallow copy that is valid for the call, including that of a
  // default vtMissing.
  HRESULT _hr = raw_Add(Type, Id, Parameter, Before, Temporary, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControls));
  return CommandBarControlPtr(_result, false);
}

inline long CommandBarControls::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControls));
  return _result;
}

inline CommandBarControlPtr CommandBarControls::GetItem(const _variant_t& Index) {
  CommandBarControl* _result = nullptr;
  HRESULT _hr = get_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBarControls));
  return CommandBarControlPtr(_result, false);
}

inline IDispatchPtr CommandBar::GetApplication() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return IDispatchPtr(_result, false);
}

inline IDispatchPtr CommandBar::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return IDispatchPtr(_result, false);
}

inline VARIANT_BOOL CommandBar::GetBuiltIn() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_BuiltIn(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return _result;
}

// Each call goes to the object again and returns a pointer with a reference of its own, so a loop
// over the controls does better to keep the collection in a variable than to call this for every
// item.
inline CommandBarControlsPtr CommandBar::GetControls() {
  CommandBarControls* _result = nullptr;
  HRESULT _hr = get_Controls(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return CommandBarControlsPtr(_result, false);
}

inline HRESULT CommandBar::Delete() {
  HRESULT _hr = raw_Delete();
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return _hr;
}

inline VARIANT_BOOL CommandBar::GetEnabled() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_Enabled(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return _result;
}

inline void CommandBar::PutEnabled(VARIANT_BOOL RHS) {
  HRESULT _hr = put_Enabled(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
}

inline long CommandBar::GetIndex() {
  long _result = 0;
  HRESULT _hr = get_Index(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return _result;
}

inline _bstr_t CommandBar::GetName() {
  BSTR _result = nullptr;
  HRESULT _hr = get_Name(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return _bstr_t(_result, false);
}

inline void CommandBar::PutName(_bstr_t RHS) {
  HRESULT _hr = put_Name(static_cast<BSTR>(RHS));
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
}

inline enum MsoBarPosition CommandBar::GetPosition() {
  // Zero is msoBarLeft, a valid position, so as with the control type only the exception tells a
  // failure from a result.
  enum MsoBarPosition _result{};
  HRESULT _hr = get_Position(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return _result;
}

inline enum MsoBarType CommandBar::GetType() {
  enum MsoBarType _result{};
  HRESULT _hr = get_Type(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return _result;
}

inline VARIANT_BOOL CommandBar::GetVisible() {
  VARIANT_BOOL _result = 0;
  HRESULT _hr = get_Visible(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
  return _result;
}

inline void CommandBar::PutVisible(VARIANT_BOOL RHS) {
  HRESULT _hr = put_Visible(RHS);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(CommandBar));
}

inline IDispatchPtr _CommandBars::GetApplication() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Application(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_CommandBars));
  return IDispatchPtr(_result, false);
}

inline IDispatchPtr _CommandBars::GetParent() {
  IDispatch* _result = nullptr;
  HRESULT _hr = get_Parent(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_CommandBars));
  return IDispatchPtr(_result, false);
}

inline CommandBarPtr _CommandBars::Add(const _variant_t& Name, const _variant_t& Position, const _variant_t& MenuBar, const _variant_t& Temporary) {
  CommandBar* _result = nullptr;
  // Success with no bar written would give an empty CommandBarPtr; calling a wrapper through that
  // throws a _com_error with E_POINTER.
  HRESULT _hr = raw_Add(Name, Position, MenuBar, Temporary, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_CommandBars));
  return CommandBarPtr(_result, false);
}

inline long _CommandBars::GetCount() {
  long _result = 0;
  HRESULT _hr = get_Count(&_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_CommandBars));
  return _result;
}

// A number or a name selects the bar, as with the other collections. An index the implementer
// rejects surfaces as a _com_error, so looking for a bar that may not exist needs a catch.
inline CommandBarPtr _CommandBars::GetItem(const _variant_t& Index) {
  CommandBar* _result = nullptr;
  HRESULT _hr = get_Item(Index, &_result);
  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(_CommandBars));
  return CommandBarPtr(_result, false);
}

}  // namespace Office
