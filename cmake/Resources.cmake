# Files under <folder>/<type>/<name> are embedded into a program as its resources,
# found at run time by name and type (platform/resources.h).

set(ROVEZE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)

function(roveze_embed_resources target)
  set(files "")
  foreach(folder IN LISTS ARGN)
    file(GLOB found LIST_DIRECTORIES false CONFIGURE_DEPENDS ${folder}/*/*)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(list_file ${CMAKE_BINARY_DIR}/generated/${target}_resources.txt)
  set(source ${CMAKE_BINARY_DIR}/generated/${target}_resources.cpp)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${files}")
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DOUT=${source} -P ${ROVEZE_EMBED_SCRIPT}
    DEPENDS ${files} ${list_file} ${ROVEZE_EMBED_SCRIPT}
    COMMENT "Embedding the resources of ${target}")
  target_sources(${target} PRIVATE ${source})
endfunction()
