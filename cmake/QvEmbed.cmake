# Files built into the program: pictures as C++ byte arrays, and the program icon and file
# properties as resources.

set(QV_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed-file.cmake)
set(QV_PROGRAM_ICON_RC_IN ${CMAKE_CURRENT_LIST_DIR}/program-icon.rc.in)
set(QV_VERSION_INFO_RC_IN ${CMAKE_CURRENT_LIST_DIR}/version-info.rc.in)
set(QV_PROGRAM_MANIFEST_RC_IN ${CMAKE_CURRENT_LIST_DIR}/program-manifest.rc.in)
set(QV_PROGRAM_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/program.manifest)
# What Explorer shows as the program's description.
set(QV_FILE_DESCRIPTION "Qorvandu —— Velvora MV 下载工具")

# qv_embed_files(target FILES file...): each file becomes a generated source defining
# `std::string_view embedded<Name>()` (the file name in upper camel case: caption-close.png gives
# embeddedCaptionClosePng). The sources are remade whenever a file changes.
function(qv_embed_files target)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(path "${file}" ABSOLUTE)
    get_filename_component(name "${file}" NAME)
    string(REGEX REPLACE "[^A-Za-z0-9]+" ";" parts "${name}")
    set(symbol embedded)
    foreach(part IN LISTS parts)
      string(SUBSTRING "${part}" 0 1 first)
      string(SUBSTRING "${part}" 1 -1 rest)
      string(TOUPPER "${first}" first)
      string(APPEND symbol "${first}${rest}")
    endforeach()
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${path} -DOUTPUT=${out} -DSYMBOL=${symbol} -P ${QV_EMBED_SCRIPT}
      DEPENDS ${path} ${QV_EMBED_SCRIPT}
      COMMENT "Embedding ${name}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()

# qv_add_program_icon(target): the program icon as icon resource 129 of the executable, where the
# skin module's start-up looks for it.
function(qv_add_program_icon target)
  set(icon ${PROJECT_SOURCE_DIR}/src/skin/core/pictures/program.ico)
  set(rc ${PROJECT_BINARY_DIR}/program-icon.rc)
  set(QV_PROGRAM_ICON ${icon})
  configure_file(${QV_PROGRAM_ICON_RC_IN} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres reads the icon, but CMake does not scan resource scripts for icon files.
  set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${icon})
endfunction()

# qv_add_version_info(target): the file properties of the executable (a VERSIONINFO resource) with
# the project's version; the version is also written to version.txt in the build tree, where the
# package script reads it.
function(qv_add_version_info target)
  set(rc ${PROJECT_BINARY_DIR}/version-info.rc)
  configure_file(${QV_VERSION_INFO_RC_IN} ${rc} @ONLY)
  file(WRITE ${PROJECT_BINARY_DIR}/version.txt "${PROJECT_VERSION}\n")
  target_sources(${target} PRIVATE ${rc})
endfunction()

# qv_add_manifest(target): the program's manifest as its RT_MANIFEST resource, declaring that it
# draws at each screen's own resolution.
function(qv_add_manifest target)
  set(rc ${PROJECT_BINARY_DIR}/program-manifest.rc)
  configure_file(${QV_PROGRAM_MANIFEST_RC_IN} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres reads the manifest, but CMake does not scan resource scripts for it.
  set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
                                                              ${QV_PROGRAM_MANIFEST})
endfunction()
