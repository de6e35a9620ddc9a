#!/usr/bin/python3
"""The members of the Excel and Office interfaces that the stand-in Excel serves, and
the writer of the files made from them: include/excel.h and include/mso.h (the
interfaces with their wrappers, in the form the compiler's import of a type library
gives them) and src/DispatchTables.cpp (each member's DISPID, name, kind and
parameters for the dispatch face). Add a member to the lists below, run
    /usr/bin/python3 platform/excel/typelib/typelib.py
and implement the new raw method in the object's class. With --check it writes nothing
and fails when the committed files are not what the lists give (a test runs it).
"""
import os
import sys

# ---- The members ----
# P(name, dispid, get=type, put=type, params=[...]) property; M(name, dispid, ret=type, params=[...]) method.
# Param: (name, type) or (name, type, default) ; 'lcid' param name marks the locale argument.
def P(name, dispid, get=None, put=None, params=(), putparams=None):
    return dict(kind='prop', name=name, id=dispid, get=get, put=put, params=list(params),
                putparams=None if putparams is None else list(putparams))
def M(name, dispid, ret=None, params=(), raw=None):
    return dict(kind='method', name=name, id=dispid, ret=ret, params=list(params), raw=raw)

V='VARIANT'; B='BSTR'; L='long'; VB='VARIANT_BOOL'; DISP='IDispatch*'
OPT=lambda n: (n, V, 'missing')
LCID=('lcid', L)
APP=[P('Application', 0x94, get='Excel::_Application*'), P('Parent', 0x96, get=DISP)]

