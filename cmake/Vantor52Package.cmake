# vantor52_add_package(TARGET SOURCES...)
#
# Makes the package module TARGET (the file TARGET.so the inspector loads)
# from SOURCES, linked to the class library and the editor framework. Every
# symbol the package uses must come from them: a reference left undefined
# fails the link instead of the package's loading. The package is built
# without unique global symbols, which would keep it in memory after its
# unloading, so a package rebuilt while the inspector runs is loaded anew.
# vantor52_namespace_patterns(OUT NAMESPACES...)
#
# Sets OUT to the lines of a linker version script that export the symbols
# of the C++ namespaces, by their mangled names: the namespace's functions
# and data (const members too), their local statics with their guards, and
# its classes' type information, virtual tables and thunks. The names in
# the type information stay inside each library: only its own type
# information points at them, and two type informations of one class
# compare equal by the text of the name.
function(vantor52_namespace_patterns out)
  set(patterns "")
  foreach(space ${ARGN})
    string(LENGTH ${space} length)
    set(n "N${length}${space}")
    foreach(prefix _Z${n} _ZNK${length}${space} _ZZ${n} _ZZNK${length}${space} _ZGVZ${n} _ZGV${n} _ZTI${n}
        _ZTV${n} _ZTT${n} _ZThn*_${n} _ZThn*_NK${length}${space} _ZTv*_${n} _ZTv*_NK${length}${space}
        _ZTc*_${n})
      string(APPEND patterns "    ${prefix}*;\n")
    endforeach()
  endforeach()
  set(${out} "${patterns}" PARENT_SCOPE)
endfunction()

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
  # It exports its entry points and what it shares with the class library
  # and the editor framework (its copies of their inline functions, local
  # statics and type information, which must stay one with theirs), and
  # nothing of its own: its type information and virtual tables bind inside
  # it, and its loading looks up none of them.
  vantor52_namespace_patterns(shared vcl dsgn)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
  file(CONFIGURE OUTPUT ${script}
    CONTENT "{\n  global:\n    Initialize;\n    Finalize;\n    GetPackageInfoTable;\n${shared}  local: *;\n};\n")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
  if(NOT VANTOR52_PACKAGE_ALLOW_UNDEFINED)
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  endif()
endfunction()
