gridmere_fuzz_target(metafile SOURCES targets/metafile.cpp ${PROJECT_SOURCE_DIR}/tests/platform/cad/MetafileFiles.cpp
  LIBS gm_cad INCLUDES ${PROJECT_SOURCE_DIR}/platform/cad/src ${PROJECT_SOURCE_DIR}/tests/platform/cad)
