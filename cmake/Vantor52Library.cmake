# The shared libraries a package links to: versioned names with their
# SONAME, the generated headers here and every header from include/vantor52
# once installed, a run path to the libraries beside them, and a version
# script that exports the library's namespaces (and the extern "C" SYMBOLS
# named) and nothing else. The
# headers of the build tree are the library's layer's (vantor_layer_headers).
function(vantor_shared_library target)
  cmake_parse_arguments(ARG "" "" "NAMESPACES;SYMBOLS" ${ARGN})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "\$ORIGIN")
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated>
    $<INSTALL_INTERFACE:${VANTOR_INCLUDE_INSTALL_DIR}>)

  string(TOUPPER "${target}_${PROJECT_VERSION_MAJOR}" node)
  vantor52_namespace_patterns(patterns ${ARG_NAMESPACES})
  foreach(symbol ${ARG_SYMBOLS})
    string(APPEND patterns "    ${symbol};\n")
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(CONFIGURE OUTPUT ${script} CONTENT "${node} {\n  global:\n${patterns}  local: *;\n};\n")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
  # Calls and virtual tables inside the library bind to its own functions at
  # link time, not through a search of every library at each start; the
  # library's data stays shared with the program.
  target_link_options(${target} PRIVATE "LINKER:-O1" "LINKER:--as-needed" "LINKER:-Bsymbolic-functions")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()
