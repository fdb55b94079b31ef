// `panelrun bitmaps`: the bitmaps a module draws with, one line each, "ID WIDTH HEIGHT BITS".
//
// On Windows they are the module's BITMAP resources, read through the system's loader: the file
// is opened as a data file (no code of it runs), each bitmap is loaded with LoadImageW as a DIB
// section and measured with GetObjectW. On Linux the modules read their bitmaps from the
// resources folder, so they are the files RESOURCES/MODULE/ID.bmp the manifest lists, measured
// from their headers. Both list the same for a module built with its bitmaps inside.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace panelrun {

struct ModuleBitmap {
    std::string id;  // the decimal id, or the resource's name for a bitmap named by a string
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
};

// A module or bitmap that cannot be read; the message names the file and the reason.
class BitmapsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bitmaps in id order (named ones after the numbered ones, by name). `resources` is the
// folder the Linux build reads them from. Throws BitmapsError.
std::vector<ModuleBitmap> module_bitmaps(const std::filesystem::path& module,
                                         const std::filesystem::path& resources);

}  // namespace panelrun
