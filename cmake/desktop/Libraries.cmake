# The desktop's libraries, from the system through pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET GLOBAL SDL2_ttf)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
find_package(JPEG REQUIRED)
set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_GLOBAL TRUE)

add_library(Sketch::SDL2 ALIAS PkgConfig::SDL2)
add_library(Sketch::SDL2_ttf ALIAS PkgConfig::SDL2_TTF)
add_library(Sketch::Fontconfig ALIAS PkgConfig::FONTCONFIG)
add_library(Sketch::X11 ALIAS PkgConfig::X11)
add_library(Sketch::JPEG ALIAS JPEG::JPEG)
