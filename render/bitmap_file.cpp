#include "bitmap_file.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "stb_image.h"

namespace render {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

using Rgb = std::uint32_t;  // 0xRRGGBB
constexpr Rgb kKeyBlack = 0x000000;
constexpr Rgb kKeyWindow = 0x010101;

Rgb pixel_at(const RgbImage& image, std::size_t i) {
    return (static_cast<Rgb>(image.rgb[3 * i]) << 16) | (image.rgb[3 * i + 1] << 8) |
           image.rgb[3 * i + 2];
}

int distance(Rgb a, Rgb b) {
    const int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    const int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// The 256 most frequent colours (ties broken by colour value), the key colours among them only if
// they occur.
std::vector<Rgb> choose_palette(const RgbImage& image) {
    std::map<Rgb, std::size_t> counts;
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < n; ++i) ++counts[pixel_at(image, i)];
    std::vector<std::pair<Rgb, std::size_t>> by_count(counts.begin(), counts.end());
    std::stable_sort(by_count.begin(), by_count.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<Rgb> palette;
    // The key colours keep their exact entries whatever their count.
    for (Rgb key : {kKeyBlack, kKeyWindow})
        if (counts.count(key)) palette.push_back(key);
    for (const auto& [colour, count] : by_count) {
        if (palette.size() == 256) break;
        if (colour != kKeyBlack && colour != kKeyWindow) palette.push_back(colour);
    }
    if (palette.empty()) palette.push_back(kKeyBlack);
    return palette;
}

}  // namespace

BitmapInfo read_bitmap_info(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BitmapError(path.string() + ": cannot open bitmap");
    std::array<std::uint8_t, 54> h{};
    in.read(reinterpret_cast<char*>(h.data()), h.size());
    if (in.gcount() != static_cast<std::streamsize>(h.size()) || h[0] != 'B' || h[1] != 'M')
        throw BitmapError(path.string() + ": not a bitmap file");
    const std::uint32_t header_size = le32(&h[14]);
    if (header_size < 40) throw BitmapError(path.string() + ": unsupported bitmap header");
    BitmapInfo info;
    info.width = static_cast<std::int32_t>(le32(&h[18]));
    const auto height = static_cast<std::int32_t>(le32(&h[22]));
    info.height = height < 0 ? -height : height;
    info.bits_per_pixel = le16(&h[28]);
    info.compression = le32(&h[30]);
    if (info.width <= 0 || info.height <= 0 || info.width > 16384 || info.height > 16384)
        throw BitmapError(path.string() + ": bad bitmap size");
    return info;
}

RgbImage read_bitmap(const std::filesystem::path& path) {
    const BitmapInfo info = read_bitmap_info(path);  // a bitmap file at all, of a sane size
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // stb_image reads past the end of the data as zeros; a file cut short is malformed.
    if (info.compression == 0 && bytes.size() >= 14) {
        const std::uint64_t row_bytes =
            (static_cast<std::uint64_t>(info.width) * info.bits_per_pixel + 31) / 32 * 4;
        if (le32(&bytes[10]) + row_bytes * info.height > bytes.size())
            throw BitmapError(path.string() + ": malformed bitmap (pixel data cut short)");
    }
    int width = 0, height = 0, channels = 0;
    std::uint8_t* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                 &width, &height, &channels, 3);
    if (pixels == nullptr)
        throw BitmapError(path.string() + ": malformed bitmap (" + stbi_failure_reason() + ")");
    RgbImage image{.width = width, .height = height, .rgb = {}};
    image.rgb.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(pixels);
    if (width != info.width || height != info.height)
        throw BitmapError(path.string() + ": malformed bitmap (size differs from its header)");
    return image;
}

void write_bitmap(const std::filesystem::path& path, const RgbImage& image, int bits_per_pixel) {
    if (bits_per_pixel != 8 && bits_per_pixel != 24)
        throw BitmapError(path.string() + ": only 8- and 24-bit bitmaps are written");
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
        throw BitmapError(path.string() + ": bad picture");

    const std::uint32_t row_bytes = ((image.width * bits_per_pixel / 8) + 3) & ~3u;
    const std::uint32_t palette_bytes = bits_per_pixel == 8 ? 256 * 4 : 0;
    const std::uint32_t offset = 14 + 40 + palette_bytes;
    const std::uint32_t data_bytes = row_bytes * image.height;

    std::vector<std::uint8_t> out;
    out.reserve(offset + data_bytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + data_bytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(image.width));
    put32(out, static_cast<std::uint32_t>(image.height));  // bottom-up rows
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(bits_per_pixel));
    put32(out, 0);  // BI_RGB
    put32(out, data_bytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, bits_per_pixel == 8 ? 256 : 0);
    put32(out, 0);

    std::vector<Rgb> palette;
    std::unordered_map<Rgb, std::uint8_t> index_of;
    if (bits_per_pixel == 8) {
        palette = choose_palette(image);
        for (std::size_t i = 0; i < 256; ++i) {
            const Rgb c = i < palette.size() ? palette[i] : 0;
            out.push_back(c & 0xFF);
            out.push_back((c >> 8) & 0xFF);
            out.push_back((c >> 16) & 0xFF);
            out.push_back(0);
        }
        for (std::size_t i = 0; i < palette.size(); ++i)
            index_of.emplace(palette[i], static_cast<std::uint8_t>(i));
    }
    const auto nearest = [&](Rgb c) {
        auto it = index_of.find(c);
        if (it != index_of.end()) return it->second;
        std::size_t best = 0;
        int best_distance = INT32_MAX;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (palette[i] == kKeyBlack || palette[i] == kKeyWindow) continue;
            const int d = distance(c, palette[i]);
            if (d < best_distance) best_distance = d, best = i;
        }
        index_of.emplace(c, static_cast<std::uint8_t>(best));
        return static_cast<std::uint8_t>(best);
    };

    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
            if (bits_per_pixel == 8) {
                out.push_back(nearest(pixel_at(image, i)));
            } else {
                out.push_back(image.rgb[3 * i + 2]);
                out.push_back(image.rgb[3 * i + 1]);
                out.push_back(image.rgb[3 * i]);
            }
        }
        while (out.size() - start < row_bytes) out.push_back(0);
    }

    std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) throw BitmapError(path.string() + ": cannot write bitmap");
}

}  // namespace render
