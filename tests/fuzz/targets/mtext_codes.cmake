gridmere_fuzz_target(mtext_codes SOURCES targets/mtext_codes.cpp LIBS gm_cad gm_win32 INCLUDES ${PROJECT_SOURCE_DIR}/platform/cad/src)
