/*
 * Checks an ELF image's identification against a target, then reads its dynamic symbol table
 * straight from the bytes to say how each requested name is defined. find_dynamic_symbols checks
 * the magic, class, byte order, version, type and machine, then builds the 32- or 64-bit
 * SharedObject. Its constructor collects the PT_LOAD segments and the first PT_DYNAMIC one and
 * reads the dynamic entries. find then counts the symbols through a hash table, turns table
 * addresses into file offsets through the load segments, and scans each symbol. Every read goes
 * through Bytes, which throws ElfError past the end; SharedObject keeps a reference to that Bytes.
 */
#include "elf_symbols.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>

namespace host::elf {

namespace {

// Elf32 and Elf64 name each class's header, entry and address types, so SharedObject is written
// once for both classes.
struct Elf32 {
    using Ehdr = Elf32_Ehdr;
    using Phdr = Elf32_Phdr;
    using Dyn = Elf32_Dyn;
    using Sym = Elf32_Sym;
    using Addr = Elf32_Addr;
};

struct Elf64 {
    using Ehdr = Elf64_Ehdr;
    using Phdr = Elf64_Phdr;
    using Dyn = Elf64_Dyn;
    using Sym = Elf64_Sym;
    using Addr = Elf64_Addr;
};

// Builds text such as "64-bit x86-64" for error messages; an unlisted machine appears as "machine"
// followed by its number.
std::string describe(unsigned char elf_class, std::uint16_t machine) {
    std::string name;
    switch (machine) {
        case EM_386:
            name = "i386";
            break;
        case EM_X86_64:
            name = "x86-64";
            break;
        case EM_ARM:
            name = "ARM";
            break;
        case EM_AARCH64:
            name = "AArch64";
            break;
        case EM_RISCV:
            name = "RISC-V";
            break;
        case EM_PPC:
            name = "PowerPC";
            break;
        case EM_PPC64:
            name = "PowerPC 64";
            break;
        case EM_S390:
            name = "S/390";
            break;
        case EM_MIPS:
            name = "MIPS";
            break;
        default:
            name = "machine " + std::to_string(machine);
    }
    // Only ELFCLASS64 is tested for, so any other class byte is described as 32-bit.
    return (elf_class == ELFCLASS64 ? "64-bit " : "32-bit ") + name;
}

// The file's bytes; every read is checked against their end.
class Bytes {
  public:
    explicit Bytes(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool holds(std::uint64_t offset, std::uint64_t length) const {
        // Subtracts after checking the offset so that offset plus length can never wrap. For
        // example, size 100, offset 90 and length 20 fail because 20 exceeds the 10 bytes left.
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    template <class T>
    T at(std::uint64_t offset, const char* what) const {
        if (!holds(offset, sizeof(T)))
            throw ElfError(std::string(what) + " lies past the end of the file");
        T value;
        // Copied into a local rather than read through a cast pointer, since offsets read from the
        // file need not be aligned for T.
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }

    const unsigned char* data() const { return bytes_.data(); }

  private:
    std::span<const unsigned char> bytes_;
};

// A part of the file the loader maps: `length` bytes at `offset`, mapped at `address`.
struct Segment {
    std::uint64_t address;
    std::uint64_t offset;
    std::uint64_t length;
};

template <class C>
class SharedObject {
  public:
    explicit SharedObject(const Bytes& bytes) : bytes_(bytes) {
        const auto header = bytes_.at<typename C::Ehdr>(0, "the ELF header");
        // Entries are read at a stride of sizeof(Phdr), so a file whose entry size differs is
        // refused rather than misread.
        if (header.e_phentsize != sizeof(typename C::Phdr))
            throw ElfError("program headers of " + std::to_string(header.e_phentsize) +
                           " bytes, not " + std::to_string(sizeof(typename C::Phdr)));
        // PN_XNUM means the real count is kept elsewhere, in a place this reader does not consult,
        // so it is refused along with an empty table.
        if (header.e_phnum == 0 || header.e_phnum >= PN_XNUM)
            throw ElfError("no usable program header table");
        // The count is widened to 64 bits before the multiply so the product cannot overflow.
        if (!bytes_.holds(header.e_phoff, std::uint64_t{header.e_phnum} * header.e_phentsize))
            throw ElfError("the program headers lie past the end of the file");
        std::optional<Segment> dynamic;
        for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
            const auto ph = bytes_.at<typename C::Phdr>(
                header.e_phoff + i * sizeof(typename C::Phdr), "a program header");
            if (ph.p_type != PT_LOAD && ph.p_type != PT_DYNAMIC) continue;
            // Only p_filesz is checked and kept, so a located range never reaches into memory the
            // loader zero-fills beyond the file contents.
            if (!bytes_.holds(ph.p_offset, ph.p_filesz))
                throw ElfError("a segment lies past the end of the file");
            const Segment segment{ph.p_vaddr, ph.p_offset, ph.p_filesz};
            if (ph.p_type == PT_LOAD)
                loads_.push_back(segment);
            else if (!dynamic)
                dynamic = segment;
        }
        if (!dynamic) throw ElfError("no dynamic segment");
        read_dynamic(*dynamic);
    }

    // The result has one entry per requested name, in order, starting absent. The first qualifying
    // symbol with a matching name decides an entry, and later duplicates leave it unchanged.
    std::vector<Definition> find(std::span<const std::string_view> names) const {
        const std::uint64_t count = symbol_count();
        using Sym = typename C::Sym;
        // The whole symbol table and the whole string table must each lie within one load
        // segment's file contents before any entry is read.
        const std::uint64_t symbols =
            locate(symtab_, count * sizeof(Sym), "the dynamic symbols lie");
        const std::uint64_t strings = locate(strtab_, strsz_, "the dynamic symbol names lie");
        std::vector<Definition> found(names.size(), Definition::absent);
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto sym = bytes_.at<Sym>(symbols + i * sizeof(Sym), "a dynamic symbol");
            // The standard ELF split: binding in st_info's high four bits, type in its low four,
            // and visibility in st_other's low two.
            const unsigned bind = sym.st_info >> 4;
            const unsigned type = sym.st_info & 0xF;
            const unsigned visibility = sym.st_other & 0x3;
            // Undefined, local, hidden and internal symbols are skipped, since no other object can
            // bind to them.
            if (sym.st_shndx == SHN_UNDEF) continue;
            if (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE) continue;
            if (visibility != STV_DEFAULT && visibility != STV_PROTECTED) continue;
            // The memchr search is limited to the bytes left in the string table, so a name
            // without a NUL inside the table throws instead of reading on.
            if (sym.st_name >= strsz_)
                throw ElfError("a symbol name lies outside the symbol names");
            const char* name = reinterpret_cast<const char*>(bytes_.data() + strings + sym.st_name);
            const void* end = std::memchr(name, '\0', strsz_ - sym.st_name);
            if (end == nullptr) throw ElfError("a symbol name runs past the symbol names");
            const std::string_view text(name, static_cast<const char*>(end) - name);
            for (std::size_t n = 0; n < names.size(); ++n)
                if (found[n] == Definition::absent && text == names[n])
                    found[n] = type == STT_OBJECT ? Definition::data_object : Definition::other;
        }
        return found;
    }

