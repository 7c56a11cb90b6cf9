# The piece reads outside files (a picture, a wave, the desktop's settings), so
# an optimised build carries the hardening Debian gives the programs it ships:
# stack protector, fortified functions, format strings checked, relocations
# read-only and bound at start-up, a position-independent executable. The flags
# come from dpkg-buildflags itself, so they follow the distribution's choice.
# Sets SKETCH_HARDENED when they apply.
set(SKETCH_HARDENED OFF)
if(CMAKE_BUILD_TYPE STREQUAL Debug)
  # Fortified functions need the optimiser; a debugging build keeps its own flags.
  return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found (dpkg-dev): built without the distribution's hardening flags")
  return()
endif()

# One kind of the tool's flags, without the optimisation level and the debug
# information, which stay the build type's own. Only the hardening is asked
# for, whatever the packager's environment selects otherwise; DEB_BUILD_OPTIONS
# would drop the fortified functions for its noopt.
function(sketch_hardening_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DEB_BUILD_OPTIONS
            "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O|g)")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

sketch_hardening_flags(CPPFLAGS preprocessor_flags)
sketch_hardening_flags(CFLAGS c_flags)
sketch_hardening_flags(CXXFLAGS cxx_flags)
sketch_hardening_flags(LDFLAGS linker_flags)
add_compile_options(${preprocessor_flags}
  "$<$<COMPILE_LANGUAGE:C>:${c_flags}>"
  "$<$<COMPILE_LANGUAGE:CXX>:${cxx_flags}>")
add_link_options(${linker_flags})
set(SKETCH_HARDENED ON)
string(REPLACE ";" " " shown "${preprocessor_flags};${cxx_flags};${linker_flags}")
message(STATUS "Hardening from dpkg-buildflags: ${shown}")
