# vantor52_add_package(TARGET SOURCES...)
#
# Makes the package module TARGET (the file TARGET.so the inspector loads)
# from SOURCES, linked to the class library and the editor framework. Every
# symbol the package uses must come from them: a reference left undefined
# fails the link instead of the package's loading. The package is built
# without unique global symbols, which would keep it in memory after its
# unloading, so a package rebuilt while the inspector runs is loaded anew.
function(vantor52_add_package target)
  if(NOT ARGN)
    message(FATAL_ERROR "vantor52_add_package(${target}) names no sources")
  endif()
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so" POSITION_INDEPENDENT_CODE ON)
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_link_libraries(${target} PRIVATE Vantor52::dsnide50 Vantor52::vcl50)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
  # The package's own calls and virtual tables bind at link time, so its
  # loading searches the libraries only for what it takes from them.
  target_link_options(${target} PRIVATE "LINKER:-O1" "LINKER:--as-needed" "LINKER:-Bsymbolic-functions")
  if(NOT VANTOR52_PACKAGE_ALLOW_UNDEFINED)
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  endif()
endfunction()
