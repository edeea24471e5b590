# vc_write_links(FILE): every library and program of the build, the folder that
# makes it, what it links (LINK_LIBRARIES), what it hands on to those that link it
# (INTERFACE_LINK_LIBRARIES) and its sources (SOURCES, another library's objects
# among them as $<TARGET_OBJECTS> makes them), one a line, for the layer check
# (includes.py). Called once every folder has made its targets; the file is
# written when the build is generated.
function(vc_targets_in dir var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    vc_targets_in(${folder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${var} ${targets} PARENT_SCOPE)
endfunction()
function(vc_write_links file)
  vc_targets_in(${PROJECT_SOURCE_DIR} targets)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "LIBRARY|EXECUTABLE")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    string(APPEND text "${target}\t${folder}")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES SOURCES)
      string(APPEND text "\t$<TARGET_PROPERTY:${target},${property}>")
    endforeach()
    string(APPEND text "\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()
