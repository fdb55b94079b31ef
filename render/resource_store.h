// The bitmaps of the gauge modules, read from a resources folder (resources/MODULE/ID.bmp) and
// kept decoded, each in the forms the renderer puts it on a gauge.
#pragma once

#include <cairo.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bitmap_file.h"
#include "manifest.h"
#include "picture.h"

namespace render {

// How a bitmap is put on a gauge.
enum class BitmapUse {
    Opaque,   // every pixel drawn
    Keyed,    // black RGB(0, 0, 0) is transparent (IMAGE_USE_TRANSPARENCY)
    Opening,  // a window's opening, as a mask: opaque where the pixel is RGB(1, 1, 1)
    Frame,  // what a window draws over what it shows: every pixel but RGB(0, 0, 0) and RGB(1, 1, 1)
};

class ResourceStore {
  public:
    explicit ResourceStore(std::filesystem::path directory);
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    const std::filesystem::path& directory() const { return directory_; }

    // Bitmap `id` of `module` as a Cairo image surface for the use and light, owned by the store.
    // Each file is read once, and only when it has the size and depth its module's manifest
    // (MODULE/bitmaps.tsv) gives it. Throws RenderError naming the module and the id when the file
    // is missing or malformed, or the manifest is missing, does not list it or says otherwise.
    cairo_surface_t* surface(const std::string& module, int id, BitmapUse use, Light light);

    // The module's manifest entry of bitmap `id` (kept as long as the store), null when the module
    // does not carry it; throws RenderError when the manifest is missing or malformed.
    const BitmapEntry* listed(const std::string& module, int id);

    // Width and height of a bitmap; throws as surface() does.
    std::pair<int, int> size(const std::string& module, int id);

  private:
    struct Bitmap {
        RgbImage image;
        std::array<cairo_surface_t*, 8> surfaces{};  // by use and light, made when first asked
    };
    Bitmap& bitmap(const std::string& module, int id);
    const Manifest& manifest(const std::string& module);

    std::filesystem::path directory_;
    std::map<std::string, Manifest> manifests_;  // by module, read when first needed
    std::map<std::pair<std::string, int>, std::unique_ptr<Bitmap>> bitmaps_;
};

}  // namespace render
