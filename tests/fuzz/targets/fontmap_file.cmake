gridmere_fuzz_target(fontmap_file SOURCES targets/fontmap_file.cpp ${PROJECT_SOURCE_DIR}/plugin/app/FontMapFile.cpp
  LIBS gm_plugin_table gm_plugin_support gm_mfc INCLUDES ${PROJECT_SOURCE_DIR}/plugin/app)
