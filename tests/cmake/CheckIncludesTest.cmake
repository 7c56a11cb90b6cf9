# Plants one include in a small tree of the piece's folders and runs the
# layering check on it: each case must pass or fail as its row says, and a
# failure must name the planted file.
#
#   cmake -D CHECK=<CheckIncludes.cmake> -D SOURCE_DIR=<root> -D WORK_DIR=<scratch> -P CheckIncludesTest.cmake

cmake_minimum_required(VERSION 3.25)

# name | planted file | its include line | expected: pass or fail
set(cases
  "system_includes_gui|platform/system/Sound.cpp|#include \"platform/gui/TApplication.h\"|fail"
  "graphics_includes_text|platform/graphics/TCanvas.cpp|#include \"platform/text/TFont.h\"|fail"
  "text_includes_gui_header|platform/text/TFont.h|#include \"platform/gui/TControl.h\"|fail"
  "dialogue_includes_platform|dialogue/TalkStep.cpp|#include \"platform/system/Cp932.h\"|fail"
  "ambience_includes_ui|ambience/Clock.cpp|  #  include \"ui/Main.h\"|fail"
  "ui_includes_app|ui/Main.cpp|#include \"app/Start.h\"|fail"
  "header_without_folder|platform/gui/TForm.cpp|#include \"TControl.h\"|fail"
  "xlib_in_graphics|platform/graphics/JpegCodec.cpp|#include <X11/Xlib.h>|fail"
  "xlib_in_the_shared_system_code|platform/system/Errors.cpp|#include <X11/Xlib.h>|fail"
  "speechd_in_the_shared_system_code|platform/system/Announcement.cpp|#include <libspeechd.h>|fail"
  "speechd_in_web_code|platform/system/web/Announcer.cpp|#include <libspeechd.h>|fail"
  "emscripten_on_the_desktop|platform/system/desktop/Sound.cpp|#include <emscripten.h>|fail"
  "web_code_includes_gui|platform/system/web/Sound.cpp|#include \"platform/gui/TApplication.h\"|fail"
  "shared_code_includes_desktop_header|platform/system/Sound.cpp|#include \"platform/system/desktop/XErrors.h\"|fail"
  "gui_includes_desktop_header|platform/gui/TApplication.cpp|#include \"platform/system/desktop/DesktopSettings.h\"|fail"
  "web_code_includes_desktop_header|platform/system/web/WindowSystem.cpp|#include \"platform/system/desktop/XErrors.h\"|fail"
  "code_in_an_unknown_target|platform/system/mobile/Sound.cpp|#include <string>|fail"
  "sdl_ttf_in_gui|platform/gui/TLabel.cpp|#include <SDL2/SDL_ttf.h>|fail"
  "jpeglib_in_system|platform/system/MappedFile.cpp|#include <jpeglib.h>|fail"
  "sdl_in_ambience|ambience/Clock.cpp|#include <SDL2/SDL.h>|fail"
  "code_outside_the_layers|platform/Stray.cpp|#include <string>|fail"
  "code_in_an_unknown_layer|platform/widgets/TEdit.cpp|#include <string>|fail"
  "text_includes_graphics|platform/text/TextPainter.cpp|#include \"platform/graphics/TCanvas.h\"|pass"
  "sdl_ttf_in_text|platform/text/FontCache.h|#include <SDL2/SDL_ttf.h>|pass"
  "xlib_in_desktop_system_code|platform/system/desktop/Screen.cpp|#include <X11/Xlib.h>|pass"
  "speechd_in_desktop_system_code|platform/system/desktop/Announcer.cpp|#include <libspeechd.h>|pass"
  "fontconfig_in_desktop_text_code|platform/text/desktop/FontResolver.cpp|#include <fontconfig/fontconfig.h>|pass"
  "emscripten_in_web_code|platform/system/web/Sound.cpp|#include <emscripten.h>|pass"
  "desktop_code_includes_desktop_header|platform/system/desktop/WindowSystem.cpp|#include \"platform/system/desktop/XErrors.h\"|pass"
  "web_code_includes_its_layer|platform/system/web/Cp932.cpp|#include \"platform/system/Cp932.h\"|pass"
  "gui_includes_system|platform/gui/TApplication.cpp|#include \"platform/system/Sound.h\"|pass"
  "ui_includes_every_lower_folder|ui/Main.cpp|#include \"dialogue/TalkStep.h\"\n#include \"ambience/Clock.h\"\n#include \"platform/gui/TForm.h\"|pass"
  "app_includes_ui|app/main.cpp|#include \"ui/Main.h\"|pass"
  "standard_headers_anywhere|dialogue/TalkScript.cpp|#include <vector>|pass")

function(run_check root out_rc out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${root} -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures 0)
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 planted)
  list(GET fields 2 include)
  list(GET fields 3 expected)
  string(REPLACE "\\n" "\n" include "${include}")

  set(root ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${planted} "${include}\n")
  run_check(${root} rc output)

  if(expected STREQUAL "pass" AND NOT rc EQUAL 0)
    message(SEND_ERROR "${name}: refused an allowed include:\n${output}")
    math(EXPR failures "${failures} + 1")
  elseif(expected STREQUAL "fail" AND rc EQUAL 0)
    message(SEND_ERROR "${name}: let ${planted} through")
    math(EXPR failures "${failures} + 1")
  elseif(expected STREQUAL "fail" AND NOT output MATCHES "${planted}")
    message(SEND_ERROR "${name}: the report does not name ${planted}:\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# The piece's own tree keeps the arrows.
run_check(${SOURCE_DIR} rc output)
if(NOT rc EQUAL 0)
  message(SEND_ERROR "the source tree breaks the layering:\n${output}")
endif()
