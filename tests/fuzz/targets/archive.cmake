gridmere_fuzz_target(archive SOURCES targets/archive.cpp LIBS gm_plugin_table gm_plugin_support gm_mfc)
