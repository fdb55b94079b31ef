/*
 * Keeps each gauge bitmap decoded once and turns it into Cairo surfaces when first asked.
 * surface() and size() go through bitmap(), which caches by module and id and, on a miss, reads
 * the file with a callback that checks its header against the module's manifest (read once per
 * module by manifest()). surface() then picks one of eight slots per bitmap by use and light and
 * fills it the first time with make_surface, which writes raw Cairo memory through fill_argb or
 * fill_mask. The destructor frees every surface made.
 */
#include "resource_store.h"

#include <cstring>
#include <sstream>

namespace render {

namespace {

std::string bitmap_name(const std::string& module, int id) {
    std::ostringstream out;
    // Module X and id 26 give "X bitmap 26 (0x1A)".
    out << module << " bitmap " << id << " (0x" << std::hex << std::uppercase << id << ")";
    return out.str();
}

std::string describe(int width, int height, int bits_per_pixel) {
    return std::to_string(width) + " x " + std::to_string(height) + " at " +
           std::to_string(bits_per_pixel) + " bits per pixel";
}

// Fills `data` (rows `stride` bytes apart) with the picture's pixels as ARGB32 for one use and
// light. Each combination is a loop of its own, so that no pixel tests what the whole picture
// shares.
template <BitmapUse Use, Light L>
void fill_argb(const RgbImage& image, unsigned char* data, int stride) {
    // The RGB bytes are one run, three a pixel with no row padding, while surface rows start
    // `stride` bytes apart. A clear pixel is stored as 0, fully transparent in premultiplied
    // ARGB32; any other pixel gets alpha 0xFF, so premultiplying changes nothing. memcpy writes
    // the word in native byte order, as Cairo keeps ARGB32.
    const std::uint8_t* p = image.rgb.data();
    for (int y = 0; y < image.height; ++y) {
        unsigned char* row = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < image.width; ++x, p += 3, row += 4) {
            const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            const bool opening = p[0] == 1 && p[1] == 1 && p[2] == 1;
            const bool clear = (Use == BitmapUse::Keyed && black) ||
                               (Use == BitmapUse::Frame && (black || opening));
            std::uint32_t argb = 0;
            if (!clear) {
                const Rgb c = lit({p[0], p[1], p[2]}, L);
                argb = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
            }
            std::memcpy(row, &argb, 4);
        }
    }
}

template <BitmapUse Use>
void fill_argb(const RgbImage& image, unsigned char* data, int stride, Light light) {
    // Turns the run-time light into a template argument; any light but Night takes the Day loop.
    if (light == Light::Night)
        fill_argb<Use, Light::Night>(image, data, stride);
    else
        fill_argb<Use, Light::Day>(image, data, stride);
}

// An opening's mask: opaque where the pixel is RGB(1, 1, 1).
void fill_mask(const RgbImage& image, unsigned char* data, int stride) {
    const std::uint8_t* p = image.rgb.data();
    for (int y = 0; y < image.height; ++y) {
        unsigned char* row = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < image.width; ++x, p += 3)
            row[x] = (p[0] == 1 && p[1] == 1 && p[2] == 1) ? 0xFF : 0;
    }
}

// An ARGB32 (premultiplied) or A8 surface made from an RGB picture.
cairo_surface_t* make_surface(const RgbImage& image, BitmapUse use, Light light) {
    const bool mask = use == BitmapUse::Opening;
    cairo_surface_t* s = cairo_image_surface_create(mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32,
                                                    image.width, image.height);
    // Cairo reports a failed creation through the surface's status, not a null pointer, so that
    // surface is destroyed before throwing.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw RenderError("cannot make a surface of " + std::to_string(image.width) + " x " +
                          std::to_string(image.height) + " pixels");
    }
    // Flushed before its memory is written directly and marked dirty after, so Cairo neither keeps
    // pending drawing nor stale copies of these pixels.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    switch (use) {
        case BitmapUse::Opening:
            fill_mask(image, data, stride);
            break;
        case BitmapUse::Opaque:
            fill_argb<BitmapUse::Opaque>(image, data, stride, light);
            break;
        case BitmapUse::Keyed:
            fill_argb<BitmapUse::Keyed>(image, data, stride, light);
            break;
        case BitmapUse::Frame:
            fill_argb<BitmapUse::Frame>(image, data, stride, light);
            break;
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

