gridmere_fuzz_target(records SOURCES targets/records.cpp ${GRIDMERE_MODULE_ENTRY_SOURCE}
  LIBS gm_plugin_app gm_plugin_table gm_plugin_support gm_plugin_res)
