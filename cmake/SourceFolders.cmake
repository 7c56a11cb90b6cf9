# The folders of the piece's own code, each after those it builds on. The
# build, the layering check and the page's copy of the sources take them from here.
set(SKETCH_SOURCE_FOLDERS platform ambience dialogue ui app)

# Run as a script (cmake -P cmake/SourceFolders.cmake), it prints them on one
# line, for the shell scripts.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  string(REPLACE ";" " " folders "${SKETCH_SOURCE_FOLDERS}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${folders}")
endif()