  private:
    // The file offset of `length` bytes the loader maps at `address`; they must lie within one
    // loadable segment's file contents. `what` names them with its verb: "the symbols lie".
    std::uint64_t locate(std::uint64_t address, std::uint64_t length, const char* what) const {
        // The first segment holding the whole range wins. For example, a segment at address
        // 0x1000, offset 0 and length 0x800 maps address 0x1200 with length 0x100 to offset 0x200.
        for (const Segment& s : loads_) {
            if (address < s.address) continue;
            const std::uint64_t into = address - s.address;
            // Tested by subtraction, as in holds, so address arithmetic cannot wrap.
            if (into <= s.length && length <= s.length - into) return s.offset + into;
        }
        throw ElfError(std::string(what) + " outside the file's loadable segments");
    }

    // The loader takes the last entry of each tag; so does this.
    void read_dynamic(const Segment& dynamic) {
        using Dyn = typename C::Dyn;
        std::optional<std::uint64_t> symtab, strtab, strsz;
        // The entry count is the segment's file length over the entry size, so a trailing partial
        // entry is never read.
        for (std::uint64_t i = 0; i < dynamic.length / sizeof(Dyn); ++i) {
            const auto entry = bytes_.at<Dyn>(dynamic.offset + i * sizeof(Dyn), "a dynamic entry");
            const std::uint64_t value = entry.d_un.d_val;
            // DT_NULL ends the array even when the segment has room for more entries.
            if (entry.d_tag == DT_NULL) break;
            switch (entry.d_tag) {
                case DT_SYMTAB:
                    symtab = value;
                    break;
                case DT_STRTAB:
                    strtab = value;
                    break;
                case DT_STRSZ:
                    strsz = value;
                    break;
                case DT_HASH:
                    hash_ = value;
                    break;
                case DT_GNU_HASH:
                    gnu_hash_ = value;
                    break;
                case DT_SYMENT:
                    // DT_SYMENT may be absent; when present it must equal this class's Sym size,
                    // the stride find reads symbols at.
                    if (value != sizeof(typename C::Sym))
                        throw ElfError("dynamic symbols of " + std::to_string(value) +
                                       " bytes, not " + std::to_string(sizeof(typename C::Sym)));
                    break;
                default:
                    break;
            }
        }
        // The hash tables are optional here; their absence is refused later, in symbol_count.
        if (!symtab || !strtab || !strsz) throw ElfError("no dynamic symbol table");
        symtab_ = *symtab;
        strtab_ = *strtab;
        strsz_ = *strsz;
    }

