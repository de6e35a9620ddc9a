gridmere_fuzz_target(registry SOURCES targets/registry.cpp LIBS gm_win32
  INCLUDES ${PROJECT_SOURCE_DIR}/platform/win32/src)