EXCEL = [
 ('_Application', '000208D5-0000-0000-C000-000000000046', [
   P('Application', 0x94, get='Excel::_Application*'), P('Parent', 0x96, get='Excel::_Application*'),
   P('ActiveCell', 0x131, get='Range*'),
   P('ActiveSheet', 0x133, get=DISP),
   P('ActiveWindow', 0x2F7, get='Window*'),
   P('ActiveWorkbook', 0x134, get='_Workbook*'),
   P('Caption', 0x8B, get=B, put=B),
   P('Cells', 0xEE, get='Range*'),
   P('COMAddIns', 0x663, get='Office::COMAddIns*'),
   P('CommandBars', 0x59F, get='Office::_CommandBars*'),
   P('DisplayAlerts', 0x157, get=VB, put=VB, params=[LCID]),
   P('EditDirectlyInCell', 0x3A1, get=VB, put=VB, params=[LCID]),
   M('Evaluate', 0x1, ret=V, params=[('Name', V), LCID]),
   P('Hwnd', 0x79E, get=L),
   P('Name', 0x6E, get=B),
   M('Quit', 0x12E),
   P('Range', 0xC5, get='Range*', params=[('Cell1', V), OPT('Cell2')]),
   P('ScreenUpdating', 0x17E, get=VB, put=VB, params=[LCID]),
   P('Selection', 0x93, get=DISP, params=[LCID]),
   P('Sheets', 0x1E5, get='Sheets*'),
   P('UserControl', 0x4BA, get=VB, put=VB),
   P('Version', 0x188, get=B, params=[LCID]),
   P('Visible', 0x22E, get=VB, put=VB, params=[LCID]),
   P('Workbooks', 0x23C, get='Workbooks*'),
 ]),
 ('Workbooks', '000208DB-0000-0000-C000-000000000046', APP + [
   M('Add', 0xB5, ret='_Workbook*', params=[OPT('Template'), LCID]),
   M('Close', 0x115, params=[LCID]),
   P('Count', 0x76, get=L),
   P('Item', 0xAA, get='_Workbook*', params=[('Index', V)]),
   P('_Default', 0x0, get='_Workbook*', params=[('Index', V)]),
   M('Open', 0x783, ret='_Workbook*', params=[('Filename', B), OPT('UpdateLinks'), OPT('ReadOnly'), OPT('Format'),
       OPT('Password'), OPT('WriteResPassword'), OPT('IgnoreReadOnlyRecommended'), OPT('Origin'), OPT('Delimiter'),
       OPT('Editable'), OPT('Notify'), OPT('Converter'), OPT('AddToMru'), OPT('Local'), OPT('CorruptLoad'), LCID]),
 ]),
 ('_Workbook', '000208DA-0000-0000-C000-000000000046', APP + [
   M('Activate', 0x130, params=[LCID]),
   P('ActiveSheet', 0x133, get=DISP),
   P('BuiltinDocumentProperties', 0x498, get=DISP),
   M('Close', 0x115, params=[OPT('SaveChanges'), OPT('Filename'), OPT('RouteWorkbook'), LCID]),
   P('Colors', 0x11E, get=V, put=V, params=[OPT('Index'), LCID]),
   P('FullName', 0x121, get=B, params=[LCID]),
   P('Name', 0x6E, get=B),
   P('Names', 0x1BA, get='Names*'),
   P('Path', 0x123, get=B, params=[LCID]),
   P('ReadOnly', 0x128, get=VB, params=[LCID]),
   M('Save', 0x11B, params=[LCID]),
   M('SaveAs', 0x785, params=[OPT('Filename'), OPT('FileFormat'), OPT('Password'), OPT('WriteResPassword'),
       OPT('ReadOnlyRecommended'), OPT('CreateBackup'), OPT('AccessMode'), OPT('ConflictResolution'), OPT('AddToMru'),
       OPT('TextCodepage'), OPT('TextVisualLayout'), OPT('Local'), LCID]),
   M('SaveCopyAs', 0xAF, params=[OPT('Filename'), LCID]),
   P('Saved', 0x12A, get=VB, put=VB, params=[LCID]),
   P('Sheets', 0x1E5, get='Sheets*'),
   P('Windows', 0x1AE, get='Windows*'),
   P('Worksheets', 0x1EE, get='Sheets*'),
 ]),
 ('Sheets', '000208D7-0000-0000-C000-000000000046', APP + [
   M('Add', 0xB5, ret=DISP, params=[OPT('Before'), OPT('After'), OPT('Count'), OPT('Type'), LCID]),
   P('Count', 0x76, get=L),
   P('Item', 0xAA, get=DISP, params=[('Index', V)]),
   P('_Default', 0x0, get=DISP, params=[('Index', V)]),
 ]),
 ('_Worksheet', '000208D8-0000-0000-C000-000000000046', APP + [
   M('Activate', 0x130, params=[LCID]),
   P('Cells', 0xEE, get='Range*'),
   P('Columns', 0xF1, get='Range*'),
   M('Evaluate', 0x1, ret=V, params=[('Name', V), LCID]),
   P('Index', 0x1E6, get=L, params=[LCID]),
   P('Name', 0x6E, get=B, put=B),
   P('Names', 0x1BA, get='Names*'),
   P('PageSetup', 0x3E6, get='PageSetup*'),
   P('Range', 0xC5, get='Range*', params=[('Cell1', V), OPT('Cell2')]),
   P('Rows', 0x102, get='Range*'),
   M('Select', 0xEB, params=[OPT('Replace'), LCID]),
   P('Shapes', 0x561, get='Shapes*'),
   P('UsedRange', 0x19C, get='Range*', params=[LCID]),
   P('Visible', 0x22E, get='XlSheetVisibility', put='XlSheetVisibility', params=[LCID]),
 ]),
 ('_Chart', '000208D6-0000-0000-C000-000000000046', APP + [
   M('Activate', 0x130, params=[LCID]),
   P('Index', 0x1E6, get=L, params=[LCID]),
   P('Name', 0x6E, get=B),
   P('Visible', 0x22E, get='XlSheetVisibility', params=[LCID]),
 ]),
 ('Range', '00020846-0000-0000-C000-000000000046', APP + [
   M('Activate', 0x130, ret=V),
   M('AddComment', 0x56D, ret='Comment*', params=[OPT('Text')]),
   P('Address', 0xEC, get=B, params=[OPT('RowAbsolute'), OPT('ColumnAbsolute'), ('ReferenceStyle', 'XlReferenceStyle', 'xlA1'),
       OPT('External'), OPT('RelativeTo')]),
   P('Areas', 0x238, get='Areas*'),
   M('AutoFit', 0xED, ret=V),
   P('Borders', 0x1B3, get='Borders*'),
   P('Cells', 0xEE, get='Range*'),
   P('Characters', 0x25B, get='Characters*', params=[OPT('Start'), OPT('Length')]),
   M('ClearComments', 0x56E),
   M('ClearContents', 0x71, ret=V),
   P('Column', 0xF0, get=L),
   P('Columns', 0xF1, get='Range*'),
   P('ColumnWidth', 0xF2, get=V),
   P('Comment', 0x38E, get='Comment*'),
   P('Count', 0x76, get=L),
   P('_Default', 0x0, get=V, put=V, params=[OPT('RowIndex'), OPT('ColumnIndex')]),
   M('Delete', 0x75, ret=V, params=[OPT('Shift')]),
   P('EntireColumn', 0xF6, get='Range*'),
   P('EntireRow', 0xF7, get='Range*'),
   M('Find', 0x18E, ret='Range*', params=[('What', V), OPT('After'), OPT('LookIn'), OPT('LookAt'), OPT('SearchOrder'),
       ('SearchDirection', 'XlSearchDirection', 'xlNext'), OPT('MatchCase'), OPT('MatchByte'), OPT('SearchFormat')]),
   P('Font', 0x92, get='Font*'),
   P('FormatConditions', 0x570, get='FormatConditions*'),
   P('Formula', 0x105, get=V, put=V),
   P('HasFormula', 0x10A, get=V),
   P('Height', 0x7B, get=V),
   P('Hidden', 0x10C, get=V),
   P('HorizontalAlignment', 0x88, get=V, put=V),
   P('Hyperlinks', 0x571, get='Hyperlinks*'),
   P('IndentLevel', 0xC9, get=V),
   M('Insert', 0xFC, ret=V, params=[OPT('Shift'), OPT('CopyOrigin')]),
   P('Interior', 0x81, get='Interior*'),
   P('Item', 0xAA, get=V, put=V, params=[('RowIndex', V), OPT('ColumnIndex')]),
   P('Left', 0x7F, get=V),
   M('Merge', 0x234, params=[OPT('Across')]),
   P('MergeArea', 0x269, get='Range*'),
   P('MergeCells', 0xD0, get=V),
   P('Name', 0x6E, get=V),
   P('NumberFormat', 0xC1, get=V),
   P('Orientation', 0x86, get=V),
   P('Resize', 0x100, get='Range*', params=[OPT('RowSize'), OPT('ColumnSize')]),
   P('Row', 0x101, get=L),
   P('RowHeight', 0x110, get=V),
   P('Rows', 0x102, get='Range*'),
   M('Select', 0xEB, ret=V),
   P('Text', 0x8A, get=V),
   P('Top', 0x7E, get=V),
   P('Value', 0x6, get=V, put=V, params=[OPT('RangeValueDataType')]),
   P('Value2', 0x56C, get=V, put=V),
   P('VerticalAlignment', 0x89, get=V, put=V),
   P('Width', 0x7A, get=V),
   P('Worksheet', 0x15C, get='_Worksheet*'),
   P('WrapText', 0x114, get=V, put=V),
 ]),
 ('Areas', '000208B5-0000-0000-C000-000000000046', APP + [
   P('Count', 0x76, get=L),
   P('Item', 0xAA, get='Range*', params=[('Index', L)]),
   P('_Default', 0x0, get='Range*', params=[('Index', L)]),
 ]),
 ('Font', '0002084D-0000-0000-C000-000000000046', APP + [
   P('Bold', 0x60, get=V, put=V), P('Color', 0x63, get=V), P('ColorIndex', 0x61, get=V), P('FontStyle', 0xB1, get=V),
   P('Italic', 0x65, get=V, put=V), P('Name', 0x6E, get=V), P('Size', 0x68, get=V), P('Strikethrough', 0x69, get=V),
   P('Subscript', 0xB3, get=V), P('Superscript', 0xB2, get=V), P('Underline', 0x6A, get=V),
 ]),
 ('Characters', '00020878-0000-0000-C000-000000000046', APP + [
   P('Caption', 0x8B, get=B), P('Count', 0x76, get=L), P('Font', 0x92, get='Font*'), P('Text', 0x8A, get=B),
 ]),
 ('Interior', '00020870-0000-0000-C000-000000000046', APP + [
   P('Color', 0x63, get=V), P('ColorIndex', 0x61, get=V, put=V), P('Pattern', 0x5F, get=V), P('PatternColor', 0x64, get=V),
   P('PatternColorIndex', 0x62, get=V),
 ]),
 ('Borders', '00020855-0000-0000-C000-000000000046', APP + [
   P('Color', 0x63, get=V), P('ColorIndex', 0x61, get=V), P('Count', 0x76, get=L),
   P('Item', 0xAA, get='Border*', params=[('Index', 'XlBordersIndex')]),
   P('_Default', 0x0, get='Border*', params=[('Index', 'XlBordersIndex')]),
   P('LineStyle', 0x77, get=V), P('Weight', 0x78, get=V),
 ]),
 ('Border', '00020854-0000-0000-C000-000000000046', APP + [
   P('Color', 0x63, get=V), P('ColorIndex', 0x61, get=V, put=V), P('LineStyle', 0x77, get=V, put=V),
   P('Weight', 0x78, get=V, put=V),
 ]),
 ('Comment', '00024427-0000-0000-C000-000000000046', APP + [
   M('Delete', 0x75),
   M('Text', 0x8A, ret=B, params=[OPT('Text'), OPT('Start'), OPT('Overwrite')]),
 ]),
 ('Hyperlinks', '00024430-0000-0000-C000-000000000046', APP + [
   P('Count', 0x76, get=L),
   M('Delete', 0x75),
 ]),
 ('FormatConditions', '00024424-0000-0000-C000-000000000046', APP + [
   P('Count', 0x76, get=L),
   M('Item', 0xAA, ret=DISP, params=[('Index', V)]),
   M('_Default', 0x0, ret=DISP, params=[('Index', V)]),
 ]),
 ('FormatCondition', '00024425-0000-0000-C000-000000000046', APP + [
   P('AppliesTo', 0xA42, get='Range*'), P('Borders', 0x1B3, get='Borders*'), P('Font', 0x92, get='Font*'),
   P('Formula1', 0x62B, get=B), P('Formula2', 0x62C, get=B), P('Interior', 0x81, get='Interior*'),
   P('Operator', 0x31D, get=L), P('Priority', 0x3D9, get=L), P('StopIfTrue', 0xA41, get=VB), P('Type', 0x6C, get=L),
 ]),
 ('PageSetup', '000208B4-0000-0000-C000-000000000046', APP + [
   P('PrintArea', 0x3FB, get=B), P('PrintGridlines', 0x3EC, get=VB),
 ]),
 ('Names', '000208B8-0000-0000-C000-000000000046', APP + [
   P('Count', 0x76, get=L),
   M('Item', 0xAA, ret='Name*', params=[OPT('Index'), OPT('IndexLocal'), OPT('RefersTo')]),
   M('_Default', 0x0, ret='Name*', params=[OPT('Index'), OPT('IndexLocal'), OPT('RefersTo')]),
 ]),
 ('Name', '000208B9-0000-0000-C000-000000000046', APP + [
   P('Index', 0x1E6, get=L), P('Name', 0x6E, get=B), P('RefersTo', 0x3AA, get=V),
   P('RefersToRange', 0x488, get='Range*'), P('Value', 0x6, get=B), P('Visible', 0x22E, get=VB),
 ]),
 ('Window', '00020893-0000-0000-C000-000000000046', APP + [
   M('Activate', 0x130, ret=V),
   P('ActiveCell', 0x131, get='Range*'), P('ActiveSheet', 0x133, get=DISP), P('Caption', 0x8B, get=V),
   P('RangeSelection', 0x4A5, get='Range*'), P('Selection', 0x93, get=DISP), P('Visible', 0x22E, get=VB),
   P('Zoom', 0x297, get=V, put=V),
 ]),
 ('Shapes', '0002443A-0000-0000-C000-000000000046', APP + [
   P('Count', 0x76, get=L),
   P('Item', 0xAA, get='Shape*', params=[('Index', V)]),
   P('_Default', 0x0, get='Shape*', params=[('Index', V)]),
 ]),
 ('Shape', '00024439-0000-0000-C000-000000000046', APP + [
   P('Adjustments', 0x69B, get='Adjustments*'),
   P('AutoShapeType', 0x69C, get='Office::MsoAutoShapeType'),
   P('Connector', 0x69F, get='Office::MsoTriState'),
   P('ConnectorFormat', 0x6A0, get='ConnectorFormat*'),
   P('ControlFormat', 0x6AD, get='ControlFormat*'),
   M('Copy', 0x227),
   M('CopyPicture', 0xD5, params=[OPT('Appearance'), OPT('Format')]),
   P('Fill', 0x67F, get='FillFormat*'),
   P('FormControlType', 0x6B0, get='XlFormControl'),
   P('GroupItems', 0x6A1, get='GroupShapes*'),
   P('Height', 0x7B, get='double'),
   P('HorizontalFlip', 0x6A2, get='Office::MsoTriState'),
   P('Left', 0x7F, get='double'),
   P('Line', 0x331, get='LineFormat*'),
   P('Name', 0x6E, get=B),
   P('Rotation', 0x3B, get='double'),
   P('TextFrame', 0x692, get='TextFrame*'),
   P('Top', 0x7E, get='double'),
   P('Type', 0x6C, get='Office::MsoShapeType'),
   P('VerticalFlip', 0x6A7, get='Office::MsoTriState'),
   P('Visible', 0x22E, get='Office::MsoTriState'),
   P('Width', 0x7A, get='double'),
 ]),
 ('GroupShapes', '0002443C-0000-0000-C000-000000000046', APP + [
   P('Count', 0x76, get=L),
   P('Item', 0xAA, get='Shape*', params=[('Index', V)]),
   P('_Default', 0x0, get='Shape*', params=[('Index', V)]),
 ]),
 ('Adjustments', '0002443E-0000-0000-C000-000000000046', APP + [
   P('Count', 0x76, get=L),
   P('Item', 0xAA, get='double', params=[('Index', L)]),
 ]),
 ('ColorFormat', '0002441D-0000-0000-C000-000000000046', APP + [
   P('RGB', 0x41F, get=L),
 ]),
 ('LineFormat', '0002441E-0000-0000-C000-000000000046', APP + [
   P('BeginArrowheadLength', 0x64A, get='Office::MsoArrowheadLength'),
   P('BeginArrowheadStyle', 0x64B, get='Office::MsoArrowheadStyle'),
   P('BeginArrowheadWidth', 0x64C, get='Office::MsoArrowheadWidth'),
   P('DashStyle', 0x64D, get='Office::MsoLineDashStyle'),
   P('EndArrowheadLength', 0x64E, get='Office::MsoArrowheadLength'),
   P('EndArrowheadStyle', 0x64F, get='Office::MsoArrowheadStyle'),
   P('EndArrowheadWidth', 0x650, get='Office::MsoArrowheadWidth'),
   P('ForeColor', 0x67E, get='ColorFormat*'),
   P('Transparency', 0x652, get='double'),
   P('Visible', 0x22E, get='Office::MsoTriState'),
   P('Weight', 0x654, get='double'),
 ]),
 ('FillFormat', '0002441F-0000-0000-C000-000000000046', APP + [
   P('ForeColor', 0x67E, get='ColorFormat*'),
   P('Transparency', 0x652, get='double'),
   P('Visible', 0x22E, get='Office::MsoTriState'),
 ]),
 ('TextFrame', '0002442B-0000-0000-C000-000000000046', APP + [
   M('Characters', 0x25B, ret='Excel::Characters*', params=[OPT('Start'), OPT('Length')]),
   P('HorizontalAlignment', 0x88, get='XlHAlign'),
   P('Orientation', 0x86, get='Office::MsoTextOrientation'),
   P('VerticalAlignment', 0x89, get='XlVAlign'),
 ]),
 ('ConnectorFormat', '00024436-0000-0000-C000-000000000046', APP + [
   P('Type', 0x6C, get='Office::MsoConnectorType'),
 ]),
 ('ControlFormat', '00024440-0000-0000-C000-000000000046', APP + [
   P('ListFillRange', 0x34F, get=B),
   P('ListIndex', 0x352, get=L),
   P('Max', 0x34A, get=L),
   P('Min', 0x34B, get=L),
   P('Value', 0x6, get=L),
 ]),
 ('Windows', '00020892-0000-0000-C000-000000000046', APP + [
   P('Count', 0x76, get=L),
   P('Item', 0xAA, get='Window*', params=[('Index', V)]),
   P('_Default', 0x0, get='Window*', params=[('Index', V)]),
 ]),
]

