gridmere_fuzz_target(cell_address SOURCES targets/cell_address.cpp LIBS gm_plugin_support gm_excel
  INCLUDES ${PROJECT_SOURCE_DIR}/plugin/support)
