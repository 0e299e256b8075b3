# Each target sees the headers of its own folder and, through the targets it
# links, those of the layers below; a header of a layer above is not on its
# include path, so the build itself refuses such an include.
#
# vantor_layer_headers(TARGET FOLDER [PRIVATE|PUBLIC|INTERFACE]) gives TARGET
# an include root of its own in the build tree, holding links to the headers
# of FOLDER (relative to the project's root) under their in-tree paths, so
# that "host/DsgnIntf.h" is written the same everywhere. A subfolder's
# headers are not linked: a subfolder is a target of its own.
function(vantor_layer_headers target folder)
  set(scope PUBLIC)
  if(ARGC GREATER 2)
    set(scope ${ARGV2})
  endif()
  vantor_layer_root(root ${folder})
  # Only the build tree has these roots; an installed library has its
  # headers under include/vantor52 instead.
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
endfunction()

# Makes the include root of FOLDER (once per configure) and names it in VAR.
function(vantor_layer_root var folder)
  string(REPLACE "/" "_" key ${folder})
  set(root ${CMAKE_BINARY_DIR}/layers/${key})
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  set(${var} ${root} PARENT_SCOPE)
endfunction()

# For the tools above every layer (tests, benchmarks, fuzzers): an include
# root with a link to the whole of FOLDER, subfolders included.
function(vantor_layer_tree target folder)
  string(REPLACE "/" "_" key ${folder})
  set(root ${CMAKE_BINARY_DIR}/layers/tree_${key})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