    // The number of entries in the dynamic symbol table. The loader finds symbols through the
    // GNU hash table when there is one, else through the SysV one, whose chain count is the
    // table's length.
    std::uint64_t symbol_count() const {
        std::uint64_t count = 0;
        if (gnu_hash_)
            count = gnu_hash_count(*gnu_hash_);
        else if (hash_)
            count = bytes_.at<std::uint32_t>(locate(*hash_, 8, "the symbol hash table lies") + 4,
                                             "the symbol hash table");
        else
            throw ElfError("no symbol hash table");
        // The cap bounds find's loop and the table length passed to locate.
        if (count > kMaxDynamicSymbols)
            throw ElfError("more than " + std::to_string(kMaxDynamicSymbols) + " dynamic symbols");
        return count;
    }

    // A GNU hash table: bucket count, index of the first hashed symbol, Bloom filter word count
    // and shift, the filter, the buckets (each the first symbol of its chain), then one word per
    // hashed symbol whose low bit ends a chain. The table ends with the chain of the highest
    // bucket.
    std::uint64_t gnu_hash_count(std::uint64_t address) const {
        const std::uint64_t header = locate(address, 16, "the GNU hash table lies");
        const std::uint32_t buckets = bytes_.at<std::uint32_t>(header, "the GNU hash table");
        const std::uint32_t first = bytes_.at<std::uint32_t>(header + 4, "the GNU hash table");
        const std::uint32_t filter_words =
            bytes_.at<std::uint32_t>(header + 8, "the GNU hash table");
        // head is the byte length of the fixed words, the filter and the buckets. Filter words are
        // address-sized: a 64-bit table with 2 filter words and 3 buckets gives 16 + 16 + 12 = 44.
        const std::uint64_t head = 16 + std::uint64_t{filter_words} * sizeof(typename C::Addr) +
                                   std::uint64_t{buckets} * 4;
        // The whole head is located, not just its first 16 bytes, so every bucket read lies within
        // one segment.
        const std::uint64_t table = locate(address, head, "the GNU hash table lies");
        const std::uint64_t bucket_table = table + head - std::uint64_t{buckets} * 4;
        std::uint32_t last = 0;
        // The largest bucket is the start of the last chain, and no hashed symbol comes after that
        // chain.
        for (std::uint64_t b = 0; b < buckets; ++b)
            last =
                std::max(last, bytes_.at<std::uint32_t>(bucket_table + b * 4, "a GNU hash bucket"));
        // The table then holds only the symbols before first.
        if (last == 0) return first;  // no symbol is hashed
        if (last < first) throw ElfError("a GNU hash bucket names an unhashed symbol");
        // Walks the last chain from its start. Symbol i's chain word sits at head + (i - first) *
        // 4, and each step locates the range through that word. For example, first 5 and last 8,
        // with the end bit first set on symbol 9's word, give 10 symbols.
        for (std::uint64_t i = last; i < kMaxDynamicSymbols; ++i) {
            const std::uint64_t entry =
                locate(address, head + (i - first + 1) * 4, "the GNU hash chains lie") + head +
                (i - first) * 4;
            if (bytes_.at<std::uint32_t>(entry, "a GNU hash chain") & 1) return i + 1;
        }
        throw ElfError("more than " + std::to_string(kMaxDynamicSymbols) + " dynamic symbols");
    }

