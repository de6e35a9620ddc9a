gridmere_fuzz_target(com_readers SOURCES targets/com_readers.cpp LIBS gm_com)
