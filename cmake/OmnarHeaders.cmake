# omnar_headers(<target> <folder> [ONLY <names...>] [EXCEPT <names...>])
#
# Gives <target> its own include folder, build/include/<target>, in which <folder>/ (a path
# from the source root, such as core/text) holds links to the headers of that folder: all
# *.h of it (not of its sub-folders) but the EXCEPT names, or only the ONLY names. Sources
# keep writing "core/text/Decimal.h", and a target sees only the headers of itself and of
# the libraries it links: including a header of a library it does not link fails to compile.
# The folder is read at configure time; a new or removed header makes the build reconfigure.
function(omnar_headers target folder)
  cmake_parse_arguments(H "" "" "ONLY;EXCEPT" ${ARGN})
  set(source_dir "${PROJECT_SOURCE_DIR}/${folder}")
  if(H_ONLY)
    list(TRANSFORM H_ONLY PREPEND "${source_dir}/" OUTPUT_VARIABLE headers)
  else()
    file(GLOB headers LIST_DIRECTORIES false CONFIGURE_DEPENDS "${source_dir}/*.h")
    foreach(name IN LISTS H_EXCEPT)
      list(REMOVE_ITEM headers "${source_dir}/${name}")
    endforeach()
  endif()

  set(root "${PROJECT_BINARY_DIR}/include/${target}")
  set(link_dir "${root}/${folder}")
  file(MAKE_DIRECTORY "${link_dir}")
  file(GLOB stale LIST_DIRECTORIES false "${link_dir}/*")
  foreach(header IN LISTS headers)
    if(NOT EXISTS "${header}")
      message(FATAL_ERROR "omnar_headers(${target}): no header ${header}")
    endif()
    get_filename_component(name "${header}" NAME)
    file(CREATE_LINK "${header}" "${link_dir}/${name}" SYMBOLIC)
    list(REMOVE_ITEM stale "${link_dir}/${name}")
  endforeach()
  if(stale)
    file(REMOVE ${stale})
  endif()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  elseif(type MATCHES "LIBRARY$")
    target_include_directories(${target} PUBLIC "${root}")
  else()
    target_include_directories(${target} PRIVATE "${root}")
  endif()
endfunction()
