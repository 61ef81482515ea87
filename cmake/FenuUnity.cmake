# Unity builds (-DCMAKE_UNITY_BUILD=ON; scripts/build --ci uses them) compile
# each target's sources in batches, one compile per batch, so the headers
# they share are read once per batch instead of once per source. A source
# whose file-local names (anonymous namespace, static, macros) repeat those of
# another source of its target cannot share a batch with it: those sources
# are listed in cmake/unity-alone.txt (paths below the checkout) and
# compiled alone. A source that fails to compile in a unity build only
# ("redefinition of ...") belongs on that list.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unity-alone.txt FENU_UNITY_ALONE REGEX "^[^#]")
list(TRANSFORM FENU_UNITY_ALONE PREPEND ${PROJECT_SOURCE_DIR}/)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/unity-alone.txt)

function(fenu_unity_alone_under dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    set(alone "")
    foreach(source IN LISTS sources)
      if(source IN_LIST FENU_UNITY_ALONE)
        list(APPEND alone ${source})
      endif()
    endforeach()
    if(alone)
      set_source_files_properties(${alone} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    fenu_unity_alone_under(${subdir})
  endforeach()
endfunction()
if(CMAKE_UNITY_BUILD)
  # Once every folder has made its targets.
  cmake_language(DEFER CALL fenu_unity_alone_under ${CMAKE_SOURCE_DIR})
endif()
