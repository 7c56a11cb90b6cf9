# Finishes the linked page into a site that opens offline and installs:
#   cmake -DSITE=<folder> -DPROGRAM=<name> -DWEB=<the sources' web folder>
#         -DICONS=<folder of the icons> -DFONT_LICENSE=<file> -P FinishSite.cmake
# Copies the icons, the web app manifest and the font's licence beside the
# program, writes the program's files (their names as the page asks for them,
# sizes and digests) into the page, and writes the service worker that keeps
# every file of the site, named after this build.
foreach(variable SITE PROGRAM WEB ICONS FONT_LICENSE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "FinishSite.cmake needs -D${variable}=...")
  endif()
endforeach()

# Each copied file's name in the site, for the service worker to keep.
set(copied "")
function(copy_into_site from name)
  file(COPY_FILE "${from}" "${SITE}/${name}")
  set(copied ${copied} "${name}" PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY "${SITE}/icons" "${SITE}/fonts")
copy_into_site("${WEB}/manifest.webmanifest" manifest.webmanifest)
foreach(size 48 192 512)
  copy_into_site("${ICONS}/${size}x${size}.png" "icons/${size}x${size}.png")
endforeach()
copy_into_site("${FONT_LICENSE}" fonts/IPAPGothic-LICENSE.txt)

# The program's files are asked for under a name that changes with their
# content, so that no cache hands a page the files of another build.
set(program_files "")
set(kept_files "")
foreach(extension js wasm data)
  set(name "${PROGRAM}.${extension}")
  file(SIZE "${SITE}/${name}" size)
  file(SHA256 "${SITE}/${name}" digest)
  string(SUBSTRING "${digest}" 0 16 tag)
  list(APPEND program_files "\"${name}\": {\"url\": \"${name}?v=${tag}\", \"size\": ${size}, \"sha256\": \"${digest}\"}")
  list(APPEND kept_files "{\"url\": \"${name}?v=${tag}\", \"sha256\": \"${digest}\"}")
endforeach()
list(JOIN program_files ", " program_files)

file(READ "${SITE}/index.html" page)
string(FIND "${page}" "@SKETCH_PROGRAM_FILES@" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SITE}/index.html has no place for the program's files")
endif()
string(REPLACE "@SKETCH_PROGRAM_FILES@" "{${program_files}}" page "${page}")
file(WRITE "${SITE}/index.html" "${page}")

file(SHA256 "${SITE}/index.html" digest)
list(PREPEND kept_files "{\"url\": \"./\", \"sha256\": \"${digest}\"}")
foreach(name IN LISTS copied)
  file(SHA256 "${SITE}/${name}" digest)
  list(APPEND kept_files "{\"url\": \"${name}\", \"sha256\": \"${digest}\"}")
endforeach()
list(JOIN kept_files ",\n  " SKETCH_SITE_FILES)
set(SKETCH_SITE_FILES "[\n  ${SKETCH_SITE_FILES}\n]")
string(SHA256 version "${SKETCH_SITE_FILES}")
string(SUBSTRING "${version}" 0 16 SKETCH_SITE_VERSION)
configure_file("${WEB}/service-worker.js" "${SITE}/service-worker.js" @ONLY)
