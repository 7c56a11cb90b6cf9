# Writes the copy of the sources that the browser's build compiles, with the
# narrow literals already in code page 932. It encodes with the program's own
# converter (iconv), compiled in from the system library's sources, so that
# scripts/web.sh can build it alone (tools/host) on a machine without the
# desktop's libraries.
set(sketch_root ${CMAKE_CURRENT_LIST_DIR}/..)
add_library(cp932_literals STATIC ${sketch_root}/tools/Cp932Literals.cpp)
target_include_directories(cp932_literals PUBLIC ${sketch_root})
add_executable(cp932_sources ${sketch_root}/tools/Cp932Sources.cpp
  ${sketch_root}/platform/system/desktop/Cp932.cpp ${sketch_root}/platform/system/Errors.cpp)
target_link_libraries(cp932_sources PRIVATE cp932_literals)
