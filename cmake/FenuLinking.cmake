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
  # A library's calls to its own functions and its vtables bind inside it
  # when it is linked, not by a lookup in every process that loads it: the
  # dynamic loader's symbol lookups were a tenth of the test suite's CPU.
  # Nothing in the tree replaces a library's function from outside it (the
  # static link of the other builds would refuse two definitions).
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic-functions>")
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
if(FENU_BENCHMARKS)
  cmake_language(DEFER CALL fenu_strip_debug_info_under ${CMAKE_SOURCE_DIR}/bench)
endif()

# The optimised build's test and bench programs load the project's code from
# one shared library, fenu_shared_code, instead of each linking it whole
# (about a hundred of them would each carry the main window). The program and
# its helper programs keep their static link. The objects serve both links:
# Qt makes every object that uses it position-independent (-fPIC).
# A program gets each library either in the shared one or statically, never
# both, so every registry and singleton exists once per process: a program
# that compiles the project's sources itself keeps its static link.
option(FENU_SHARED_TEST_CODE
  "Optimised build: test and bench programs load the project's code from one shared library" ON)

# The imported libraries found in the current folder become visible in every
# folder: the shared library and its programs' stand-ins are made in the top
# one. An alias stays local, so the aliased name is kept for the top folder.
# (Called by each library's folder with the libraries it links.)
function(fenu_share_imported_libraries)
  if(BUILD_SHARED_LIBS OR NOT FENU_SHARED_TEST_CODE)
    return()
  endif()
  get_property(imported DIRECTORY PROPERTY IMPORTED_TARGETS)
  foreach(target IN LISTS imported)
    get_target_property(global ${target} IMPORTED_GLOBAL)
    if(NOT global)
      set_property(TARGET ${target} PROPERTY IMPORTED_GLOBAL TRUE)
    endif()
  endforeach()
  foreach(link IN LISTS ARGN)
    if(TARGET ${link})
      get_target_property(aliased ${link} ALIASED_TARGET)
      get_target_property(imported ${link} IMPORTED)
      if(aliased AND imported)
        set_property(GLOBAL PROPERTY FENU_IMPORTED_ALIAS_${link} ${aliased})
      endif()
    endif()
  endforeach()
endfunction()

# <out>: the library this project builds that <item> names (an alias gives
# the aliased one), or "" for anything else (Qt, system libraries, flags).
function(fenu_project_library out item)
  set(${out} "" PARENT_SCOPE)
  if(NOT TARGET "${item}")
    return()
  endif()
  get_target_property(imported ${item} IMPORTED)
  if(imported)
    return()
  endif()
  fenu_aliased_target(item ${item})
  get_target_property(type ${item} TYPE)
  if(type MATCHES "^(STATIC|OBJECT|INTERFACE)_LIBRARY$")
    set(${out} ${item} PARENT_SCOPE)
  endif()
endfunction()