    // Held by reference: the Bytes passed in must outlive this object.
    const Bytes& bytes_;
    std::vector<Segment> loads_;
    std::uint64_t symtab_ = 0;
    std::uint64_t strtab_ = 0;
    std::uint64_t strsz_ = 0;
    // Addresses as the loader maps them, not file offsets; they pass through locate when read.
    std::optional<std::uint64_t> hash_;
    std::optional<std::uint64_t> gnu_hash_;
};

// Any object of this host's own code: the loader's record of it leads to its ELF header.
const char host_anchor = 0;

}  // namespace

Target Target::host() {
    // Computed once. If the lambda throws, the static stays uninitialized and the next call tries
    // again.
    static const Target target = [] {
        Dl_info info{};
        // dladdr on an object of this code gives the base its module is mapped at, and a mapped
        // ELF object begins with its ELF header.
        if (::dladdr(&host_anchor, &info) == 0 || info.dli_fbase == nullptr)
            throw ElfError("cannot find this host's own ELF header");
        // ElfW picks the header type of this build's own class.
        const auto* header = static_cast<const ElfW(Ehdr)*>(info.dli_fbase);
        return Target{header->e_ident[EI_CLASS], header->e_machine};
    }();
    return target;
}

std::vector<Definition> find_dynamic_symbols(std::span<const unsigned char> image, Target target,
                                             std::span<const std::string_view> names) {
    const Bytes bytes(image);
    // The identification bytes must all be present and start with the ELF magic before any of them
    // is read.
    if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0)
        throw ElfError("not an ELF file");
    const unsigned char elf_class = image[EI_CLASS];
    if (elf_class != ELFCLASS32 && elf_class != ELFCLASS64)
        throw ElfError("unknown ELF class " + std::to_string(elf_class));
    const unsigned char host_order =
        std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    // Fields are copied as native integers with no byte swapping, so a file in the other byte
    // order is refused.
    if (image[EI_DATA] != host_order) throw ElfError("byte order other than this host's");
    if (image[EI_VERSION] != EV_CURRENT)
        throw ElfError("unknown ELF version " + std::to_string(image[EI_VERSION]));
    // The type and machine sit at the same offsets in both classes.
    const auto type = bytes.at<std::uint16_t>(offsetof(Elf32_Ehdr, e_type), "the ELF header");
    const auto machine = bytes.at<std::uint16_t>(offsetof(Elf32_Ehdr, e_machine), "the ELF header");
    if (type != ET_DYN)
        throw ElfError("not a shared library (ELF type " + std::to_string(type) + ")");
    // The message describes both sides, e.g. "built for 32-bit ARM, this host runs 64-bit x86-64".
    if (elf_class != target.elf_class || machine != target.machine)
        throw ElfError("built for " + describe(elf_class, machine) + ", this host runs " +
                       describe(target.elf_class, target.machine));
    // The class byte already matches the target, so the layout picked here is the host's own.
    if (elf_class == ELFCLASS64) return SharedObject<Elf64>(bytes).find(names);
    return SharedObject<Elf32>(bytes).find(names);
}

}  // namespace host::elf
