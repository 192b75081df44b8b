# Writes a C++ source that holds a file's bytes: cmake -DINPUT=FILE -DOUTPUT=SOURCE.cpp
# -DNAME=Namespace::array -P EmbedFile.cmake, for `extern const unsigned char array[]` and
# `extern const std::size_t arraySize` declared where they are used.
file(READ ${INPUT} bytes HEX)
get_filename_component(inputName ${INPUT} NAME)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
string(REGEX MATCH "^(.*)::([^:]+)$" name "${NAME}")
set(namespace ${CMAKE_MATCH_1})
set(array ${CMAKE_MATCH_2})
file(WRITE ${OUTPUT} "// Made by cmake/EmbedFile.cmake from ${inputName}.\n#include <cstddef>\n\nnamespace ${namespace} {\n\n"
     "extern const unsigned char ${array}[] = {\n${bytes}};\nextern const std::size_t ${array}Size = ${size};\n\n}\n")