# <out>: the link items <links> with each of the project's libraries replaced
# by its stand-in, which gives what compiling against it needs (include
# folders, definitions, options) and links none of its code. A library
# linked for its code only ($<LINK_ONLY:...>) is left out: the shared library
# holds it. <uses_project>: whether any of the project's libraries was named.
function(fenu_compile_stand_in_links out uses_project links)
  set(mapped "")
  set(project_named FALSE)
  foreach(item IN LISTS links)
    set(name "${item}")
    set(link_only FALSE)
    if(item MATCHES "^\\$<LINK_LIBRARY:[A-Z_]+,([^>]+)>$")
      set(name "${CMAKE_MATCH_1}")
    elseif(item MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
      set(name "${CMAKE_MATCH_1}")
      set(link_only TRUE)
    endif()
    get_property(aliased GLOBAL PROPERTY FENU_IMPORTED_ALIAS_${name})
    if(aliased)
      string(REPLACE "${name}" "${aliased}" item "${item}")
      set(name ${aliased})
    endif()
    fenu_project_library(library "${name}")
    if(library)
      set(project_named TRUE)
      fenu_compile_stand_in(stand_in ${library})
      if(NOT link_only)
        list(APPEND mapped ${stand_in})
      endif()
    else()
      list(APPEND mapped "${item}")
      if(name MATCHES "^\\$<")
        # No other expression may hide a library of the project.
        get_property(known GLOBAL PROPERTY FENU_KNOWN_LIBRARIES)
        foreach(candidate IN LISTS known)
          if(name MATCHES "[,:]${candidate}>")
            message(FATAL_ERROR "fenu_shared_code: cannot tell how \"${item}\" links ${candidate}")
          endif()
        endforeach()
      elseif(NOT name MATCHES "^::@")
        set_property(GLOBAL APPEND PROPERTY FENU_SHARED_CODE_LINKS "${name}")
      endif()
    endif()
  endforeach()
  set(${out} "${mapped}" PARENT_SCOPE)
  set(${uses_project} ${project_named} PARENT_SCOPE)
endfunction()

# <out>: the stand-in of the project's library <library>, made once; the
# library joins the shared one.
function(fenu_compile_stand_in out library)
  set(stand_in fenu_compile_${library})
  set(${out} ${stand_in} PARENT_SCOPE)
  if(TARGET ${stand_in})
    return()
  endif()
  add_library(${stand_in} INTERFACE)
  foreach(property INCLUDE_DIRECTORIES SYSTEM_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS
                   COMPILE_OPTIONS COMPILE_FEATURES POSITION_INDEPENDENT_CODE)
    get_target_property(value ${library} INTERFACE_${property})
    if(NOT value STREQUAL "value-NOTFOUND")
      set_property(TARGET ${stand_in} PROPERTY INTERFACE_${property} "${value}")
    endif()
  endforeach()
  get_target_property(type ${library} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set_property(GLOBAL APPEND PROPERTY FENU_SHARED_CODE_LIBRARIES ${library})
  endif()
  get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
  if(links)
    fenu_compile_stand_in_links(mapped ignored "${links}")
    set_property(TARGET ${stand_in} PROPERTY INTERFACE_LINK_LIBRARIES "${mapped}")
  endif()
endfunction()

# Every library of the project below <dir>.
function(fenu_collect_project_libraries dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    fenu_project_library(library ${target})
    if(library)
      set_property(GLOBAL APPEND PROPERTY FENU_KNOWN_LIBRARIES ${library})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    fenu_collect_project_libraries(${subdir})
  endforeach()
endfunction()

# <out>: whether the link items <links> reach the project's library <library>.
function(fenu_links_reach out library links)
  set(${out} FALSE PARENT_SCOPE)
  foreach(item IN LISTS links)
    if(item MATCHES "^\\$<(LINK_LIBRARY:[A-Z_]+,|LINK_ONLY:)([^>]+)>$")
      set(item "${CMAKE_MATCH_2}")
    endif()
    fenu_project_library(named "${item}")
    if(named STREQUAL library)
      set(${out} TRUE PARENT_SCOPE)
      return()
    elseif(named)
      get_property(known GLOBAL PROPERTY FENU_REACHES_${library}_${named} SET)
      if(NOT known)
        get_target_property(below ${named} INTERFACE_LINK_LIBRARIES)
        fenu_links_reach(reaches ${library} "${below}")
        set_property(GLOBAL PROPERTY FENU_REACHES_${library}_${named} ${reaches})
      endif()
      get_property(reaches GLOBAL PROPERTY FENU_REACHES_${library}_${named})
      if(reaches)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# Links the test programs below <dir> that use the main window's code
# against the shared library. Others keep their static link: loading the
# whole system would run registrations of areas above what they test.
function(fenu_link_shared_code_under dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "^${PROJECT_SOURCE_DIR}/(src|platform)/")
    if(sources)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    fenu_links_reach(uses_window mainapp "${links}")
    if(uses_window)
      fenu_compile_stand_in_links(mapped ignored "${links}")
      set_property(TARGET ${target} PROPERTY LINK_LIBRARIES "${mapped};fenu_shared_code")
      # A change of the system's code relinks the shared library alone.
      set_property(TARGET ${target} PROPERTY LINK_DEPENDS_NO_SHARED ON)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    fenu_link_shared_code_under(${subdir})
  endforeach()
endfunction()

# The shared library: every library those programs use, linked whole, with
# what they link themselves (Qt, system libraries).
function(fenu_make_shared_code)
  fenu_collect_project_libraries(${CMAKE_SOURCE_DIR})
  fenu_link_shared_code_under(${CMAKE_SOURCE_DIR}/tests)
  get_property(libraries GLOBAL PROPERTY FENU_SHARED_CODE_LIBRARIES)
  get_property(links GLOBAL PROPERTY FENU_SHARED_CODE_LINKS)
  list(REMOVE_DUPLICATES links)
  add_library(fenu_shared_code SHARED)
  set_target_properties(fenu_shared_code PROPERTIES LINKER_LANGUAGE CXX AUTOMOC OFF)
  set(archives "")
  foreach(library IN LISTS libraries)
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY")
      target_sources(fenu_shared_code PRIVATE $<TARGET_OBJECTS:${library}>)
    else()
      list(APPEND archives $<TARGET_FILE:${library}>)
      add_dependencies(fenu_shared_code ${library})
    endif()
  endforeach()
  # One option, so that CMake neither splits nor reorders it.
  list(JOIN archives "," archive_list)
  target_link_options(fenu_shared_code PRIVATE "LINKER:--whole-archive,${archive_list},--no-whole-archive")
  set_property(TARGET fenu_shared_code PROPERTY LINK_DEPENDS "${archives}")
  target_link_libraries(fenu_shared_code PRIVATE ${links})
endfunction()
if(NOT BUILD_SHARED_LIBS AND FENU_SHARED_TEST_CODE)
  cmake_language(DEFER CALL fenu_make_shared_code)
endif()
