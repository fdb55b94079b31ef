# Writes OUT, a C++ source defining panelrun::live_assets() with the bytes of each file of FILES
# (a list separated by '|'), named by its file name.
string(REPLACE "|" ";" files "${FILES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR size "${length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char kAsset${index}[] = {${bytes}0};\n")
  string(APPEND entries "    {\"${name}\", kAsset${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUT}.new" "// Generated from tools/panelrun/live/ by embed_assets.cmake; do not edit.
#include \"live_assets.h\"

namespace panelrun {

namespace {

${arrays}
constexpr LiveAsset kAssets[] = {
${entries}};

}  // namespace

std::span<const LiveAsset> live_assets() {
    return kAssets;
}

}  // namespace panelrun
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
