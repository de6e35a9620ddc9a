gridmere_fuzz_target(image_size SOURCES targets/image_size.cpp ${PROJECT_SOURCE_DIR}/tests/platform/cad/ImageFiles.cpp
  LIBS gm_cad JPEG::JPEG INCLUDES ${PROJECT_SOURCE_DIR}/platform/cad/src ${PROJECT_SOURCE_DIR}/tests/platform/cad)
