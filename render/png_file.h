// Writes pictures as PNG files, compressed with libdeflate, tuned for panel pictures: large areas
// of one colour and few distinct colours.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace render {

// Writes an ARGB32 image surface (premultiplied alpha) as a PNG of 8 bits per channel, alpha
// undone as Cairo undoes it, so that reading the file back gives the same pixels as a file Cairo
// wrote. A picture with no transparent pixel is written without an alpha channel. The file
// replaces `path` whole or not at all (fileio/output_file.h). Throws RenderError naming the path
// when the file cannot be written; a path that is not a regular file is refused before the
// picture is encoded.
void write_png_file(cairo_surface_t* surface, const std::filesystem::path& path);

// The rectangle (x, y, width, height), which must lie within the ARGB32 surface, as the bytes of
// a PNG written as write_png_file writes a file: the same pixels. Throws RenderError when it cannot
// be encoded.
std::string encode_png(cairo_surface_t* surface, int x, int y, int width, int height);

}  // namespace render
