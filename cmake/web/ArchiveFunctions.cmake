# Writes the functions that static libraries define, one a line, as
# emscripten's ASYNCIFY lists take them.
#   cmake -DNM=<nm> -DOUTPUT=<file> -DLIBRARIES=<a;b;...> -P ArchiveFunctions.cmake
set(functions "")
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND "${NM}" --defined-only "${library}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]* [Tt] [^\n]+" lines "${symbols}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".* [Tt] " "" name "${line}")
    list(APPEND functions "${name}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES functions)
list(SORT functions)
list(JOIN functions "\n" text)
file(WRITE "${OUTPUT}" "${text}\n")
