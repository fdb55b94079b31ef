// The bitmap manifest of a module: resources/MODULE/bitmaps.tsv lists every bitmap the module's
// gauges name, with the size and depth it must have. The artwork generator draws to it and the
// resource checks hold the files to it.
//
// Format: one bitmap a line, tab-separated: id, width, height, bits per pixel (8 or 24), and what
// the picture shows; '#' starts a comment line.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace render {

struct BitmapEntry {
    int id = 0;
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    std::string what;
};

using Manifest = std::map<int, BitmapEntry>;

// Throws BitmapError naming the file and line for a malformed manifest, and for a file that is
// not a regular file or beyond the bounds of every text input (fileio/input_file.h).
Manifest read_manifest(const std::filesystem::path& path);

// resources/MODULE/ID.bmp
std::filesystem::path bitmap_path(const std::filesystem::path& resources, const std::string& module,
                                  int id);

}  // namespace render