OAPP=[P('Application', 0x60020000, get=DISP), P('Parent', 0x60020001, get=DISP)]
OFFICE = [
 ('IRibbonControl', '000C0395-0000-0000-C000-000000000046', [
   P('Id', 1, get=B), P('Context', 2, get=DISP), P('Tag', 3, get=B)]),
 ('DocumentProperty', '2DF8D04E-5BFA-101B-BDE5-00AA0044DE52', [
   P('Parent', 1, get=DISP), P('Value', 0, get=V, params=[LCID]), P('Name', 3, get=B, params=[LCID]),
   P('Type', 6, get='MsoDocProperties', params=[LCID])]),
 ('DocumentProperties', '2DF8D04D-5BFA-101B-BDE5-00AA0044DE52', [
   P('Parent', 1, get=DISP), P('Item', 0, get='DocumentProperty*', params=[('Index', V), LCID]),
   P('Count', 4, get=L)]),
 ('COMAddIn', '000C033A-0000-0000-C000-000000000046', OAPP + [
   P('Description', 0, get=B, put=B), P('ProgId', 3, get=B), P('Guid', 4, get=B),
   P('Connect', 6, get=VB, put=VB), P('Object', 7, get=DISP, put=DISP)]),
 ('COMAddIns', '000C0339-0000-0000-C000-000000000046', OAPP + [
   M('Item', 0, ret='COMAddIn*', params=[('Index', 'VARIANT*')]), P('Count', 1, get=L), M('Update', 2)]),
 ('CommandBarControl', '000C0308-0000-0000-C000-000000000046', OAPP + [
   P('BeginGroup', 0x60030001, get=VB, put=VB), P('BuiltIn', 0x60030002, get=VB),
   P('Caption', 0x60030003, get=B, put=B), M('Delete', 0x60030004, params=[OPT('Temporary')]),
   P('Enabled', 0x60030005, get=VB, put=VB), M('Execute', 0x60030006), P('Id', 0x60030007, get=L),
   P('Index', 0x60030008, get=L), P('OnAction', 0x60030009, get=B, put=B), P('Tag', 0x6003000A, get=B, put=B),
   P('TooltipText', 0x6003000B, get=B, put=B), P('Type', 0x6003000C, get='MsoControlType'),
   P('Visible', 0x6003000D, get=VB, put=VB)]),
 ('_CommandBarButton', '000C030E-0000-0000-C000-000000000046', 'CommandBarControl', [
   P('FaceId', 0x60040001, get=L, put=L), P('Style', 0x60040002, get='MsoButtonStyle', put='MsoButtonStyle')]),
 ('CommandBarControls', '000C0306-0000-0000-C000-000000000046', OAPP + [
   M('Add', 0x60030001, ret='CommandBarControl*', params=[OPT('Type'), OPT('Id'), OPT('Parameter'), OPT('Before'), OPT('Temporary')]),
   P('Count', 0x60030002, get=L), P('Item', 0, get='CommandBarControl*', params=[('Index', V)])]),
 ('CommandBar', '000C0304-0000-0000-C000-000000000046', OAPP + [
   P('BuiltIn', 0x60030001, get=VB), P('Controls', 0x60030002, get='CommandBarControls*'),
   M('Delete', 0x60030003), P('Enabled', 0x60030004, get=VB, put=VB), P('Index', 0x60030005, get=L),
   P('Name', 0x60030006, get=B, put=B), P('Position', 0x60030007, get='MsoBarPosition'),
   P('Type', 0x60030008, get='MsoBarType'), P('Visible', 0x60030009, get=VB, put=VB)]),
 ('_CommandBars', '000C0302-0000-0000-C000-000000000046', OAPP + [
   M('Add', 0x60030001, ret='CommandBar*', params=[OPT('Name'), OPT('Position'), OPT('MenuBar'), OPT('Temporary')]),
   P('Count', 0x60030002, get=L), P('Item', 0, get='CommandBar*', params=[('Index', V)])]),
 ('IRibbonExtensibility', '000C0396-0000-0000-C000-000000000046', [
   M('GetCustomUI', 1, ret=B, params=[('RibbonID', B)], raw='plain')]),
]

