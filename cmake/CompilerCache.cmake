# ccache for every compile, precompiled headers included (its manual's sloppiness for them). Depend mode keys
# each result by the files the compiler's depfile lists: without it, a miss falls back to hashing the
# preprocessed text, which does not show a changed macro, and a precompiled header of an older tree can be
# served. Ninja always asks for the depfile (-MD) that depend mode needs.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_DEPEND=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
