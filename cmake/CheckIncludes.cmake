# Fails when a source includes against the arrows between the folders:
#
#   app -> ui -> dialogue, ambience, platform (any of its layers)
#   platform/gui -> platform/text -> platform/graphics -> platform/system
#
# and when a library's headers are included outside the layer that links it.
# Project headers are named from the source root ("platform/text/TFont.h"), so
# the folder of every include can be read from the include alone.
#
#   cmake -D SOURCE_DIR=<root> [-D STAMP=<file to touch on success>] -P CheckIncludes.cmake

cmake_minimum_required(VERSION 3.25)

# The lists inside a rule are written with commas: a CMake list cannot hold lists.
set(platform_layers platform/system platform/graphics platform/text platform/gui)
list(JOIN platform_layers "," platform)

# Each folder, then the folders whose headers it may include besides its own.
set(folder_rules
  "platform/system"
  "platform/graphics|platform/system"
  "platform/text|platform/system,platform/graphics"
  "platform/gui|platform/system,platform/graphics,platform/text"
  "dialogue"
  "ambience"
  "ui|dialogue,ambience,${platform}"
  "app|ui,dialogue,ambience,${platform}")

# A library's headers, most specific first, then the folders that may include
# them (a folder's subfolders with it).
set(library_rules
  "SDL2/SDL_ttf.h|platform/text"
  "SDL2/|${platform}"
  "X11/|platform/system/desktop"
  "iconv.h|platform/system/desktop"
  "libspeechd.h|platform/system/desktop"
  "fontconfig/|platform/text/desktop"
  "emscripten.h|platform/system/web,platform/text/web"
  "emscripten/|platform/system/web,platform/text/web"
  "jpeglib.h|platform/graphics"
  "jerror.h|platform/graphics")

# Where a layer keeps what differs between the targets.
set(target_subfolders desktop web)

function(split_rule rule out_head out_tail)
  string(FIND "${rule}" "|" bar)
  if(bar EQUAL -1)
    set(${out_head} "${rule}" PARENT_SCOPE)
    set(${out_tail} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "${rule}" 0 ${bar} head)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${rule}" ${after} -1 tail)
    string(REPLACE "," ";" tail "${tail}")
    set(${out_head} "${head}" PARENT_SCOPE)
    set(${out_tail} "${tail}" PARENT_SCOPE)
  endif()
endfunction()

function(lies_in dir folders out)
  set(inside FALSE)
  foreach(folder IN LISTS folders)
    string(FIND "${dir}/" "${folder}/" at)
    if(at EQUAL 0)
      set(inside TRUE)
    endif()
  endforeach()
  set(${out} ${inside} PARENT_SCOPE)
endfunction()

# The verdict on one include of a file in `dir`, part of `folder`, empty when
# it is allowed.
function(judge_include dir folder allowed header quoted out)
  set(verdict "")
  if(quoted)
    get_filename_component(header_folder "${header}" DIRECTORY)
    get_filename_component(header_subfolder "${header_folder}" NAME)
    if(header_folder STREQUAL "")
      set(verdict "names a header without its folder (name it from the source root)")
    elseif(header_subfolder IN_LIST target_subfolders)
      # A target's own header serves only the code beside it.
      if(NOT dir STREQUAL header_folder)
        set(verdict "includes ${header}, which only the code beside it may use")
      endif()
    elseif(NOT header_folder STREQUAL folder AND NOT header_folder IN_LIST allowed)
      set(verdict "includes ${header}, which ${folder} may not depend on")
    endif()
  else()
    foreach(rule IN LISTS library_rules)
      split_rule("${rule}" prefix owners)
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0)
        lies_in("${dir}" "${owners}" owned)
        if(NOT owned)
          list(JOIN owners ", " owner_names)
          set(verdict "includes <${header}>, which only ${owner_names} may use")
        endif()
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${verdict}" PARENT_SCOPE)
endfunction()

function(check_file root file folder allowed out_problems)
  set(problems "")
  get_filename_component(dir "${file}" DIRECTORY)
  file(STRINGS "${root}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      judge_include("${dir}" "${folder}" "${allowed}" "${CMAKE_MATCH_1}" TRUE verdict)
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      judge_include("${dir}" "${folder}" "${allowed}" "${CMAKE_MATCH_1}" FALSE verdict)
    else()
      set(verdict "")
    endif()
    if(verdict)
      list(APPEND problems "${file}: ${verdict}")
    endif()
  endforeach()
  set(${out_problems} "${problems}" PARENT_SCOPE)
endfunction()

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Give the source root: -D SOURCE_DIR=...")
endif()

set(problems "")

# A source folder without a rule would be checked against nothing.
include(${CMAKE_CURRENT_LIST_DIR}/SourceFolders.cmake)
set(ruled_folders "")
foreach(rule IN LISTS folder_rules)
  split_rule("${rule}" folder allowed)
  string(REGEX REPLACE "/.*" "" top "${folder}")
  list(APPEND ruled_folders "${top}")
endforeach()
foreach(folder IN LISTS SKETCH_SOURCE_FOLDERS)
  if(NOT folder IN_LIST ruled_folders)
    list(APPEND problems "${folder}: a source folder with no rule here")
  endif()
endforeach()
foreach(rule IN LISTS folder_rules)
  split_rule("${rule}" folder allowed)
  set(patterns "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(subfolder IN LISTS target_subfolders)
    list(APPEND patterns "${SOURCE_DIR}/${folder}/${subfolder}/*.h" "${SOURCE_DIR}/${folder}/${subfolder}/*.cpp")
  endforeach()
  file(GLOB files RELATIVE "${SOURCE_DIR}" ${patterns})
  foreach(file IN LISTS files)
    check_file("${SOURCE_DIR}" "${file}" "${folder}" "${allowed}" found)
    list(APPEND problems ${found})
  endforeach()
endforeach()

# Code dropped in platform/ itself, or in a folder of it that is no layer, would
# escape the arrows.
file(GLOB_RECURSE platform_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp")
foreach(file IN LISTS platform_files)
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(subfolder "${folder}" NAME)
  get_filename_component(parent "${folder}" DIRECTORY)
  if(subfolder IN_LIST target_subfolders AND parent IN_LIST platform_layers)
    set(folder "${parent}")
  endif()
  if(NOT folder IN_LIST platform_layers)
    list(APPEND problems "${file}: lies outside the layers (platform/system, graphics, text, gui)")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " report)
  message(FATAL_ERROR "Includes against the layering:\n  ${report}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
