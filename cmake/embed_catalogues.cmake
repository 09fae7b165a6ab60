# Writes a C++ file that defines builtInCatalogues() with each compiled
# catalogue's bytes, in the order given. Run at build time:
#   cmake -DOUTPUT=out.cpp "-DLANGUAGES=de;pl" "-DINPUTS=de.mo;pl.mo" -P embed_catalogues.cmake
set(arrays "")
set(rows "")
set(k 0)
foreach(language IN LISTS LANGUAGES)
  list(GET INPUTS ${k} input)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line (CMake's regular expressions have no {16}).
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char kCatalogue${k}[] = {\n    ${bytes}\n};\n")
  string(APPEND rows "    {\"${language}\", {reinterpret_cast<const char*>(kCatalogue${k}), ${size}}},\n")
  math(EXPR k "${k} + 1")
endforeach()

if(k EQUAL 0)
  set(body "std::span<const BuiltInCatalogue> builtInCatalogues() { return {}; }\n")
else()
  set(body "namespace {
${arrays}
const BuiltInCatalogue kCatalogues[] = {
${rows}};
}  // namespace

std::span<const BuiltInCatalogue> builtInCatalogues() { return kCatalogues; }
")
endif()

set(text "// Generated from the catalogues by embed_catalogues.cmake; do not edit.
#include \"translation/mo_catalogue.h\"

namespace toravell {

${body}
}  // namespace toravell
")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
