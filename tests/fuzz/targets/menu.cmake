gridmere_fuzz_target(menu SOURCES targets/menu.cpp LIBS gm_cad INCLUDES ${PROJECT_SOURCE_DIR}/platform/cad/src)
