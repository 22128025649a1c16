# Targets are made from the source folders: a new .cpp file needs no CMake edit.
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)

function(roveze_sources out)
  set(found "")
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND found ${srcs})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A target needs one source file even before its folder has any.
function(roveze_ensure_source name var)
  if(NOT ${var})
    set(empty ${CMAKE_BINARY_DIR}/generated/${name}_empty.cpp)
    if(NOT EXISTS ${empty})
      file(WRITE ${empty} "// ${name} has no sources yet\n")
    endif()
    set(${var} ${empty} PARENT_SCOPE)
  endif()
endfunction()

function(roveze_shared_library name)
  roveze_sources(srcs ${ARGN})
  # Plug-ins are separate modules, not part of any library.
  list(FILTER srcs EXCLUDE REGEX "/plugins/")
  roveze_ensure_source(${name} srcs)
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  # Each library links alone: a symbol left for a library above it fails the link.
  target_link_options(${name} PRIVATE "LINKER:--no-undefined")
endfunction()

function(roveze_program name dir main)
  roveze_sources(srcs ${dir})
  list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${main})
  roveze_ensure_source(${name}_code srcs)
  add_library(${name}_code STATIC ${srcs})
  target_include_directories(${name}_code PUBLIC ${CMAKE_SOURCE_DIR})
  add_executable(${name} ${CMAKE_SOURCE_DIR}/${main})
  target_link_libraries(${name} PRIVATE ${name}_code)
  roveze_embed_resources(${name} ${CMAKE_SOURCE_DIR}/resources/embedded)
endfunction()

# The font list and the faces it names go into the program folder's fonts folder.
set(ROVEZE_FONT_FACES /usr/share/fonts/truetype/dejavu)
function(roveze_program_fonts)
  set(list ${CMAKE_SOURCE_DIR}/resources/fonts/fonts.xml)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(COPY ${list} DESTINATION ${CMAKE_BINARY_DIR}/bin/fonts)
  foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(EXISTS ${ROVEZE_FONT_FACES}/${face})
      file(COPY ${ROVEZE_FONT_FACES}/${face} DESTINATION ${CMAKE_BINARY_DIR}/bin/fonts)
    else()
      message(WARNING "font face ${face} not found in ${ROVEZE_FONT_FACES} (scripts/install-deps)")
    endif()
  endforeach()
endfunction()

# The language files of the program folder's config folder, made at build time from one "id<TAB>text"
# table per language, with their flag pictures, and the caption file beside the program.
function(roveze_program_languages)
  set(tables ${CMAKE_SOURCE_DIR}/resources/languages)
  set(config ${CMAKE_BINARY_DIR}/bin/config)
  add_executable(languageFile ${tables}/languageFile.cpp)
  set_target_properties(languageFile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  set(files "")
  foreach(code en it es)
    add_custom_command(OUTPUT ${config}/${code}.xml
      COMMAND ${CMAKE_COMMAND} -E make_directory ${config}
      COMMAND languageFile ${tables}/${code}.tsv ${config}/${code}.xml
      DEPENDS languageFile ${tables}/${code}.tsv VERBATIM)
    list(APPEND files ${config}/${code}.xml)
    file(COPY ${tables}/${code}.png DESTINATION ${config})
  endforeach()
  file(COPY ${CMAKE_SOURCE_DIR}/resources/backgroundTheme DESTINATION ${config})
  add_custom_target(languages ALL DEPENDS ${files})
  add_dependencies(Roveze languages)
  file(WRITE ${CMAKE_BINARY_DIR}/bin/Roveze.caption "")
endfunction()

# The attachment, label-glyph and bracket libraries of the program folder, written at build time by a tool
# on the program's own code, so the templates carry the very reference tags the editors look for.
function(roveze_program_attachments)
  add_executable(attachmentAssetsTool ${CMAKE_SOURCE_DIR}/resources/attachments/attachmentAssetsTool.cpp)
  target_link_libraries(attachmentAssetsTool PRIVATE Roveze_code)
  set_target_properties(attachmentAssetsTool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  set(stamp ${CMAKE_BINARY_DIR}/generated/attachmentAssets.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND attachmentAssetsTool ${CMAKE_BINARY_DIR}/bin ${stamp}
    DEPENDS attachmentAssetsTool VERBATIM)
  add_custom_target(attachmentAssets ALL DEPENDS ${stamp})
  add_dependencies(Roveze attachmentAssets)
endfunction()

# Each folder plugins/<name>/ is a module loaded by name at run time.
function(roveze_plugins dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
