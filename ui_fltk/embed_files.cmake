# Writes a C++ file that holds each input file's bytes, named after the file
# without its extension. Run at build time:
#   cmake -DOUTPUT=out.cpp "-DINPUTS=a.bmp;b.bmp" -P embed_files.cmake
set(arrays "")
set(rows "")
foreach(input IN LISTS INPUTS)
  get_filename_component(id "${input}" NAME_WE)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Sixteen bytes a line keeps the generated file readable in a diff viewer.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char k_${id}[] = {\n    ${bytes}\n};\n")
  string(APPEND rows "    {\"${id}\", {k_${id}, ${size}}},\n")
endforeach()

set(text "// Generated from resources/ by embed_files.cmake; do not edit.
#include \"ui_fltk/pictures.h\"

namespace toravell {

namespace {
${arrays}
const EmbeddedFile kFiles[] = {
${rows}};
}  // namespace

std::span<const EmbeddedFile> embeddedPictureFiles() { return kFiles; }

}  // namespace toravell
")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
