# Checks that a program carries the distribution's hardening, and that lintian
# has nothing to say against its package. Expects fail() from InstalledTree.cmake.

function(expect_in_elf case elf what pattern)
  if(NOT elf MATCHES "${pattern}")
    fail(${case} "readelf shows no ${what}")
  endif()
endfunction()

# What the ELF file itself shows, read with readelf. Debian's compiler checks
# the format strings at build time; that leaves no mark in the file.
function(check_elf_hardening case binary)
  execute_process(COMMAND readelf --wide --file-header --program-headers --dynamic --dyn-syms "${binary}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE elf ERROR_VARIABLE complaints)
  if(NOT result EQUAL 0)
    fail(${case} "readelf cannot read ${binary}:\n${complaints}")
    return()
  endif()
  expect_in_elf(${case} "${elf}" "DYN type (a position-independent executable)" "Type: +DYN")
  expect_in_elf(${case} "${elf}" "PIE flag" "\\(FLAGS_1\\)[^\n]* PIE")
  expect_in_elf(${case} "${elf}" "GNU_RELRO segment (read-only relocations)" "GNU_RELRO")
  expect_in_elf(${case} "${elf}" "BIND_NOW flag (binding at start-up)" "\\(FLAGS\\)[^\n]*BIND_NOW")
  expect_in_elf(${case} "${elf}" "call to __stack_chk_fail (the stack protector)" "UND __stack_chk_fail@")
  # A fortified call goes to the C library's checking twin, __memcpy_chk for memcpy.
  expect_in_elf(${case} "${elf}" "call to a __*_chk function (fortified functions)" "UND __[a-z0-9_]+_chk@")
endfunction()

# Debian's own judge of the same, where devscripts is installed. It also asks
# for branch-target marking (x86 IBT and SHSTK), which a program carries only
# when every object linked into it does, the C library's start files included;
# where those lack it, as Debian 12's do, no program can have it.
function(run_hardening_check case binary compiler)
  find_program(HARDENING_CHECK hardening-check)
  if(NOT HARDENING_CHECK)
    message(STATUS "hardening-check is not installed (devscripts): ${binary} is checked with readelf alone")
    return()
  endif()
  set(options "")
  execute_process(COMMAND "${compiler}" -print-file-name=Scrt1.o OUTPUT_VARIABLE start OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND readelf --notes "${start}" OUTPUT_VARIABLE start_notes ERROR_QUIET)
  if(NOT start_notes MATCHES "IBT, SHSTK")
    set(options --nocfprotection)
  endif()
  execute_process(COMMAND "${HARDENING_CHECK}" ${options} "${binary}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT result EQUAL 0)
    fail(${case} "hardening-check ${options} finds a protection missing:\n${report}")
  endif()
endfunction()

function(check_hardened_binary case binary compiler)
  check_elf_hardening(${case} "${binary}")
  run_hardening_check(${case} "${binary}" "${compiler}")
endfunction()

# lintian, where it is installed: no error, no warning, and for a hardened
# build no note on its hardening either.
function(run_lintian case deb hardened)
  find_program(LINTIAN lintian)
  if(NOT LINTIAN)
    message(STATUS "lintian is not installed: ${deb} is not checked with it")
    return()
  endif()
  execute_process(COMMAND "${LINTIAN}" --display-info --tag-display-limit 0 "${deb}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE complaints)
  # 1 says it found errors, which the report shows; anything else is lintian's own failure.
  if(NOT result MATCHES "^[01]$")
    fail(${case} "lintian could not check ${deb}:\n${complaints}")
    return()
  endif()
  set(refused "^[EW]: ")
  if(hardened)
    set(refused "^[EW]: |^[A-Z]: [^ ]+ hardening-")
  endif()
  string(REPLACE "\n" ";" tags "${report}")
  list(FILTER tags INCLUDE REGEX "${refused}")
  if(tags)
    list(JOIN tags "\n" tags)
    fail(${case} "lintian on ${deb}:\n${tags}")
  endif()
endfunction()