def A(name, dispid, target, params):
    return dict(kind='alias', name=name, id=dispid, target=target, params=list(params))

# Older dispatch numbers of the same methods, kept by Excel for late-bound callers.
for iface, members in [(e[0], e[2]) for e in EXCEL]:
    if iface == 'Workbooks':
        members.append(A('_Open', 0x2AA, 'Open', [('Filename', B), OPT('UpdateLinks'), OPT('ReadOnly'), OPT('Format'),
            OPT('Password'), OPT('WriteResPassword'), OPT('IgnoreReadOnlyRecommended'), OPT('Origin'), OPT('Delimiter'),
            OPT('Editable'), OPT('Notify'), OPT('Converter'), OPT('AddToMru'), LCID]))
    if iface == '_Workbook':
        members.append(A('_SaveAs', 0x11C, 'SaveAs', [OPT('Filename'), OPT('FileFormat'), OPT('Password'),
            OPT('WriteResPassword'), OPT('ReadOnlyRecommended'), OPT('CreateBackup'), OPT('AccessMode'),
            OPT('ConflictResolution'), OPT('AddToMru'), OPT('TextCodepage'), OPT('TextVisualLayout'), LCID]))


# ---- The writer ----
SCALARS = {'long', 'double', 'VARIANT_BOOL'}
ENUMS = set()

