# Assertions in an optimised build. The Debug build checks Qt's assertions
# (Q_ASSERT in its headers: container indexes, iterators, casts); an
# optimised build drops them with NDEBUG and QT_NO_DEBUG. FENU_ASSERTIONS
# keeps them there, so that one optimised build catches what the Debug build
# catches (CI tests such a build, scripts/build --ci).
option(FENU_ASSERTIONS "Keep assertions in an optimised build" OFF)
if(FENU_ASSERTIONS)
  foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
    string(REGEX REPLACE "(^| )-DNDEBUG( |$)" " " CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
  endforeach()
  get_target_property(qt_definitions Qt5::Core INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER qt_definitions EXCLUDE REGEX "QT_NO_DEBUG")
  set_property(TARGET Qt5::Core PROPERTY INTERFACE_COMPILE_DEFINITIONS "${qt_definitions}")
endif()
