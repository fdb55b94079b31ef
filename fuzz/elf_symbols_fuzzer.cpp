// The ELF dynamic symbol reader on arbitrary file contents. The target is the class and machine
// the file's own header names, so both ELF classes reach the program headers, the dynamic table,
// the hash tables and the symbols; anything the reader refuses must be refused with an ElfError,
// and an answer holds one entry per name asked for.
#include <elf.h>

#include <cstring>
#include <span>
#include <string_view>

#include "elf_symbols.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::string_view kNames[] = {"ImportTable", "Linkage", "module_init"};
    const std::span<const unsigned char> image(data, size);
    host::elf::Target target{ELFCLASS64, EM_X86_64};
    if (size >= sizeof(Elf32_Ehdr)) {
        target.elf_class = data[EI_CLASS];
        std::memcpy(&target.machine, data + offsetof(Elf32_Ehdr, e_machine), sizeof target.machine);
    }
    try {
        if (host::elf::find_dynamic_symbols(image, target, kNames).size() != std::size(kNames))
            __builtin_trap();
    } catch (const host::elf::ElfError&) {
    }
    return 0;
}
