# cmake -D CPACK=... -D CPACK_CONFIG=... -D WORK_DIR=... -D HARDENED=... -D COMPILER=... -D BINDIR=...
#       -D DATADIR=... -D MANDIR=... -D DOCDIR=... -D APP_ID=... -D VERSION=... -P CheckPackage.cmake
#
# Makes the Debian package of this build tree with cpack, as a packager would,
# and checks it with dpkg-deb: its name, its control fields, and that what it
# unpacks is a sound installation under /usr; then with lintian, and for a
# hardened build the program it installs with readelf and hardening-check.

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/InstalledTree.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake")

function(control_field deb field out)
  execute_process(COMMAND dpkg-deb --field "${deb}" ${field} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(check_control deb arch)
  foreach(pair "Package=sketch" "Version=${VERSION}" "Architecture=${arch}" "Section=games")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 field)
    list(GET pair 1 expected)
    control_field("${deb}" ${field} value)
    if(NOT value STREQUAL expected)
      fail(control "${field} is \"${value}\", not \"${expected}\"")
    endif()
  endforeach()
  control_field("${deb}" Depends depends)
  # The packages named, without their versions.
  string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
  string(REGEX REPLACE ", *" ";" names "${names}")
  # The font by hand; the rest computed from the libraries the program links.
  foreach(needed fonts-ipafont-gothic libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libjpeg62-turbo libspeechd2)
    if(NOT needed IN_LIST names)
      fail(control "Depends: ${depends} lacks ${needed}")
    endif()
  endforeach()
endfunction()

# Nothing outside the usual places under /usr: no build paths, no /usr/local.
function(check_listing deb)
  execute_process(COMMAND dpkg-deb --contents "${deb}" OUTPUT_VARIABLE listing)
  string(REGEX MATCHALL "\\./[^\n]*" paths "${listing}")
  foreach(path IN LISTS paths)
    if(NOT path MATCHES "^\\./(usr/|usr/games/.*|usr/share/.*)?$")
      fail(contents "${path} lies outside /usr/games and /usr/share")
    endif()
  endforeach()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND "${CPACK}" -G DEB --config "${CPACK_CONFIG}" -B "${WORK_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(deb "${WORK_DIR}/sketch_${VERSION}_${arch}.deb")
if(NOT result EQUAL 0 OR NOT EXISTS "${deb}")
  message(FATAL_ERROR "cpack made no ${deb}:\n${output}")
endif()

check_control("${deb}" "${arch}")
check_listing("${deb}")
execute_process(COMMAND dpkg-deb --extract "${deb}" "${WORK_DIR}/root" RESULT_VARIABLE result)
if(result EQUAL 0)
  check_tree(unpacked /usr "${WORK_DIR}/root")
  if(HARDENED)
    check_hardened_binary(unpacked "${WORK_DIR}/root/usr/${BINDIR}/sketch" "${COMPILER}")
  endif()
else()
  fail(unpacked "dpkg-deb cannot unpack ${deb}")
endif()
run_lintian(lintian "${deb}" "${HARDENED}")
report_failures()
