# Precompiled headers: the standard, engine and test headers most translation units read. -DROVEZE_PCH=OFF
# builds without them, which shows a file that leans on them for an include of its own.
option(ROVEZE_PCH "Precompile the most-read headers" ON)

# The engine's base: maths, geometry and the field and delegate system under nearly every engine file.
set(ROVEZE_PCH_ENGINE
  <algorithm> <cmath> <cstdint> <cstring> <functional> <memory> <string> <vector>
  engine/math/matrix4.h engine/geometry/orientedBox3.h engine/geometry/sphere3.h engine/system/field.h)
# The framework's and the program's: the scene graph, the meshes, the GUI and the application.
set(ROVEZE_PCH_FRAME ${ROVEZE_PCH_ENGINE}
  engine/renderer/node.h engine/mesh/editMesh.h engine/meshnode/editMeshNode.h engine/gui/widget.h
  engine/gui/application.h common/frame/applicationInterface.h)

# roveze_precompile(target SET) gives the target the headers of ROVEZE_PCH_<SET>, and GoogleTest's with TESTS;
# CARRIER makes them for a target of one file that other targets reuse.
function(roveze_precompile target set)
  if(NOT ROVEZE_PCH)
    return()
  endif()
  set(headers "")
  foreach(header IN LISTS ROVEZE_PCH_${set})
    if(header MATCHES "^<")
      list(APPEND headers ${header})
    else()
      list(APPEND headers ${CMAKE_SOURCE_DIR}/${header})
    endif()
  endforeach()
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  # Generated resource tables and the outside-kit translation units read none of them; a target of a few
  # files would spend more on the header than it saves.
  get_target_property(sources ${target} SOURCES)
  set(skipped "")
  set(count 0)
  foreach(src IN LISTS sources)
    if(src MATCHES "/generated/|/kits/(carve|poisson|geodesic|triangulation)/")
      list(APPEND skipped ${src})
    else()
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count LESS 4 AND NOT "CARRIER" IN_LIST ARGN)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  if(skipped)
    set_source_files_properties(${skipped} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# The test programs share one precompiled header, made once per configuration by a program of theirs with their
# flags; a program whose own outside kits add definitions makes its own.
function(roveze_precompile_tests)
  if(NOT ROVEZE_PCH)
    return()
  endif()
  set(carrier ${CMAKE_BINARY_DIR}/precompiled/testPrecompiled.cpp)
  if(NOT EXISTS ${carrier})
    file(WRITE ${carrier} "// carries the test programs' precompiled header\n")
  endif()
  add_executable(testPrecompiled EXCLUDE_FROM_ALL ${carrier})
  target_link_libraries(testPrecompiled PRIVATE testSupport GTest::gtest_main)
  roveze_precompile(testPrecompiled FRAME TESTS CARRIER)
  foreach(name IN LISTS ARGN)
    get_target_property(own ${name} PRECOMPILE_HEADERS)
    if(NOT own)
      target_precompile_headers(${name} REUSE_FROM testPrecompiled)
      get_target_property(sources ${name} SOURCES)
      list(FILTER sources INCLUDE REGEX "/generated/")
      if(sources)
        set_source_files_properties(${sources} TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()
