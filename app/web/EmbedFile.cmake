# Writes a file's bytes as a C++ array, so the page carries its font in the wasm and needs no
# file system:  cmake -DINPUT=<file> -DOUTPUT=<.cpp> -DNAME=<symbol> -P EmbedFile.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){20})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
  "// Generated from ${INPUT} by EmbedFile.cmake.\n"
  "#include <cstddef>\n#include <cstdint>\n\n"
  "namespace sf {\nextern const uint8_t ${NAME}[];\nextern const size_t ${NAME}Size;\n"
  "const uint8_t ${NAME}[] = {\n    ${bytes}\n};\nconst size_t ${NAME}Size = ${size};\n}  // namespace sf\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
