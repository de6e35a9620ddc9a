gridmere_fuzz_target(linetype SOURCES targets/linetype.cpp LIBS gm_cad INCLUDES ${PROJECT_SOURCE_DIR}/platform/cad/src)
