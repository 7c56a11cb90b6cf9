# The program as a page: index.html with its .js, .wasm and .data files in
# site/, a static folder any web server can host, with the icons, the web app
# manifest and the service worker that let it open offline and install.
#   SKETCH_WEB_ASSETS        the folder holding "[]", preloaded as /[] (the
#                            picture left out with SKETCH_WEB_WITHOUT_PICTURE,
#                            for the tests), and data/icons
#   SKETCH_WEB_FONT          the face the page draws with, preloaded into /fonts
#   SKETCH_WEB_FONT_LICENSE  its licence, shipped beside the page
set(SKETCH_WEB_ASSETS "${PROJECT_SOURCE_DIR}" CACHE PATH "Folder that holds the [] folder")
set(SKETCH_WEB_FONT "" CACHE FILEPATH "The font file the page ships")
set(SKETCH_WEB_FONT_LICENSE "" CACHE FILEPATH "The licence of the font the page ships")
option(SKETCH_WEB_WITHOUT_PICTURE "Leave the picture out of the page" OFF)
if(NOT SKETCH_WEB_FONT OR NOT SKETCH_WEB_FONT_LICENSE)
  message(FATAL_ERROR "The page needs a font and its licence: -DSKETCH_WEB_FONT=... -DSKETCH_WEB_FONT_LICENSE=...")
endif()

set(preloads "--preload-file=${SKETCH_WEB_ASSETS}/[]/r1.wav@/[]/r1.wav"
             "--preload-file=${SKETCH_WEB_FONT}@/fonts/IPAPGothic.ttf")
if(NOT SKETCH_WEB_WITHOUT_PICTURE)
  list(APPEND preloads "--preload-file=${SKETCH_WEB_ASSETS}/[]/sketch5422493.jpg@/[]/sketch5422493.jpg")
endif()

# The libraries' own code never waits for the browser, so none of it is on
# the stack while the page sleeps: their calls back into the program read
# data and raise errors, never wait. ASYNCIFY leaves it as it is, which makes
# the program smaller, quicker for the browser to compile, and the decoding
# and the fonts faster. SDL stays instrumented: SDL_Delay sleeps.
set(never_waiting "${CMAKE_BINARY_DIR}/never-waiting.txt")
add_custom_command(OUTPUT "${never_waiting}"
  COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DOUTPUT=${never_waiting}"
          "-DLIBRARIES=$<TARGET_FILE:Sketch::SDL2_ttf>$<SEMICOLON>$<TARGET_FILE:Freetype::Freetype>$<SEMICOLON>$<TARGET_FILE:Sketch::JPEG>"
          -P "${PROJECT_SOURCE_DIR}/cmake/web/ArchiveFunctions.cmake"
  DEPENDS "${PROJECT_SOURCE_DIR}/cmake/web/ArchiveFunctions.cmake"
  VERBATIM)
add_custom_target(never_waiting DEPENDS "${never_waiting}")
add_dependencies(sketch never_waiting)

set_target_properties(sketch PROPERTIES
  OUTPUT_NAME index
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site
  LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/shell.html;${PROJECT_SOURCE_DIR}/cmake/web/LibraryFunctions.json;\
${PROJECT_SOURCE_DIR}/web/service-worker.js;${PROJECT_SOURCE_DIR}/web/manifest.webmanifest;\
${PROJECT_SOURCE_DIR}/cmake/web/FinishSite.cmake;${never_waiting}"
  RULE_LAUNCH_LINK "bash ${PROJECT_SOURCE_DIR}/cmake/web/link-quietly")
target_link_options(sketch PRIVATE
  # The message loop and the modal box block as on the desktop; the page
  # yields to the browser whenever they wait.
  -sASYNCIFY
  "-sASYNCIFY_REMOVE=@${never_waiting}"
  -sALLOW_MEMORY_GROWTH
  # The last-resort report names the code address of an error.
  -sUSE_OFFSET_CONVERTER
  # main's return ends the page's program: the shell then clears the canvas.
  -sEXIT_RUNTIME
  # Debian's emscripten 3.1.6: its HTML minifier crashes, and SDL's audio
  # needs two library functions kept (named in a file: their names begin
  # with "$", which a shell would take for variables).
  -sMINIFY_HTML=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/LibraryFunctions.json"
  "--shell-file=${PROJECT_SOURCE_DIR}/web/shell.html"
  ${preloads})
add_custom_command(TARGET sketch POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=$<TARGET_FILE_DIR:sketch> -DPROGRAM=$<TARGET_FILE_BASE_NAME:sketch>
          -DWEB=${PROJECT_SOURCE_DIR}/web
          -DICONS=${SKETCH_WEB_ASSETS}/data/icons -DFONT_LICENSE=${SKETCH_WEB_FONT_LICENSE}
          -P ${PROJECT_SOURCE_DIR}/cmake/web/FinishSite.cmake
  VERBATIM)
