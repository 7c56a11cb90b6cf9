# Every text of the piece is held in code page 932, as the window system of the
# original desktop did: narrow string literals are stored in that code page, so a
# Japanese literal in the source is already the byte string the program uses.
# The browser's compiler stores literals only in UTF-8: it builds a copy of the
# sources whose literals were already written in code page 932 (tools/Cp932Sources).
add_compile_options(
  $<$<COMPILE_LANGUAGE:CXX>:-finput-charset=UTF-8>
  $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=CP932>)
