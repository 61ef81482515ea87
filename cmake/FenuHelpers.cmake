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

# A header added to a target's folder joins its automatic moc step at once:
# when the target's file list changed since the last configuration, the
# step's output stamp goes, so the build runs the step again (with Ninja it
# otherwise only notices the files it read the last time).
function(fenu_autogen_sees_new_files target)
  get_target_property(sources ${target} SOURCES)
  string(REPLACE ";" "\n" text "${sources}")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL "${text}\n")
    file(WRITE ${list_file} "${text}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# fenu_export_headers(<target> <spelling> <folder>)
# The target's headers are included as "<spelling>/..." by the target and by
# what links it, and by nothing else: the include folder it exports holds a
# link to its own folder only.
function(fenu_export_headers target spelling folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${spelling} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${spelling} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# fenu_layer(<target> KIND <platform|leaf|system> FOLDER <dir> ROOT <dir>)
# Enters a library into the layer description that the include check reads:
# its files lie in FOLDER and are spelled relative to ROOT.
function(fenu_layer target)
  cmake_parse_arguments(ARG "" "KIND;FOLDER;ROOT" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FENU_LAYER_TARGETS ${target})
  set_target_properties(${target} PROPERTIES
    FENU_LAYER_KIND ${ARG_KIND} FENU_LAYER_FOLDER ${ARG_FOLDER} FENU_LAYER_ROOT ${ARG_ROOT})
endfunction()

# fenu_platform_library(<name> [DEPS <target>...])
# One library per platform folder; its headers are included as "<name>/...".
# DEPS names the libraries below it that it includes and the Qt modules it uses.
function(fenu_platform_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  fenu_glob_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${name} ${sources})
  fenu_autogen_sees_new_files(${name})
  fenu_export_headers(${name} ${name} ${CMAKE_CURRENT_SOURCE_DIR})
  fenu_layer(${name} KIND platform FOLDER ${CMAKE_CURRENT_SOURCE_DIR} ROOT ${PROJECT_SOURCE_DIR}/platform)
  target_compile_options(${name} PRIVATE ${FENU_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  fenu_precompiled_headers(${name} code)
  set_property(GLOBAL APPEND PROPERTY FENU_PLATFORM_LIBS ${name})
  fenu_share_imported_libraries(${ARG_DEPS})
endfunction()

# The libraries of the layer description that a target links, directly or
# through an interface library such as fenu_platform.
function(fenu_layer_links out target)
  get_property(layers GLOBAL PROPERTY FENU_LAYER_TARGETS)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  set(result "")
  foreach(link IN LISTS links)
    # A library linked whole is written "$<LINK_LIBRARY:<feature>,<name>>".
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.+)>$" "\\1" link "${link}")
    if(link IN_LIST layers)
      list(APPEND result ${link})
    elseif(TARGET ${link})
      get_target_property(link_type ${link} TYPE)
      if(link_type STREQUAL "INTERFACE_LIBRARY" AND NOT link MATCHES "::")
        fenu_layer_links(nested ${link})
        list(APPEND result ${nested})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Writes the layer description (format: tools/layercheck/layercheck.h).
function(fenu_write_layers file)
  get_property(layers GLOBAL PROPERTY FENU_LAYER_TARGETS)
  set(text "# Made by CMake: the libraries, their folders and what each links.\n")
  foreach(target IN LISTS layers)
    get_target_property(kind ${target} FENU_LAYER_KIND)
    get_target_property(folder ${target} FENU_LAYER_FOLDER)
    get_target_property(root ${target} FENU_LAYER_ROOT)
    string(APPEND text "library\t${target}\t${kind}\t${folder}\t${root}\n")
    fenu_layer_links(links ${target})
    foreach(link IN LISTS links)
      string(APPEND text "link\t${target}\t${link}\n")
    endforeach()
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# Links libraries whole, so that registration objects in them survive the
# linker even when nothing references them directly: a static library with
# all its objects, a shared one as a dependency that is always loaded.
function(fenu_link_whole target)
  foreach(lib IN LISTS ARGN)
    fenu_whole_link_item(item ${lib})
    target_link_libraries(${target} PRIVATE "${item}")
  endforeach()
endfunction()

# <out>: the target the alias <target> names, or <target> itself.
function(fenu_aliased_target out target)
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(${out} ${aliased} PARENT_SCOPE)
  else()
    set(${out} ${target} PARENT_SCOPE)
  endif()
endfunction()

# The link item that links a library whole (an alias by the library's own
# name, so that every link of it names it the same way).
function(fenu_whole_link_item out lib)
  fenu_aliased_target(lib ${lib})
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(${out} "$<LINK_LIBRARY:NO_AS_NEEDED,${lib}>" PARENT_SCOPE)
  else()
    set(${out} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>" PARENT_SCOPE)
  endif()
endfunction()

# fenu_system_library(<name> FOLDER <folder below src/> [EXCLUDE <regex>...]
#                     [DEPS <platform libraries and Qt modules>...] [SYSTEM <system libraries>...])
# One library per area of the system's code; its headers are included as
# "<folder>/..." (the spelling below src/). DEPS names the platform libraries
# and Qt modules it uses, SYSTEM the areas below it that it includes: those
# are linked whole, because every area may hold registration objects, so a
# program that links the top area whole gets the registrations of all.
function(fenu_system_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "EXCLUDE;DEPS;SYSTEM" ${ARGN})
  set(folder ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER})
  fenu_glob_sources(sources ${folder} EXCLUDE ${ARG_EXCLUDE})
  add_library(${name} ${sources})
  fenu_autogen_sees_new_files(${name})
  fenu_export_headers(${name} ${ARG_FOLDER} ${folder})
  fenu_layer(${name} KIND system FOLDER ${folder} ROOT ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${FENU_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  fenu_precompiled_headers(${name} code)
  foreach(lib IN LISTS ARG_SYSTEM)
    fenu_whole_link_item(item ${lib})
    target_link_libraries(${name} PUBLIC "${item}")
  endforeach()
endfunction()

# Every test runs headless, its heaps in transparent huge pages where the
# system gives them on request (glibc's hugetlb=1): a test touches tens to
# hundreds of megabytes of new memory, and each 4 KiB page's first touch is
# a fault that costs microseconds (the readers' tests at their size limits:
# a fifth of their CPU; the whole suite's, 5 %).
set(FENU_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GLIBC_TUNABLES=glibc.malloc.hugetlb=1")

# fenu_add_test(<name> LABEL <label> SOURCES <files>... [LIBS <targets>...] [WHOLE <targets>...]
#               [PARTS <n>] [COST <seconds>])
# A Qt Test program registered with CTest. Tests run offscreen; FENU_TEST_MAIN
# moves every user folder into a fresh temporary FENU_HOME. PARTS: a long
# program runs as n CTest entries <name>_1 ... <name>_n side by side, each
# taking every n-th test function (FENU_TEST_PART). COST: its seconds on a
# quiet machine, so that a fresh build folder starts the longest tests first
# (CTest measures them itself afterwards).
function(fenu_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;PARTS;COST" "SOURCES;LIBS;WHOLE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${FENU_WARNINGS})
  target_link_libraries(${name} PRIVATE fenu_testsupport Qt5::Test ${ARG_LIBS})
  fenu_precompiled_headers(${name} test)
  if(ARG_WHOLE)
    fenu_link_whole(${name} ${ARG_WHOLE})
  endif()
  if(NOT ARG_PARTS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${FENU_TEST_ENVIRONMENT}")
    set(tests ${name})
  else()
    set(tests)
    foreach(part RANGE 1 ${ARG_PARTS})
      add_test(NAME ${name}_${part} COMMAND ${name})
      set_tests_properties(${name}_${part} PROPERTIES
        ENVIRONMENT "${FENU_TEST_ENVIRONMENT};FENU_TEST_PART=${part}/${ARG_PARTS}")
      list(APPEND tests ${name}_${part})
    endforeach()
  endif()
  set_tests_properties(${tests} PROPERTIES
    LABELS "${ARG_LABEL}"
    TIMEOUT 300)
  if(ARG_COST)
    set_tests_properties(${tests} PROPERTIES COST ${ARG_COST})
  endif()
endfunction()
