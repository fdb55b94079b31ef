// Reads a shared object's dynamic symbol table from its bytes, without loading it.
//
// The host refuses a file that is not a gauge module before the dynamic loader runs any of its
// code (constructors run inside dlopen). The table read is the one the loader itself uses: the
// DT_SYMTAB of the PT_DYNAMIC segment, located through the PT_LOAD segments and counted through
// DT_HASH or DT_GNU_HASH. The bytes are untrusted: every offset, size and count read from them is
// checked against the image before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace host::elf {

// The most dynamic symbols a module's table may hold (an ordinary large library has tens of
// thousands; a gauge module a few dozen).
inline constexpr std::uint32_t kMaxDynamicSymbols = 1u << 20;

// Raised when the bytes are not a shared object for the target or are malformed; the message is
// the reason, eg: "built for machine 3 (this host is 62)".
class ElfError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The ELF class (ELFCLASS32 or ELFCLASS64) and machine (EM_...) a file must be built for.
struct Target {
    unsigned char elf_class;
    std::uint16_t machine;

    // What this host's own code was built for, read from its ELF header in memory.
    static Target host();
};

// How a shared object's dynamic symbol table holds one name.
enum class Definition {
    absent,       // not in the table, or only as an undefined reference
    data_object,  // a defined, exported data object (STT_OBJECT)
    other,        // defined and exported, but not as a data object (a function, a TLS variable)
};

// Checks that `image` is an ELF shared object for `target` in this host's byte order and reports
// how its dynamic symbol table holds each of `names`, in order. Throws ElfError.
std::vector<Definition> find_dynamic_symbols(std::span<const unsigned char> image, Target target,
                                             std::span<const std::string_view> names);

}  // namespace host::elf
