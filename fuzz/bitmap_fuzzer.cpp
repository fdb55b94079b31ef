// The bitmap reader on arbitrary file contents: the headers are read and checked, then the
// pixels; anything it refuses must be refused with a BitmapError.
#include "bitmap_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::write_input("input.bmp", data, size);
    try {
        const render::BitmapInfo info = render::read_bitmap_info(file);
        const render::RgbImage image = render::read_bitmap(file);
        if (image.width != info.width || image.height != info.height ||
            image.rgb.size() != std::size_t(image.width) * std::size_t(image.height) * 3)
            __builtin_trap();
    } catch (const render::BitmapError&) {
    }
    return 0;
}
