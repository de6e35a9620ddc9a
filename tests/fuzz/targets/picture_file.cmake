gridmere_fuzz_target(picture_file SOURCES targets/picture_file.cpp LIBS gm_addin gm_addin_res)
