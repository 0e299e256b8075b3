# vantor_compile_catalogs(TARGET PREFIX FOLDER SOURCES...)
# Compiles each translation catalog source LANG.ts into FOLDER/PREFIX.LANG.qm
# with lrelease, all built by the custom target TARGET; TARGET_FILES names
# the catalogs for the caller.
function(vantor_compile_catalogs target prefix folder)
  set(catalogs)
  foreach(source ${ARGN})
    get_filename_component(language ${source} NAME_WE)
    set(catalog ${folder}/${prefix}.${language}.qm)
    add_custom_command(OUTPUT ${catalog}
      COMMAND Qt6::lrelease -silent ${source} -qm ${catalog}
      DEPENDS ${source}
      COMMENT "Compiling translation catalog ${prefix}.${language}.qm")
    list(APPEND catalogs ${catalog})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${catalogs})
  set(${target}_FILES ${catalogs} PARENT_SCOPE)
endfunction()