def is_iface(t): return t.endswith('*') and t not in ('VARIANT*',)
def bare(t): return t[:-1]

def raw_in(t):
    if t == 'VARIANT': return 'VARIANT'
    if t == 'VARIANT*': return 'VARIANT*'
    if t == 'BSTR': return 'BSTR'
    if t in SCALARS: return t
    if is_iface(t): return t
    return 'enum ' + t

def raw_out(t):
    if t == 'VARIANT': return 'VARIANT*'
    if t == 'BSTR': return 'BSTR*'
    if t in SCALARS: return t + '*'
    if is_iface(t): return t + '*'
    return 'enum ' + t + '*'

def wrap_in(t):
    if t == 'VARIANT': return 'const _variant_t&'
    if t == 'BSTR': return '_bstr_t'
    if t in SCALARS or t == 'VARIANT*': return t
    if is_iface(t): return t
    return 'enum ' + t

def ptr_name(t):
    b = bare(t)
    if '::' in b:
        ns, n = b.rsplit('::', 1)
        return ns + '::' + n + 'Ptr'
    return b + 'Ptr'

def wrap_ret(t):
    if t is None: return 'HRESULT'
    if t == 'VARIANT': return '_variant_t'
    if t == 'BSTR': return '_bstr_t'
    if t in SCALARS: return t
    if is_iface(t): return ptr_name(t)
    return 'enum ' + t

def result_decl(t):
    # The raw method writes straight into the returned _variant_t (no copy of a VARIANT
    # it has just written, which would wait on its narrower stores).
    if t == 'VARIANT': return '_variant_t _result;'
    if t == 'BSTR': return 'BSTR _result = nullptr;'
    if t in SCALARS: return t + ' _result = 0;'
    if is_iface(t): return t + ' _result = nullptr;'
    return 'enum ' + t + ' _result{};'

def result_ret(t):
    if t == 'VARIANT': return '_result'
    if t == 'BSTR': return '_bstr_t(_result, false)'
    if is_iface(t): return ptr_name(t) + '(_result, false)'
    return '_result'

def arg_pass(name, t):
    if t == 'BSTR': return 'static_cast<BSTR>(' + name + ')'
    return name

def default_text(p):
    if len(p) < 3: return None
    d = p[2]
    if d == 'missing': return 'vtMissing'
    return d

def wrapper_params(params):
    # defaults only where every later parameter has one
    out = []
    has_default_after = True
    for p in reversed(params):
        name, t = p[0], p[1]
        d = default_text(p)
        if name == 'lcid': d = '0'
        if d is None or not has_default_after:
            has_default_after = False
            d = None
        out.append(wrap_in(t) + ' ' + name + (' = ' + d if d else ''))
    return ', '.join(reversed(out))

def wrapper_params_nodefault(params):
    return ', '.join(wrap_in(p[1]) + ' ' + p[0] for p in params)

def raw_params(params, tail=None):
    items = [raw_in(p[1]) + ' ' + p[0] for p in params]
    if tail: items.append(tail)
    return ', '.join(items)

def members_of(entry):
    if len(entry) == 4:
        return entry[3]
    return entry[2]

