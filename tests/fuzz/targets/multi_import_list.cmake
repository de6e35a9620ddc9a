gridmere_fuzz_target(multi_import_list SOURCES targets/multi_import_list.cpp
  ${PROJECT_SOURCE_DIR}/plugin/app/MultiImportList.cpp
  LIBS gm_plugin_support gm_mfc INCLUDES ${PROJECT_SOURCE_DIR}/plugin/app)
