# Build helpers shared by every library, the program and the tests.
# Sources are collected per folder, so adding a file needs no edit here.

set(FENU_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# fenu_glob_sources(<var> <dir> [EXCLUDE <regex>...])
function(fenu_glob_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${pattern}")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# fenu_platform_library(<name> [DEPS <target>...])
# One library per platform folder; headers are included as "<name>/...".
function(fenu_platform_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  fenu_glob_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${name} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/platform)
  target_compile_options(${name} PRIVATE ${FENU_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY FENU_PLATFORM_LIBS ${name})
endfunction()

# Links libraries whole, so that registration objects in them survive the
# linker even when nothing references them directly: a static library with
# all its objects, a shared one as a dependency that is always loaded.
function(fenu_link_whole target)
  foreach(lib IN LISTS ARGN)
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:NO_AS_NEEDED,${lib}>")
    else()
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    endif()
  endforeach()
endfunction()

# fenu_add_test(<name> LABEL <label> SOURCES <files>... [LIBS <targets>...] [WHOLE <targets>...])
# A Qt Test program registered with CTest. Tests run offscreen; FENU_TEST_MAIN
# moves every user folder into a fresh temporary FENU_HOME.
function(fenu_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;WHOLE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${FENU_WARNINGS})
  target_link_libraries(${name} PRIVATE fenu_testsupport Qt5::Test ${ARG_LIBS})
  if(ARG_WHOLE)
    fenu_link_whole(${name} ${ARG_WHOLE})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABEL}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 300)
endfunction()