def gen_interface(ns, entry, out_decl, out_wrap):
    name, uuid = entry[0], entry[1]
    base = entry[2] if len(entry) == 4 else 'IDispatch'
    members = members_of(entry)
    decl = []
    wraps = []
    raws = []
    for m in members:
        ps = m['params']
        if m['kind'] == 'alias':
            continue
        if m['kind'] == 'prop':
            pn = m['name']
            if m['get']:
                t = m['get']
                raws.append('  STDMETHOD(get_%s)(%s) PURE;' % (pn, raw_params(ps, raw_out(t) + ' RHS')))
                decl.append('  %s Get%s(%s);' % (wrap_ret(t), pn, wrapper_params(ps)))
                wraps.append('inline %s %s::Get%s(%s) {\n  %s\n  HRESULT _hr = get_%s(%s);\n  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(%s));\n  return %s;\n}' % (
                    wrap_ret(t), name, pn, wrapper_params_nodefault(ps), result_decl(t), pn,
                    ', '.join([arg_pass(p[0], p[1]) for p in ps] + ['&_result']), name, result_ret(t)))
            if m['put']:
                t = m['put']
                pps = (m['putparams'] if m['putparams'] is not None else ps) + [('RHS', t)]
                raws.append('  STDMETHOD(put_%s)(%s) PURE;' % (pn, raw_params(pps)))
                decl.append('  void Put%s(%s);' % (pn, wrapper_params(pps)))
                wraps.append('inline void %s::Put%s(%s) {\n  HRESULT _hr = put_%s(%s);\n  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(%s));\n}' % (
                    name, pn, wrapper_params_nodefault(pps), pn, ', '.join(arg_pass(p[0], p[1]) for p in pps), name))
        else:
            mn = m['name']
            t = m['ret']
            if m['raw'] == 'plain':
                raws.append('  STDMETHOD(%s)(%s) PURE;' % (mn, raw_params(ps, raw_out(t) + ' RHS' if t else None)))
                continue
            raws.append('  STDMETHOD(raw_%s)(%s) PURE;' % (mn, raw_params(ps, raw_out(t) + ' RHS' if t else None)))
            decl.append('  %s %s(%s);' % (wrap_ret(t), mn, wrapper_params(ps)))
            args = [arg_pass(p[0], p[1]) for p in ps]
            if t:
                wraps.append('inline %s %s::%s(%s) {\n  %s\n  HRESULT _hr = raw_%s(%s);\n  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(%s));\n  return %s;\n}' % (
                    wrap_ret(t), name, mn, wrapper_params_nodefault(ps), result_decl(t), mn, ', '.join(args + ['&_result']), name, result_ret(t)))
            else:
                wraps.append('inline HRESULT %s::%s(%s) {\n  HRESULT _hr = raw_%s(%s);\n  if (FAILED(_hr)) _com_issue_errorex(_hr, this, __uuidof(%s));\n  return _hr;\n}' % (
                    name, mn, wrapper_params_nodefault(ps), mn, ', '.join(args), name))
    text = 'struct %s : %s {\n' % (name, base)
    if decl:
        text += '  // Wrappers: throw _com_error on failure.\n' + '\n'.join(decl) + '\n\n'
    text += '  // Raw methods.\n' + '\n'.join(raws) + '\n};\n'
    out_decl.append(text)
    out_wrap.extend(wraps)

def gen_header(ns, entries, guard_includes, preamble_enums, extra_decls, comment):
    decls, wraps = [], []
    for e in entries:
        gen_interface(ns, e, decls, wraps)
    lines = []
    lines.append(comment)
    lines.append('#pragma once')
    lines.extend(guard_includes)
    lines.append('')
    lines.append('namespace %s {' % ns)
    lines.append('')
    lines.append(preamble_enums)
    for e in entries:
        lines.append('struct %s;' % e[0])
    lines.extend(extra_decls.get('fwd', []))
    lines.append('')
    lines.append('}  // namespace %s' % ns)
    lines.append('')
    for e in entries:
        lines.append('DECLARE_UUIDOF(%s::%s, "%s");' % (ns, e[0], e[1]))
    lines.extend(extra_decls.get('uuid', []))
    lines.append('')
    lines.append('namespace %s {' % ns)
    lines.append('')
    for e in entries:
        lines.append('_COM_SMARTPTR_TYPEDEF(%s, __uuidof(%s));' % (e[0], e[0]))
    lines.append('')
    lines.extend(decls)
    lines.extend(extra_decls.get('body', []))
    lines.append('// ---- Wrapper implementations ----')
    lines.append('')
    lines.append('\n\n'.join(wraps))
    lines.append('')
    lines.append('}  // namespace %s' % ns)
    return '\n'.join(lines) + '\n'

def gen_tables(ns, entries, by_name):
    out = []
    for e in entries:
        name = e[0]
        members = []
        if len(e) == 4:
            members += members_of(by_name[e[2]])
        members += members_of(e)
        rows = []
        params_defs = []
        for m in members:
            ps = m['params']
            def params_array(tag, plist):
                if not plist: return 'nullptr, 0'
                arr = 'k%s_%s_%s' % (name, m['name'], tag)
                items = []
                for p in plist:
                    pname, t = p[0], p[1]
                    if pname == 'lcid':
                        items.append('{u"lcid", kLocaleParam, 0}')
                        continue
                    d = default_text(p)
                    if len(p) > 2 and p[2] == 'hidden':
                        items.append('{u"%s", kHiddenParam, 0}' % pname)
                        continue
                    if d == 'vtMissing' or d is None:
                        items.append('{u"%s", %s, 0}' % (pname, 'kOptionalParam' if d == 'vtMissing' else '0'))
                    else:
                        items.append('{u"%s", kDefaultParam, %s::%s}' % (pname, ns, d))
                params_defs.append('const ParamInfo %s[] = {%s};' % (arr, ', '.join(items)))
                return '%s, %d' % (arr, len(plist))
            if m['kind'] == 'prop':
                if m['get']:
                    rows.append('    {0x%X, u"%s", DISPATCH_PROPERTYGET, &Thunk<&%s::%s::get_%s>, %s},' % (
                        m['id'], m['name'], ns, name, m['name'], params_array('get', ps)))
                if m['put']:
                    pps = (m['putparams'] if m['putparams'] is not None else ps)
                    rows.append('    {0x%X, u"%s", DISPATCH_PROPERTYPUT, &Thunk<&%s::%s::put_%s>, %s},' % (
                        m['id'], m['name'], ns, name, m['name'], params_array('put', pps)))
            elif m['kind'] == 'alias':
                # The target's parameters; those the older form lacks are hidden from callers.
                target = next(t for t in members if t['name'] == m['target'] and t['kind'] == 'method')
                own = set(p[0] for p in ps)
                full = [p if p[0] in own else (p[0], p[1], 'hidden') for p in target['params']]
                rows.append('    {0x%X, u"%s", DISPATCH_METHOD, &Thunk<&%s::%s::raw_%s>, %s},' % (
                    m['id'], m['name'], ns, name, m['target'], params_array('call', full)))
            else:
                raw = m['name'] if m['raw'] == 'plain' else 'raw_' + m['name']
                rows.append('    {0x%X, u"%s", DISPATCH_METHOD, &Thunk<&%s::%s::%s>, %s},' % (
                    m['id'], m['name'], ns, name, raw, params_array('call', ps)))
        out.append('// %s\n%s\n\ntemplate <>\nconst DispatchTable& DispatchTableOf<%s::%s>() {\n  static const DispatchTable table{{\n%s\n  }};\n  return table;\n}\n' % (
            name, '\n'.join(params_defs), ns, name, '\n'.join(rows)))
    return out

