gridmere_fuzz_target(metafile_play SOURCES targets/metafile_play.cpp LIBS gm_win32)
