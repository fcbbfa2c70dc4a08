cmake_minimum_required(VERSION 3.25)
# The house rules of src/, checked by every build and by ctest:
#   cmake -DSOURCE_DIR=<tree holding src/> -DLINK_GRAPH=<build>/layer_links.cmake -P check_layers.cmake
# - every folder of src/ is a layer of the link graph (cmake/layers.cmake writes it from the
#   libraries' links), and the graph has no circle;
# - a layer includes only itself and the layers it links, with those that they pass on to their
#   users (PUBLIC links); the files directly in src/ only what the program links;
# - no include has ".." in its path (it would reach past the include roots of the layers) and no
#   quoted include is an absolute path;
# - only the kit includes PLplot, cairo or X11;
# - only the ephemeris includes the Swiss Ephemeris library (swephexp.h, sweodef.h);
# - no source file is longer than 400 lines.
if(NOT SOURCE_DIR OR NOT LINK_GRAPH)
  message(FATAL_ERROR "check_layers.cmake needs -DSOURCE_DIR=... and -DLINK_GRAPH=...")
endif()
include(${LINK_GRAPH})  # layers, links_<layer>, public_<layer>, links_program
set(longest_file 400)

# The layers reached from start, following the lists <via>_<layer>; start's own entries included.
function(reach start via out)
  set(seen "")
  set(todo ${start})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST seen)
      list(APPEND seen ${next})
      list(APPEND todo ${${via}_${next}})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

set(problems "")
foreach(layer ${layers})
  reach("${links_${layer}}" links below)
  if(layer IN_LIST below)
    string(APPEND problems "  the links of ${layer} lead back to ${layer}: the layers link in a circle\n")
  endif()
  reach("${links_${layer}}" public reachable)
  set(allowed_${layer} ${layer} ${reachable})
endforeach()
reach("${links_program}" public allowed_program)

file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
foreach(folder ${folders})
  if(IS_DIRECTORY "${SOURCE_DIR}/src/${folder}" AND NOT folder IN_LIST layers)
    string(APPEND problems "  src/${folder}/ is no layer: give it a library with zorvant_add_layer\n")
  endif()
endforeach()

file(GLOB_RECURSE sources "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
foreach(source ${sources})
  file(RELATIVE_PATH relative "${SOURCE_DIR}/src" "${source}")
  string(REGEX MATCH "^[^/]+" folder "${relative}")
  if(folder STREQUAL relative)
    set(folder program)  # main.cpp and its like stand on top of everything the program links
  endif()
  file(STRINGS "${source}" lines)
  list(LENGTH lines line_count)
  if(line_count GREATER longest_file)
    string(APPEND problems "  ${relative}: ${line_count} lines (at most ${longest_file})\n")
  endif()
  if(NOT folder IN_LIST layers AND NOT folder STREQUAL "program")
    continue()  # named above as no layer
  endif()
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]*)")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      string(APPEND problems "  ${relative}: an include with \"..\": ${line}\n")
    elseif(quote STREQUAL "\"" AND path MATCHES "^/")
      string(APPEND problems "  ${relative}: an include by an absolute path: ${line}\n")
    elseif(quote STREQUAL "\"" AND path MATCHES "^([^/]+)/")
      set(included "${CMAKE_MATCH_1}")
      if(included IN_LIST layers AND NOT included IN_LIST allowed_${folder})
        string(APPEND problems "  ${relative}: ${folder} does not link ${included}: ${line}\n")
      endif()
    endif()
    if(NOT folder STREQUAL "kit" AND line MATCHES "#[ \t]*include[ \t]*<(plplot|X11|cairo)")
      string(APPEND problems "  ${relative}: only the kit includes ${CMAKE_MATCH_1}: ${line}\n")
    endif()
    if(NOT folder STREQUAL "ephemeris" AND line MATCHES "#[ \t]*include[ \t]*[<\"](swephexp|sweodef|swephlib|sweph)\\.h")
      string(APPEND problems "  ${relative}: only the ephemeris includes ${CMAKE_MATCH_1}.h: ${line}\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "The layers of src/ are broken:\n${problems}")
endif()
message(STATUS "src/ keeps its layers")
