gridmere_fuzz_target(records SOURCES targets/records.cpp
  LIBS gm_plugin_entry gm_plugin_app gm_plugin_table gm_plugin_support gm_plugin_res)
