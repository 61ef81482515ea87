# Precompiled headers for the Debug build with Clang: the Qt and standard
# headers that nearly every source includes (cmake/pch/code.h, and test.h
# with Qt Test for the test programs) are parsed once per build instead of
# once per source, which takes about a third of a Debug compile. Every
# library and test program reuses the same two headers. GCC's precompiled
# headers are large and slow to load and pay little; the optimised builds
# compile in unity batches, which share their headers already. Sources
# still include what they use: CI compiles without these headers.
option(FENU_PRECOMPILED_HEADERS
  "Debug builds with Clang: precompile the common Qt and standard headers" ON)

set(FENU_PCH_ACTIVE OFF)
if(FENU_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"
   AND CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT CMAKE_UNITY_BUILD)
  # A compiler that cannot use the header it made builds without: tried once
  # on a small project, the answer kept in the cache.
  if(NOT DEFINED FENU_PCH_WORKS)
    try_compile(FENU_PCH_WORKS ${CMAKE_BINARY_DIR}/pch-check
      ${CMAKE_CURRENT_LIST_DIR}/pch/check fenu_pch_check
      CMAKE_FLAGS -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DCMAKE_BUILD_TYPE=Debug
                  -DQt5_DIR=${Qt5_DIR} -DCMAKE_POSITION_INDEPENDENT_CODE=${CMAKE_POSITION_INDEPENDENT_CODE}
      OUTPUT_VARIABLE pch_check_output)
    set(FENU_PCH_WORKS ${FENU_PCH_WORKS} CACHE INTERNAL "The compiler uses the precompiled headers it makes")
    if(NOT FENU_PCH_WORKS)
      message(STATUS "Precompiled headers do not work with this compiler; building without them")
    endif()
  endif()
  set(FENU_PCH_ACTIVE ${FENU_PCH_WORKS})
endif()

if(FENU_PCH_ACTIVE)
  # ccache keeps compiles that use a precompiled header only when told that
  # the header's time stamp and definitions are part of what it hashes.
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  foreach(kind code test)
    set(pch fenu_pch_${kind})
    file(WRITE ${CMAKE_BINARY_DIR}/${pch}.cpp "// Only carries the precompiled header.\n")
    add_library(${pch} OBJECT ${CMAKE_BINARY_DIR}/${pch}.cpp)
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${pch} PRIVATE Qt5::Widgets Qt5::Sql Qt5::Xml Qt5::Network)
    target_precompile_headers(${pch} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch/${kind}.h)
    # Clang stores the header's time stamp in it by default; without it the
    # header can come from the cache.
    target_compile_options(${pch} PRIVATE -Xclang -fno-pch-timestamp)
  endforeach()
  target_link_libraries(fenu_pch_test PRIVATE Qt5::Test)
endif()

# fenu_precompiled_headers(<target> <code|test>)
function(fenu_precompiled_headers target kind)
  if(FENU_PCH_ACTIVE)
    target_precompile_headers(${target} REUSE_FROM fenu_pch_${kind})
  endif()
endfunction()
