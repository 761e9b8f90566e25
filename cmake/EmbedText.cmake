# Writes a C++ source whose function returns the bytes of a text file, NUL-terminated.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DHEADER=<include> -DFUNCTION=<name> -P EmbedText.cmake
# The bytes go in as a char array, not a string literal: no delimiter can collide with the text
# and no compiler limit on literal length applies.
foreach(var INPUT OUTPUT HEADER FUNCTION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedText: ${var} is not set")
  endif()
endforeach()

file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "EmbedText: ${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line (CMake's regular expressions have no {n}).
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
get_filename_component(dir ${INPUT} DIRECTORY)
get_filename_component(dir ${dir} NAME)
get_filename_component(name ${INPUT} NAME)
set(name ${dir}/${name})

file(WRITE ${OUTPUT} "// Generated from ${name} by cmake/EmbedText.cmake; edit ${name}, not this file.
#include \"${HEADER}\"

namespace {
constexpr char kText[] = {
    ${bytes}0x00};
}  // namespace

const char* ${FUNCTION}() { return kText; }
")
