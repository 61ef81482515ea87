# How the libraries and programs are linked. Only build speed depends on this:
# every choice gives the same program.

# Debug builds link shared libraries, so a change relinks the one library it
# touches instead of every test program; other builds link static libraries
# whole into each program. Override with -DBUILD_SHARED_LIBS=ON|OFF.
if(NOT DEFINED BUILD_SHARED_LIBS)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(BUILD_SHARED_LIBS ON)
  else()
    set(BUILD_SHARED_LIBS OFF)
  endif()
endif()
if(BUILD_SHARED_LIBS)
  # Object libraries end up inside shared ones.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # A program is relinked when its own objects change, not whenever a library
  # it loads does: the dynamic linker binds the new library by name. (A symbol
  # dropped from a library while still called shows as a load error then.)
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
endif()

# A shared library that a program names only for its registration objects
# must stay a dependency even under --as-needed.
set(CMAKE_LINK_LIBRARY_USING_NO_AS_NEEDED
  "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_NO_AS_NEEDED_SUPPORTED TRUE)

# The fastest linker installed (scripts/setup installs mold): FENU_LINKER=auto
# takes mold, then lld, then the compiler's default; a name forces that one.
set(FENU_LINKER auto CACHE STRING "Linker: auto, mold, lld or default")
if(FENU_LINKER STREQUAL "auto")
  set(linker_candidates mold lld)
elseif(FENU_LINKER STREQUAL "default")
  set(linker_candidates "")
else()
  set(linker_candidates ${FENU_LINKER})
endif()
include(CheckLinkerFlag)
foreach(linker IN LISTS linker_candidates)
  check_linker_flag(CXX "-fuse-ld=${linker}" FENU_LINKER_${linker}_WORKS)
  if(FENU_LINKER_${linker}_WORKS)
    add_link_options("-fuse-ld=${linker}")
    break()
  elseif(NOT FENU_LINKER STREQUAL "auto")
    message(FATAL_ERROR "FENU_LINKER=${FENU_LINKER}: the compiler cannot link with it")
  endif()
endforeach()

# Debug information in .dwo files beside the objects: the linker no longer
# copies it, the debugger still finds it.
option(FENU_SPLIT_DWARF "Keep debug information out of the link (-gsplit-dwarf)" ON)
if(FENU_SPLIT_DWARF)
  add_compile_options("$<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>")
endif()

# The optimised build links every library whole into each of its programs,
# so each test program carries the debug information of the whole program:
# the linker keeps it compressed (zlib), which only costs link time.
add_link_options("$<$<CONFIG:RelWithDebInfo>:LINKER:--compress-debug-sections=zlib>")

# The optimised build's objects and .dwo files hold their debug information
# compressed too (zlib, about 40 % of its size); linker and debugger read it
# as it is.
add_compile_options("$<$<CONFIG:RelWithDebInfo>:-gz=zlib>")

# Libraries linked whole bring every function into every program, used or
# not: in the optimised build each function and datum gets its own section
# and the linker keeps only those reachable from the entry point, the
# static initialisers (registration objects) and the exported symbols.
add_compile_options("$<$<CONFIG:RelWithDebInfo>:-ffunction-sections>"
                    "$<$<CONFIG:RelWithDebInfo>:-fdata-sections>")
add_link_options("$<$<CONFIG:RelWithDebInfo>:LINKER:--gc-sections>")

# Static libraries are thin archives: they name their objects instead of
# holding a second copy of them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

# Test and bench programs of the optimised build carry no debug information:
# linked whole, each would hold the whole program's. The program and its
# helper programs keep theirs; a test is debugged in the Debug build.
function(fenu_strip_debug_info_under dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:LINKER:--strip-debug>")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    fenu_strip_debug_info_under(${subdir})
  endforeach()
endfunction()
# Once every folder has made its targets.
cmake_language(DEFER CALL fenu_strip_debug_info_under ${CMAKE_SOURCE_DIR}/tests)
if(EXISTS ${CMAKE_SOURCE_DIR}/bench/CMakeLists.txt)
  cmake_language(DEFER CALL fenu_strip_debug_info_under ${CMAKE_SOURCE_DIR}/bench)
endif()
