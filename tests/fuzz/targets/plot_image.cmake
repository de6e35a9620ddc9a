gridmere_fuzz_target(plot_image SOURCES targets/plot_image.cpp ${PROJECT_SOURCE_DIR}/tests/platform/cad/ImageFiles.cpp
  LIBS gm_cad PkgConfig::CAIRO JPEG::JPEG INCLUDES ${PROJECT_SOURCE_DIR}/platform/cad/src ${PROJECT_SOURCE_DIR}/tests/platform/cad)