EXCEL_ENUMS = '''// ---- Constants ----
// Fixed to 32 bits as the type library's compiler makes every enumeration, so that the
// edge indexes of a format condition (xlTop -4160 ...) pass through it intact.
enum XlBordersIndex : int {
  xlDiagonalDown = 5, xlDiagonalUp = 6, xlEdgeLeft = 7, xlEdgeTop = 8, xlEdgeBottom = 9, xlEdgeRight = 10,
  xlInsideVertical = 11, xlInsideHorizontal = 12
};
enum XlReferenceStyle { xlA1 = 1, xlR1C1 = -4150 };
enum XlSearchOrder { xlByRows = 1, xlByColumns = 2 };
enum XlSearchDirection { xlNext = 1, xlPrevious = 2 };
enum XlFindLookIn { xlFormulas = -4123, xlComments = -4144, xlValues = -4163 };
enum XlLookAt { xlWhole = 1, xlPart = 2 };
enum XlSheetVisibility { xlSheetVisible = -1, xlSheetHidden = 0, xlSheetVeryHidden = 2 };
enum XlLineStyle {
  xlContinuous = 1, xlDash = -4115, xlDashDot = 4, xlDashDotDot = 5, xlDot = -4118, xlDouble = -4119,
  xlLineStyleNone = -4142, xlSlantDashDot = 13
};
enum XlBorderWeight { xlHairline = 1, xlThin = 2, xlMedium = -4138, xlThick = 4 };
enum XlHAlign {
  xlHAlignCenter = -4108, xlHAlignCenterAcrossSelection = 7, xlHAlignDistributed = -4117, xlHAlignFill = 5,
  xlHAlignGeneral = 1, xlHAlignJustify = -4130, xlHAlignLeft = -4131, xlHAlignRight = -4152
};
enum XlVAlign {
  xlVAlignBottom = -4107, xlVAlignCenter = -4108, xlVAlignDistributed = -4117, xlVAlignJustify = -4130,
  xlVAlignTop = -4160
};
// Other orientations are degrees from -90 to 90.
enum XlOrientation { xlDownward = -4170, xlHorizontal = -4128, xlUpward = -4171, xlVertical = -4166 };
enum XlUnderlineStyle {
  xlUnderlineStyleDouble = -4119, xlUnderlineStyleDoubleAccounting = 5, xlUnderlineStyleNone = -4142,
  xlUnderlineStyleSingle = 2, xlUnderlineStyleSingleAccounting = 4
};
enum XlPattern {
  xlPatternAutomatic = -4105, xlPatternChecker = 9, xlPatternCrissCross = 16, xlPatternDown = -4121,
  xlPatternGray16 = 17, xlPatternGray25 = -4124, xlPatternGray50 = -4125, xlPatternGray75 = -4126,
  xlPatternGray8 = 18, xlPatternGrid = 15, xlPatternHorizontal = -4128, xlPatternLightDown = 13,
  xlPatternLightHorizontal = 11, xlPatternLightUp = 14, xlPatternLightVertical = 12, xlPatternNone = -4142,
  xlPatternSemiGray75 = 10, xlPatternSolid = 1, xlPatternUp = -4162, xlPatternVertical = -4166,
  xlPatternLinearGradient = 4000, xlPatternRectangularGradient = 4001
};
enum XlColorIndex { xlColorIndexAutomatic = -4105, xlColorIndexNone = -4142 };
enum Constants {
  xlAutomatic = -4105, xlBottom = -4107, xlCenter = -4108, xlDistributed = -4117, xlGeneral = 1,
  xlJustify = -4130, xlLeft = -4131, xlNone = -4142, xlRight = -4152, xlSolid = 1, xlTop = -4160
};
enum XlRangeValueDataType { xlRangeValueDefault = 10, xlRangeValueXMLSpreadsheet = 11, xlRangeValueMSPersistXML = 12 };
enum XlWBATemplate { xlWBATChart = -4109, xlWBATExcel4IntlMacroSheet = 4, xlWBATExcel4MacroSheet = 3, xlWBATWorksheet = -4167 };
enum XlFileFormat {
  xlCSV = 6, xlOpenXMLWorkbook = 51, xlOpenXMLWorkbookMacroEnabled = 52, xlExcel8 = 56, xlWorkbookNormal = -4143,
  xlWorkbookDefault = 51
};
enum XlSaveAsAccessMode { xlNoChange = 1, xlShared = 2, xlExclusive = 3 };
enum XlFormControl {
  xlButtonControl = 0, xlCheckBox = 1, xlDropDown = 2, xlEditBox = 3, xlGroupBox = 4, xlLabel = 5, xlListBox = 6,
  xlOptionButton = 7, xlScrollBar = 8, xlSpinner = 9
};
enum XlPictureAppearance { xlPrinter = 2, xlScreen = 1 };
enum XlCopyPictureFormat { xlBitmap = 2, xlPicture = -4147 };
enum XlCheckboxState { xlOn = 1, xlOff = -4146, xlMixed = 2 };
enum XlCVError {
  xlErrDiv0 = 2007, xlErrNA = 2042, xlErrName = 2029, xlErrNull = 2000, xlErrNum = 2036, xlErrRef = 2023,
  xlErrValue = 2015, xlErrGettingData = 2043
};
'''

