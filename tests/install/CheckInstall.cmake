# cmake -D BUILD_DIR=... -D WORK_DIR=... -D BINDIR=... -D DATADIR=... -D MANDIR=... -D DOCDIR=...
#       -D APP_ID=... -D VERSION=... -P CheckInstall.cmake

include("${CMAKE_CURRENT_LIST_DIR}/InstalledTree.cmake")

# Installs into the prefix, staged under destdir when that is not empty.
function(check_case case prefix destdir)
  set(ENV{DESTDIR} "${destdir}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  unset(ENV{DESTDIR})
  if(NOT result EQUAL 0)
    fail(${case} "cmake --install failed:\n${output}")
    return()
  endif()
  check_tree(${case} "${prefix}" "${destdir}")
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
check_case(plain "${WORK_DIR}/plain" "")
# Exec= must quote a program path that holds a space.
check_case(spaced "${WORK_DIR}/with space" "")
# Packagers stage into DESTDIR: the entry names where the files end up, not the stage.
check_case(staged "/opt/sketch-staged" "${WORK_DIR}/stage")

report_failures()
