// Reads a Windows DLL's export table from its bytes, without loading it.
//
// On Windows the host refuses a file that is not a gauge module before the loader runs any of its
// code (LoadLibrary runs the DLL's entry routine and its runtime's constructors). The table read
// is the one the loader resolves GetProcAddress through: the export directory of the optional
// header's first data directory, located through the section table. The bytes are untrusted:
// every offset, size and count read from them is checked against the file before it is used.
// Plain C++, built on every platform, so the reader is tested where the tests run.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host::pe {

// The most names and entries an export table may hold: an ordinal is 16 bits.
inline constexpr std::uint32_t kMaxExports = 1u << 16;
// The most sections a PE file has (the Windows loader's own limit).
inline constexpr std::uint16_t kMaxSections = 96;

// Raised when the bytes are not a DLL for the target or are malformed; the message is the reason,
// eg: "built for i386 (this host is x86-64)".
class PeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The COFF machine a file must be built for (IMAGE_FILE_MACHINE_...).
struct Target {
    std::uint16_t machine;

    static constexpr std::uint16_t kI386 = 0x014C;
    static constexpr std::uint16_t kAmd64 = 0x8664;
    static constexpr std::uint16_t kArm64 = 0xAA64;

    // The machine this host's own code is built for.
    static Target host();
};

// How a DLL's export table holds one name.
enum class Definition {
    absent,       // not exported by name
    data_object,  // exported, pointing into a section that is not executable
    other,        // exported, but into code, or forwarded to another DLL
};

// Checks that `image` is a DLL for `target` and reports how its export table holds each of
// `names`, in order. Throws PeError.
std::vector<Definition> find_exports(std::span<const unsigned char> image, Target target,
                                     std::span<const std::string_view> names);

// "x86-64", "i386", ... or "machine 0x1C0".
std::string machine_name(std::uint16_t machine);

}  // namespace host::pe
