gridmere_fuzz_target(options_file SOURCES targets/options_file.cpp LIBS gm_addin gm_addin_res)
