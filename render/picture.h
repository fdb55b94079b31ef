// Pictures the renderer makes, the light they are drawn under, and the renderer's errors.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace render {

// Something that cannot be drawn or written: a missing or malformed bitmap (the message names the
// module and the bitmap id), a font that is not installed, a picture that cannot be written.
class RenderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The panel lighting. By night, elements drawn with IMAGE_USE_BRIGHT or IMAGE_USE_LUMINOUS keep
// their colours and every other element (and the panel background) is dimmed.
enum class Light { Day, Night };

// A colour as the light shows it: unchanged by day; by night each channel scaled down, a little
// less for red, as under the warm flood light of a panel at night.
struct Rgb {
    std::uint8_t r, g, b;
};
inline Rgb lit(Rgb colour, Light light) {
    if (light == Light::Day) return colour;
    // Per mille of each channel left by night.
    constexpr unsigned kRed = 420, kGreen = 330, kBlue = 260;
    return {static_cast<std::uint8_t>(colour.r * kRed / 1000),
            static_cast<std::uint8_t>(colour.g * kGreen / 1000),
            static_cast<std::uint8_t>(colour.b * kBlue / 1000)};
}

// "day" or "night"; throws std::invalid_argument for anything else.
Light parse_light(const std::string& text);
const char* to_string(Light light);

// An RGBA picture: a Cairo image surface (ARGB32, premultiplied), transparent where nothing is
// drawn. Owns its surface.
class Picture {
  public:
    Picture() = default;
    Picture(int width, int height);  // transparent
    explicit Picture(cairo_surface_t* adopted);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const;
    int height() const;
    cairo_surface_t* surface() const { return surface_; }

    // Writes a PNG; throws RenderError naming the path when it cannot.
    void write_png(const std::filesystem::path& path) const;
    // Reads a PNG; throws RenderError naming the path when it cannot.
    static Picture read_png(const std::filesystem::path& path);

    // The pixels as R, G, B, A bytes (not premultiplied), row by row from the top.
    std::vector<std::uint8_t> rgba() const;
    // One pixel as 0xRRGGBBAA (not premultiplied); throws std::out_of_range outside the picture.
    std::uint32_t pixel(int x, int y) const;

  private:
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace render
