// The PE export table reader on arbitrary file contents. The target is the machine the file's own
// COFF header names, so PE32 and PE32+ files both reach the section table and the export
// directory; anything the reader refuses must be refused with a PeError, and an answer holds one
// entry per name asked for.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "pe_exports.h"

namespace {

// The little-endian number of `width` bytes at `at`, or 0 past the end.
std::uint32_t read(std::span<const unsigned char> bytes, std::uint64_t at, int width) {
    if (at > bytes.size() || bytes.size() - at < static_cast<std::uint64_t>(width)) return 0;
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::string_view kNames[] = {"ImportTable", "Linkage", "DllMain"};
    const std::span<const unsigned char> image(data, size);
    const std::uint32_t pe = read(image, 0x3C, 4);
    const host::pe::Target target{static_cast<std::uint16_t>(read(image, pe + 4ull, 2))};
    try {
        if (host::pe::find_exports(image, target, kNames).size() != std::size(kNames))
            __builtin_trap();
    } catch (const host::pe::PeError&) {
    }
    return 0;
}
