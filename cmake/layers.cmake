# The layers of src/: one static library per folder, zorvant_<layer>, linked only to the layers
# below it. Two things keep a layer's headers away from the layers that do not link it:
# - an include root per layer: <build>/include/<layer> holds one entry, <layer>, a link to
#   src/<layer>. The library gives this root (and no other folder of src/) to itself and to what
#   links it, so "orbits/kepler.h" is found in orbits and in the layers that link orbits, and the
#   compiler finds no such file anywhere else;
# - the check cmake/check_layers.cmake, run by every build and by the test SourceLayers: it reads
#   the link graph written below (<build>/layer_links.cmake) and refuses an include of a layer that
#   the including one does not link, an include with "..", and a link graph with a circle in it.
set(ZORVANT_LINK_GRAPH ${CMAKE_BINARY_DIR}/layer_links.cmake)

# A layer: its library, its include root, and its place in the link graph.
function(zorvant_add_layer layer)
  add_library(zorvant_${layer} STATIC ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  target_include_directories(zorvant_${layer} PUBLIC ${root})
  set_property(GLOBAL APPEND PROPERTY ZORVANT_LAYERS ${layer})
endfunction()

# The layers among the entries of a link list, by their names ("zorvant_orbits" -> "orbits"). A
# "$<LINK_ONLY:...>" entry, which a PRIVATE link leaves in a static library's interface, gives its
# user nothing to include and is passed over.
function(zorvant_linked_layers links layers out)
  set(found "")
  foreach(entry ${links})
    if(entry MATCHES "^zorvant_(.+)$" AND CMAKE_MATCH_1 IN_LIST layers)
      list(APPEND found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Writes the link graph once every folder has been read (deferred to the end of the top folder):
# for each layer the layers it links (links_<layer>) and those it passes on to its users
# (public_<layer>); links_program for the program's own sources, the files directly in src/.
function(zorvant_write_link_graph)
  get_property(layers GLOBAL PROPERTY ZORVANT_LAYERS)
  set(text "# The layers of src/ and their links, written by cmake/layers.cmake.\n")
  string(APPEND text "set(layers ${layers})\n")
  foreach(layer ${layers})
    get_target_property(links zorvant_${layer} LINK_LIBRARIES)
    get_target_property(interface zorvant_${layer} INTERFACE_LINK_LIBRARIES)
    zorvant_linked_layers("${links}" "${layers}" linked)
    zorvant_linked_layers("${interface}" "${layers}" passed_on)
    string(APPEND text "set(links_${layer} ${linked})\nset(public_${layer} ${passed_on})\n")
  endforeach()
  get_target_property(links zorvant2 LINK_LIBRARIES)
  zorvant_linked_layers("${links}" "${layers}" linked)
  string(APPEND text "set(links_program ${linked})\n")
  # Rewritten only when it changes, so that the check reruns only then.
  file(WRITE ${ZORVANT_LINK_GRAPH}.new "${text}")
  file(COPY_FILE ${ZORVANT_LINK_GRAPH}.new ${ZORVANT_LINK_GRAPH} ONLY_IF_DIFFERENT)
  file(REMOVE ${ZORVANT_LINK_GRAPH}.new)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorvant_write_link_graph)

# The check in every build: again whenever a source of src/, the check or the link graph changes.
file(GLOB_RECURSE ZORVANT_LAYER_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layers_checked
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLINK_GRAPH=${ZORVANT_LINK_GRAPH}
          -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers_checked
  DEPENDS ${ZORVANT_LAYER_SOURCES} ${ZORVANT_LINK_GRAPH} ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking the layers of src/"
  VERBATIM)
add_custom_target(layer_check ALL DEPENDS ${CMAKE_BINARY_DIR}/layers_checked)
