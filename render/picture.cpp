/*
 * Holds the light setting and the Picture class, a single owner of a Cairo ARGB32 image surface.
 * Pictures are made new, adopted from a surface, or read from a PNG. Moving hands the pointer over
 * and leaves the source null, so only one destructor frees the surface. A null picture reports 0 x
 * 0 and refuses write_png(). pixel() undoes Cairo's premultiplied alpha for one pixel, and rgba()
 * builds the whole picture from pixel().
 */
#include "picture.h"

#include <cstring>
#include <utility>

#include "png_file.h"

namespace render {

Light parse_light(const std::string& text) {
    if (text == "day") return Light::Day;
    if (text == "night") return Light::Night;
    throw std::invalid_argument("light is \"day\" or \"night\", not \"" + text + "\"");
}

const char* to_string(Light light) {
    return light == Light::Night ? "night" : "day";
}

Picture::Picture(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    // Cairo reports a bad size through the surface's status rather than a null pointer, so the
    // status is checked here.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw RenderError("cannot make a picture of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
}

// Takes ownership without any check; the destructor destroys the surface.
Picture::Picture(cairo_surface_t* adopted) : surface_(adopted) {}

Picture::~Picture() {
    if (surface_) cairo_surface_destroy(surface_);
}

Picture::Picture(Picture&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        // The self-move check keeps a picture from destroying the surface it is about to keep.
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

int Picture::width() const {
    return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}

int Picture::height() const {
    return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}

void Picture::write_png(const std::filesystem::path& path) const {
    if (surface_ == nullptr) throw RenderError(path.string() + ": nothing to write");
    write_png_file(surface_, path);
}

Picture Picture::read_png(const std::filesystem::path& path) {
    // On failure Cairo gives an error surface rather than null, so it is checked and then
    // destroyed.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    const cairo_status_t status = cairo_surface_status(s);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw RenderError(path.string() + ": cannot read picture (" +
                          cairo_status_to_string(status) + ")");
    }
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) return Picture(s);
    // An opaque PNG reads as RGB24; redraw it as ARGB32 so every picture has one layout.
    Picture out(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(out.surface());
    cairo_set_source_surface(cr, s, 0, 0);
    // SOURCE copies the pixels as they are, rather than blending them over the new picture's
    // transparent pixels.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return out;
}

std::uint32_t Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside a picture of " + std::to_string(width()) + " x " +
                                std::to_string(height()));
    // Flushed so that any pending drawing is in memory before the raw bytes are read.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t argb;
    // The pixel is a native-endian 32-bit word with alpha in the top byte. memcpy reads it without
    // assuming alignment.
    std::memcpy(&argb, data + static_cast<std::size_t>(y) * stride + 4 * x, 4);
    const std::uint32_t a = argb >> 24;
    // A fully transparent pixel is returned as 0, which also avoids dividing by zero.
    if (a == 0) return 0;
    // Rounded division: with a = 128 and a stored channel of 64, (64*255 + 64) / 128 = 128.
    const auto unpremultiply = [a](std::uint32_t c) { return (c * 255 + a / 2) / a; };
    const std::uint32_t r = unpremultiply((argb >> 16) & 0xFF);
    const std::uint32_t g = unpremultiply((argb >> 8) & 0xFF);
    const std::uint32_t b = unpremultiply(argb & 0xFF);
    return (r << 24) | (g << 16) | (b << 8) | a;
}

std::vector<std::uint8_t> Picture::rgba() const {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(width()) * height() * 4);
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            // Each call checks bounds and flushes again, so this is simple rather than fast for
            // large pictures.
            const std::uint32_t p = pixel(x, y);
            out.push_back(p >> 24);
            out.push_back((p >> 16) & 0xFF);
            out.push_back((p >> 8) & 0xFF);
            out.push_back(p & 0xFF);
        }
    return out;
}

}  // namespace render
