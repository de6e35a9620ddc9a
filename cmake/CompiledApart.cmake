# Files compiled on their own rather than merged into one unit with the other files of
# their target: each defines a name of its own (a helper, a constant, a macro) that
# another file of the same target defines too.
set(gridmere_compiled_apart
  gm_addin addin/CObjectPage.cpp
  gm_addin addin/CScalePage.cpp
  gm_addin addin/CXGMAddinImport.cpp
  gm_cad platform/cad/src/DxfArrange.cpp
  gm_cad platform/cad/src/EditorInput.cpp
  gm_com platform/com/src/RunningObjectTable.cpp
  gm_com platform/com/src/TypeLib.cpp
  gm_excel platform/excel/src/FormulaTranslator.cpp
  gm_excel platform/excel/src/NumberFormat.cpp
  gm_excel platform/excel/src/WorkbookSaver.cpp
  gm_plugin_app plugin/app/CFontMapDlg.cpp
  gm_plugin_app plugin/app/CFontMapOptionDlg.cpp
  gm_plugin_app plugin/app/CLiveUpdateDlg.cpp
  gm_plugin_support plugin/support/ArxUtilsDictionary.cpp
  gm_plugin_support plugin/support/UtiFuncDatabase.cpp
  gm_plugin_table plugin/table/AutoShapeLine.cpp
  gm_plugin_table plugin/table/AutoShapeOval.cpp
  gm_plugin_table plugin/table/AutoShapePicture.cpp
  gm_plugin_table plugin/table/AutoShapePolygon.cpp
  gm_plugin_table plugin/table/GMUtiAcadColors.cpp
  gm_plugin_table plugin/table/GMUtiAcadFills.cpp
  gm_plugin_table plugin/table/GridmereSetup.cpp
  gm_win32 platform/win32/src/Files.cpp
  gm_win32 platform/win32/src/MetafileReader.cpp
  rccompile_core platform/tools/rccompile/Encoder.cpp
  test_addin tests/addin/AddinObjectTest.cpp
  test_addin tests/addin/ModuleTest.cpp
  test_addin tests/addin/ProjectWiseTest.cpp
  test_cad tests/platform/cad/PlotTest.cpp
  test_cad tests/platform/cad/UnreferencedBlocksTest.cpp
  test_com tests/platform/com/TypeLibTest.cpp
  test_e2e tests/e2e/OptionsSheetImportTest.cpp
  test_excel tests/platform/excel/NumberFormatTest.cpp
  test_excel tests/platform/excel/WorkbookReadTest.cpp
  test_excel tests/platform/excel/WorkbookSaveTest.cpp
  test_excel_utils tests/plugin/support/excelutils/ExcelUtilsWorksheetTest.cpp
  test_mfc tests/platform/mfc/DateTimeTest.cpp
  test_mfc tests/platform/mfc/FormatTest.cpp
  test_plugin_dialogs tests/plugin/app/dialogs/EditableListTest.cpp
  test_plugin_dialogs tests/plugin/app/dialogs/FontMapDialogTest.cpp
  test_plugin_dialogs tests/plugin/app/dialogs/LiveUpdateDialogTest.cpp
  test_plugin_dialogs tests/plugin/app/dialogs/MultiImportListTest.cpp
  test_plugin_dialogs tests/plugin/app/dialogs/OptionsDialogTest.cpp
  test_plugin_support tests/plugin/support/UtiFuncXDataTest.cpp)
while(gridmere_compiled_apart)
  list(POP_FRONT gridmere_compiled_apart target file)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endwhile()