ResourceStore::ResourceStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

ResourceStore::~ResourceStore() {
    for (auto& [key, bitmap] : bitmaps_)
        for (cairo_surface_t* s : bitmap->surfaces)
            if (s) cairo_surface_destroy(s);
}

// A bitmap that fails to read or to match its manifest is not cached, so the next call reads it
// again.
ResourceStore::Bitmap& ResourceStore::bitmap(const std::string& module, int id) {
    auto key = std::make_pair(module, id);
    auto it = bitmaps_.find(key);
    if (it != bitmaps_.end()) return *it->second;
    auto bitmap = std::make_unique<Bitmap>();
    try {
        // The file's own headers first, so a file that is no bitmap at all says so, then what
        // the module's manifest promises, and only then the pixels.
        const std::filesystem::path path = bitmap_path(directory_, module, id);
        bitmap->image = read_bitmap(path, [&](const BitmapInfo& info) {
            const Manifest& listed = manifest(module);
            const auto entry = listed.find(id);
            if (entry == listed.end())
                throw BitmapError(path.string() + ": not listed in " +
                                  (directory_ / module / "bitmaps.tsv").string());
            const BitmapEntry& want = entry->second;
            // Eg: a file of 64 x 32 at 8 bits per pixel listed as 64 x 32 at 24 is refused, with
            // both descriptions in the message.
            if (info.width != want.width || info.height != want.height ||
                info.bits_per_pixel != want.bits_per_pixel)
                throw BitmapError(path.string() + ": " +
                                  describe(info.width, info.height, info.bits_per_pixel) +
                                  ", but the manifest says " +
                                  describe(want.width, want.height, want.bits_per_pixel));
        });
    } catch (const BitmapError& e) {
        throw RenderError(bitmap_name(module, id) + ": " + e.what());
    }
    // Entries are never erased and each Bitmap is held by pointer, so the returned reference lasts
    // as long as the store.
    return *bitmaps_.emplace(std::move(key), std::move(bitmap)).first->second;
}

const BitmapEntry* ResourceStore::listed(const std::string& module, int id) {
    const Manifest& m = manifest(module);
    const auto entry = m.find(id);
    return entry == m.end() ? nullptr : &entry->second;
}

const Manifest& ResourceStore::manifest(const std::string& module) {
    auto it = manifests_.find(module);
    // Emplaced only after read_manifest returns, so a manifest that fails is read again next time.
    if (it == manifests_.end())
        it = manifests_.emplace(module, read_manifest(directory_ / module / "bitmaps.tsv")).first;
    return it->second;
}

cairo_surface_t* ResourceStore::surface(const std::string& module, int id, BitmapUse use,
                                        Light light) {
    Bitmap& b = bitmap(module, id);
    // The opening is a mask: the light does not change it.
    const Light shown = use == BitmapUse::Opening ? Light::Day : light;
    // Slot = use x 2 + 1 for Night: Keyed at night is 1 x 2 + 1 = 3; Opening's night slot, 5,
    // stays empty since its light was set to Day.
    cairo_surface_t*& s = b.surfaces[static_cast<std::size_t>(use) * 2 + (shown == Light::Night)];
    if (s == nullptr) s = make_surface(b.image, use, shown);
    return s;
}

std::pair<int, int> ResourceStore::size(const std::string& module, int id) {
    const Bitmap& b = bitmap(module, id);
    return {b.image.width, b.image.height};
}

}  // namespace render
