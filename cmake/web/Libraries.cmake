# The browser's libraries: static WebAssembly builds of Debian's sources, in the
# prefix that scripts/web.sh makes and passes on in CMAKE_PREFIX_PATH.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(libjpeg-turbo REQUIRED CONFIG)
# FreeType comes with SDL2_ttf; the page's link reads its functions too.
foreach(target SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static libjpeg-turbo::jpeg-static Freetype::Freetype)
  set_target_properties(${target} PROPERTIES IMPORTED_GLOBAL TRUE)
endforeach()

add_library(Sketch::SDL2 ALIAS SDL2::SDL2-static)
add_library(Sketch::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
add_library(Sketch::JPEG ALIAS libjpeg-turbo::jpeg-static)

# Exceptions are off in the browser unless both the compiler and the linker
# are told; a throw would otherwise end the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
