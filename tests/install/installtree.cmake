# cmake -DBUILD_DIR=<build> -DWORK_DIR=<folder> -P installtree.cmake
# Installs the build into WORK_DIR/prefix, checks the tree and starts the
# installed program once headless (a test run over a case of the installed
# tree: status 0 only when the case loaded and nothing went wrong).
set(prefix ${WORK_DIR}/prefix)
set(home ${WORK_DIR}/home)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${home})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}): ${errors}")
endif()

set(program_folder ${prefix}/lib/fenu)
foreach(file IN ITEMS
    bin/fenu bin/fenu-taxoffice bin/fenu-bank
    lib/fenu/fenu lib/fenu/QLHWebPortal lib/fenu/fenu-bank lib/fenu/tests.conf
    lib/fenu/libfenuwebview.so
    lib/fenu/resources/main18.mdb lib/fenu/resources/konfigurator_ledig.conf2017
    lib/fenu/resources/zusatz/BriefbogenWeb.docx
    share/applications/fenu.desktop share/icons/hicolor/scalable/apps/fenu.svg)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(pattern IN ITEMS "handbuch/*.pdf" "dokumente/*.pdf" "Beispiele/*" "muster*")
  file(GLOB found ${program_folder}/${pattern})
  if(NOT found)
    message(FATAL_ERROR "not installed: lib/fenu/${pattern}")
  endif()
endforeach()
file(READ ${prefix}/share/applications/fenu.desktop entry)
string(FIND "${entry}" "\nExec=\"${prefix}/bin/fenu\" %f\n" exec_line)
if(exec_line EQUAL -1)
  message(FATAL_ERROR "the desktop entry does not start ${prefix}/bin/fenu:\n${entry}")
endif()

# Started through its link, as a user does; nothing points it at the build.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=FENU_INSTALL_DIR FENU_HOME=${home} QT_QPA_PLATFORM=offscreen
    ${prefix}/bin/fenu -TEST=REGRESSION ${program_folder}/resources/konfigurator_ledig.conf2017
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 300)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed fenu ended with ${status}:\n${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
