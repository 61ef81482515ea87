# Precompiled headers for the Debug build: the Qt Core headers that nearly
# every source reads, and for the tests <QTest> as well. Only headers from
# outside the project go in, so a change of the project's own headers never
# makes an image again. Each image is made once by a target of its own and
# reused by every library or test.
#
# The images stay small on purpose: a compile maps its whole image, and here
# that costs about as much as parsing the same headers would, so an image of
# every Qt header a source might read (Widgets, 140 MB) made compiles no
# faster; these (90 and 140 MB) cut a library source's compile by about a
# fifth and a test's by about a tenth.
#
# GCC takes an image only when the options that shape it match
# (-Winvalid-pch warns otherwise and the plain headers are read instead): an
# image is made without the project's definitions, with the Qt modules of its
# users. Off in the optimised build: its shared cache stays as it is, and it
# compiles every source without the forced headers, so a missing include shows.

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(fenu_precompiled_default ON)
else()
  set(fenu_precompiled_default OFF)
endif()
option(FENU_PRECOMPILED_HEADERS "Precompile the Qt Core and test headers" ${fenu_precompiled_default})

set(FENU_PRECOMPILED_LIBRARY_HEADERS
  <functional> <memory> <QObject> <QString> <QVariant> <QList> <QHash> <QVector>)
set(FENU_PRECOMPILED_TEST_HEADERS ${FENU_PRECOMPILED_LIBRARY_HEADERS} <QTest>)

# fenu_precompiled_image(<name> HEADERS <header>... LIBS <Qt modules>...)
function(fenu_precompiled_image name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  # CMake places an image only for a target that compiles a source of its own.
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The image of ${name} is made beside this file.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_compile_options(${name} PRIVATE ${FENU_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# fenu_use_precompiled(<target> <image>)
function(fenu_use_precompiled target image)
  if(FENU_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${image})
  endif()
endfunction()

if(FENU_PRECOMPILED_HEADERS)
  fenu_precompiled_image(fenu_precompiled_library HEADERS ${FENU_PRECOMPILED_LIBRARY_HEADERS}
    LIBS Qt5::Core)
  # Every Qt module the tests reach through the project's libraries: <QTest>
  # reads which of them are present.
  fenu_precompiled_image(fenu_precompiled_test HEADERS ${FENU_PRECOMPILED_TEST_HEADERS}
    LIBS Qt5::Test Qt5::Concurrent Qt5::DBus Qt5::Network Qt5::PrintSupport Qt5::Sql
         Qt5::WebKitWidgets Qt5::Widgets Qt5::Xml)
endif()
