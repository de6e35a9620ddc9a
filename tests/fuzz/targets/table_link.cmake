gridmere_fuzz_target(table_link SOURCES targets/table_link.cpp LIBS gm_plugin_table gm_plugin_support gm_cad
  INCLUDES ${PROJECT_SOURCE_DIR}/platform/cad/src)
