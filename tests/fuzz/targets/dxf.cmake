gridmere_fuzz_target(dxf SOURCES targets/dxf.cpp LIBS gm_cad INCLUDES ${PROJECT_SOURCE_DIR}/platform/cad/src)