OFFICE_ENUMS = '''// ---- Constants ----
enum MsoControlType {
  msoControlCustom = 0, msoControlButton = 1, msoControlEdit = 2, msoControlDropdown = 3, msoControlComboBox = 4,
  msoControlPopup = 10
};
enum MsoButtonStyle { msoButtonAutomatic = 0, msoButtonIcon = 1, msoButtonCaption = 2, msoButtonIconAndCaption = 3 };
enum MsoBarPosition {
  msoBarLeft = 0, msoBarTop = 1, msoBarRight = 2, msoBarBottom = 3, msoBarFloating = 4, msoBarPopup = 5,
  msoBarMenuBar = 6
};
enum MsoBarType { msoBarTypeNormal = 0, msoBarTypeMenuBar = 1, msoBarTypePopup = 2 };
enum MsoDocProperties {
  msoPropertyTypeNumber = 1, msoPropertyTypeBoolean = 2, msoPropertyTypeDate = 3, msoPropertyTypeString = 4,
  msoPropertyTypeFloat = 5
};
enum MsoTriState { msoTrue = -1, msoFalse = 0, msoCTrue = 1, msoTriStateToggle = -3, msoTriStateMixed = -2 };
enum MsoShapeType {
  msoShapeTypeMixed = -2, msoAutoShape = 1, msoCallout = 2, msoChart = 3, msoComment = 4, msoFreeform = 5,
  msoGroup = 6, msoEmbeddedOLEObject = 7, msoFormControl = 8, msoLine = 9, msoLinkedOLEObject = 10,
  msoLinkedPicture = 11, msoOLEControlObject = 12, msoPicture = 13, msoPlaceholder = 14, msoTextEffect = 15,
  msoMedia = 16, msoTextBox = 17
};
// The autoshape types are numbers; these are the ones with a name of their own here.
enum MsoAutoShapeType {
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
enum MsoArrowheadLength { msoArrowheadShort = 1, msoArrowheadLengthMedium = 2, msoArrowheadLong = 3 };
enum MsoArrowheadWidth { msoArrowheadNarrow = 1, msoArrowheadWidthMedium = 2, msoArrowheadWide = 3 };
enum MsoConnectorType { msoConnectorTypeMixed = -2, msoConnectorStraight = 1, msoConnectorElbow = 2, msoConnectorCurve = 3 };
enum MsoTextOrientation {
  msoTextOrientationHorizontal = 1, msoTextOrientationUpward = 2, msoTextOrientationDownward = 3,
  msoTextOrientationVerticalFarEast = 4, msoTextOrientationVertical = 5, msoTextOrientationHorizontalRotatedFarEast = 6
};

// Event interfaces (dispatch only): a sink gets Click (DISPID 1: the button, then
// VARIANT_BOOL* CancelDefault) and OnUpdate (DISPID 1, no arguments).
struct _CommandBarButtonEvents;
struct _CommandBarsEvents;
constexpr DISPID DISPID_CommandBarButtonClick = 1;
constexpr DISPID DISPID_CommandBarsOnUpdate = 1;
'''

EXCEL_COMMENT = '''// Excel's object model as type-library interfaces, in the form the compiler's import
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
// Written by platform/excel/typelib/typelib.py from its member lists.'''

OFFICE_COMMENT = '''// Office's shared objects as type-library interfaces (see excel.h for the form):
// ribbon control and extensibility, document properties, COM add-ins and command
// bars, in namespace Office. The DISPIDs of the command-bar and COM add-in members
// are the platform's own; late-bound callers find them by name.
//
// Written by platform/excel/typelib/typelib.py from its member lists.'''

EXTRA_OFFICE = {
  'fwd': [],
  'uuid': ['DECLARE_UUIDOF(Office::_CommandBarButtonEvents, "000C0351-0000-0000-C000-000000000046");',
           'DECLARE_UUIDOF(Office::_CommandBarsEvents, "000C0352-0000-0000-C000-000000000046");'],
  'body': ['struct _CommandBarButtonEvents : IDispatch {};\nstruct _CommandBarsEvents : IDispatch {};\n',
           '// The coclasses by the names the events and Office\'s documentation use.\nusing CommandBarButton = _CommandBarButton;\nusing CommandBars = _CommandBars;\n'],
}

def generate():
    """The generated files, by their paths below the stand-in's folder."""
    office = gen_header('Office', OFFICE, ['#include <comdef.h>'], OFFICE_ENUMS, EXTRA_OFFICE, OFFICE_COMMENT)
    excel = gen_header('Excel', EXCEL, ['#include <comdef.h>', '#include <mso.h>'], EXCEL_ENUMS, {}, EXCEL_COMMENT)
    by_name = {e[0]: e for e in EXCEL + OFFICE}
    tables = gen_tables('Excel', EXCEL, by_name) + gen_tables('Office', OFFICE, by_name)
    cpp = ('// The dispatch tables of the Excel and Office interfaces: each member\'s DISPID, name,\n'
           '// kind and parameters, bound to the interface\'s raw method. Written by\n'
           '// platform/excel/typelib/typelib.py from its member lists.\n'
           '#include "DispatchBinder.h"\n\nnamespace gm::xl {\nnamespace {\n\n'
           'constexpr uint8_t kOptionalParam = ParamInfo::kOptional;\n'
           'constexpr uint8_t kDefaultParam = ParamInfo::kDefault;\n'
           'constexpr uint8_t kLocaleParam = ParamInfo::kLocale;\n'
           'constexpr uint8_t kHiddenParam = ParamInfo::kHidden;\n\n}  // namespace\n\n' + '\n'.join(tables) + '\n}  // namespace gm::xl\n')
    return {'include/mso.h': office, 'include/excel.h': excel, 'src/DispatchTables.cpp': cpp}

def main(root):
    for path, text in generate().items():
        open(os.path.join(root, path), 'w').write(text)

def check(root):
    """Exit status 1, naming each file, when a committed file differs from what the lists give."""
    stale = [path for path, text in generate().items()
             if not os.path.exists(os.path.join(root, path)) or open(os.path.join(root, path)).read() != text]
    for path in stale:
        print(f'{path} is not what typelib.py writes from its lists: run platform/excel/typelib/typelib.py')
    return 1 if stale else 0

if __name__ == '__main__':
    args = sys.argv[1:]
    checking = '--check' in args
    args = [a for a in args if a != '--check']
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    sys.exit(check(root) if checking else main(root))
