# Compiler settings shared by every target.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

include(${CMAKE_CURRENT_LIST_DIR}/CompilerCache.cmake)

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

# mold links the many large test programs of the sanitizer builds in a fraction of the default linker's time
# (scripts/install-deps installs it); without it the default linker does.
find_program(ROVEZE_MOLD mold)
if(ROVEZE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Float results must be reproducible: no contraction into FMA, never fast-math.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math
  -Werror=return-type -Werror=delete-non-virtual-dtor -Werror=format-security
  -Werror=init-self -Werror=sequence-point)

# The sanitizer builds keep line tables only (-g1): their reports' stack traces, inlined frames included, are
# the same as with full debug information, at half the disk and less compile time.
# "Test": optimised a little, with AddressSanitizer and UndefinedBehaviorSanitizer; every warning is an error.
set(ROVEZE_SANITIZERS "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS_TEST "-O1 -g1 -Werror ${ROVEZE_SANITIZERS}")
set(CMAKE_CXX_FLAGS_TEST "-O1 -g1 -Werror ${ROVEZE_SANITIZERS}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_TEST "${ROVEZE_SANITIZERS}")
endforeach()

# "Tsan": the same optimisation with ThreadSanitizer, for the tests that run workers beside the main thread
# (the ctest label "concurrency"); every warning is an error.
set(ROVEZE_THREAD_SANITIZER "-fsanitize=thread -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS_TSAN "-O1 -g1 -Werror ${ROVEZE_THREAD_SANITIZER}")
set(CMAKE_CXX_FLAGS_TSAN "-O1 -g1 -Werror ${ROVEZE_THREAD_SANITIZER}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_TSAN "${ROVEZE_THREAD_SANITIZER}")
endforeach()

# The program folder holds the executable, its libraries and its plug-ins.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH "$ORIGIN")
set(CMAKE_INSTALL_RPATH "$ORIGIN")
