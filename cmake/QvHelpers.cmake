# Shared compile settings and small helpers for the project's targets.

# Every project target links this: texts are written in UTF-8 in the sources and compiled into
# code page 936 (GBK), the ANSI code page of the users' machines. The options are the compilers'
# own; the resource compiler (windres) would reject them.
add_library(qv_options INTERFACE)
set(qv_compiler_options -finput-charset=UTF-8 -fexec-charset=GBK
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
target_compile_options(qv_options INTERFACE
  "$<$<COMPILE_LANGUAGE:C,CXX>:${qv_compiler_options}>")
target_compile_definitions(qv_options INTERFACE
  _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0600 NOMINMAX STRICT)
target_link_options(qv_options INTERFACE -static -static-libgcc -static-libstdc++)
target_include_directories(qv_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

# qv_library(name SOURCES... [LIBS ...]): a static library of one source folder.
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC qv_options ${ARG_LIBS})
endfunction()

# qv_test(name [DESKTOP] SOURCES... [LIBS ...]): one test executable and one ctest entry. Each Wine
# process start costs about a second, so a folder's cases share one executable.
# DESKTOP marks a test that shows and activates windows or moves the real pointer. All Wine
# processes share one desktop: one foreground window, one pointer, one capture. Two such tests run
# side by side steal activation and mouse input from each other, so ctest runs them one at a time
# (the other tests still run beside them).
function(qv_test name)
  cmake_parse_arguments(ARG "DESKTOP" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qv_test_support ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(ARG_DESKTOP)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop)
  endif()
endfunction()

# qv_scaled_test(name DPIS dpi... SOURCES... [LIBS ...]): one test executable run once per screen
# scale, as ctest entries name_<dpi>, each under a Wine prefix set to that DPI; the executable reads
# the DPI it was started for from QV_TEST_DPI. They show windows, and share that prefix, so they run
# one at a time.
function(qv_scaled_test name)
  cmake_parse_arguments(ARG "" "" "DPIS;SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qv_test_support ${ARG_LIBS})
  foreach(dpi IN LISTS ARG_DPIS)
    add_test(NAME ${name}_${dpi}
             COMMAND sh ${CMAKE_BINARY_DIR}/wine-dpi-run.sh ${dpi} $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_${dpi} PROPERTIES TIMEOUT 600 RESOURCE_LOCK desktop)
  endforeach()
endfunction()
