# The installed tree (cmake --install <build> --prefix <prefix>). The program
# folder lib/fenu is laid out as build/src: fenu finds its resources, sample
# cases, manuals and helper programs beside itself (KVO_ApplicationDirectories),
# so it runs from an installed tree exactly as from the build folder. bin/
# links the programs a user starts; the link resolves to the program folder.
set(FENU_PROGRAM_FOLDER lib/fenu)
set(program_home ${PROJECT_BINARY_DIR}/src)
set(user_programs fenu fenu-bank fenu-taxoffice fenu-onlinestore fenu-mv fenu-belege fenu-peer)

install(TARGETS ${user_programs} qlhwebportal RUNTIME DESTINATION ${FENU_PROGRAM_FOLDER})
# The web engine's and the PDF renderer's modules, which the programs look
# for beside themselves.
install(TARGETS fenuwebview fenupdf LIBRARY DESTINATION ${FENU_PROGRAM_FOLDER})
install(FILES ${program_home}/tests.conf DESTINATION ${FENU_PROGRAM_FOLDER})
# Written by the build: the product database, the configurators and the
# letterhead (resources/), the sample letters' documents and the manuals.
install(DIRECTORY ${program_home}/resources ${program_home}/dokumente DESTINATION ${FENU_PROGRAM_FOLDER})
install(DIRECTORY ${program_home}/handbuch DESTINATION ${FENU_PROGRAM_FOLDER} PATTERN ".made" EXCLUDE)
# The sample cases the sample-case writer wrote outside resources/ (it lists
# every file it wrote; their place below the program folder is kept).
install(CODE "
  file(STRINGS \"${FENU_SAMPLE_CASE_LIST}\" written)
  foreach(file IN LISTS written)
    file(RELATIVE_PATH relative \"${program_home}\" \"\${file}\")
    get_filename_component(folder \"\${relative}\" DIRECTORY)
    if(NOT folder MATCHES \"^resources(/|$)\")
      file(INSTALL \"\${file}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${FENU_PROGRAM_FOLDER}/\${folder}\")
    endif()
  endforeach()")

# Shared libraries (the Debug build) lie in the program folder, found through
# the programs' run path.
if(BUILD_SHARED_LIBS)
  function(fenu_shared_libraries out dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    set(found "")
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "SHARED_LIBRARY")
        list(APPEND found ${target})
      endif()
    endforeach()
    foreach(child IN LISTS children)
      fenu_shared_libraries(below ${child})
      list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
  endfunction()
  set(shared_libraries "")
  foreach(dir IN ITEMS platform src src/ztools/zapp/zapph)
    fenu_shared_libraries(found ${PROJECT_SOURCE_DIR}/${dir})
    list(APPEND shared_libraries ${found})
  endforeach()
  install(TARGETS ${shared_libraries} LIBRARY DESTINATION ${FENU_PROGRAM_FOLDER})
  set_target_properties(${user_programs} qlhwebportal ${shared_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

set(link_folder ${CMAKE_CURRENT_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${link_folder})
set(links "")
foreach(program IN LISTS user_programs)
  file(CREATE_LINK ../${FENU_PROGRAM_FOLDER}/${program} ${link_folder}/${program} SYMBOLIC)
  list(APPEND links ${link_folder}/${program})
endforeach()
install(FILES ${links} DESTINATION bin)

# The desktop entry names the installed program by its full path, known only
# when the prefix is (cmake --install --prefix may change it).
install(CODE "
  set(FENU_DESKTOP_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/bin/fenu\")
  configure_file(\"${PROJECT_SOURCE_DIR}/resources/desktop/fenu.desktop.in\"
                 \"${CMAKE_CURRENT_BINARY_DIR}/install-desktop/fenu.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/install-desktop/fenu.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")")
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/fenu.svg
        DESTINATION share/icons/hicolor/scalable/apps)
