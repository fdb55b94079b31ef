// The dynamic symbol reader against shared objects built here byte by byte (both ELF classes,
// both hash table styles, then damaged in every way a file can be), and against real libraries.
#include "elf_symbols.h"

#include <dlfcn.h>
#include <elf.h>
#include <gnu/libc-version.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "gauge_test.h"

namespace {

using host::elf::Definition;
using host::elf::ElfError;
using host::elf::Target;

using Bytes = std::vector<unsigned char>;

// The <elf.h> records a file of one class is written with.
template <unsigned char Class>
struct Records {
    // Goes into e_ident of the files built and into the Target they are read against.
    static constexpr unsigned char kClass = Class;
    // Picks the 64-bit record when the class is ELFCLASS64, and the 32-bit one otherwise.
    template <class Narrow, class Wide>
    using Pick = std::conditional_t<Class == ELFCLASS64, Wide, Narrow>;
    using Ehdr = Pick<Elf32_Ehdr, Elf64_Ehdr>;
    using Phdr = Pick<Elf32_Phdr, Elf64_Phdr>;
    using Dyn = Pick<Elf32_Dyn, Elf64_Dyn>;
    using Sym = Pick<Elf32_Sym, Elf64_Sym>;
    using Addr = Pick<Elf32_Addr, Elf64_Addr>;
};
using Elf32 = Records<ELFCLASS32>;
using Elf64 = Records<ELFCLASS64>;

enum class Hash { sysv, gnu };

constexpr std::uint16_t kMachine = 0x1234;  // any machine: the reader compares, never interprets
constexpr std::uint64_t kBase = 0x10000;    // where the one loadable segment is mapped
// The files are written in the byte order of every machine this is built for.
static_assert(std::endian::native == std::endian::little);

// memcpy reads an unaligned record without breaking aliasing rules. The caller must make sure the
// bytes from at onward cover sizeof(T), since nothing here checks it.
template <class T>
T get(const Bytes& bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

template <class T>
void put(Bytes& bytes, std::size_t at, const T& value) {
    // Growing on demand lets build write tables in any order and write the header last at offset
    // 0.
    if (bytes.size() < at + sizeof(T)) bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// Read, change and write back one record in place, as every damage case does.
template <class T>
void edit(Bytes& bytes, std::size_t at, const std::function<void(T&)>& change) {
    T value = get<T>(bytes, at);
    change(value);
    put(bytes, at, value);
}

// A shared object as a linker lays one out: ELF header, program headers (one PT_LOAD over the
// whole file, then PT_DYNAMIC), dynamic symbols, their names, a hash table, the dynamic table.
struct Image {
    Bytes bytes;
    // File offsets of each table. The one load segment maps offset 0 at kBase, so a table's
    // address is kBase plus its offset.
    std::size_t symbols, strings, hash, dynamic;
};

// The symbols, in table order after the null one, and what the reader makes of each.
struct SymbolRow {
    const char* name;
    unsigned char type, bind, visibility;
    bool defined;
    Definition expected;
};
// A weak protected symbol still counts as an exported data object, while hidden, local and
// undefined ones count as absent and a function counts as other.
constexpr SymbolRow kSymbols[] = {
    {"ImportTable", STT_OBJECT, STB_GLOBAL, STV_DEFAULT, true, Definition::data_object},
    {"Linkage", STT_OBJECT, STB_WEAK, STV_PROTECTED, true, Definition::data_object},
    {"Imported", STT_OBJECT, STB_GLOBAL, STV_DEFAULT, false, Definition::absent},
    {"hidden_table", STT_OBJECT, STB_GLOBAL, STV_HIDDEN, true, Definition::absent},
    {"local_table", STT_OBJECT, STB_LOCAL, STV_DEFAULT, true, Definition::absent},
    {"helper", STT_FUNC, STB_GLOBAL, STV_DEFAULT, true, Definition::other},
};
// Index 0 is the null symbol the ELF format reserves.
constexpr std::uint32_t kSymbolCount = std::size(kSymbols) + 1;

// The reader answers once per name, in this order. The last name is in no table, so its answer
// must be absent.
std::vector<std::string_view> queried_names() {
    std::vector<std::string_view> names;
    for (const SymbolRow& row : kSymbols) names.push_back(row.name);
    names.push_back("absent_name");
    return names;
}

std::vector<Definition> expected_definitions() {
    std::vector<Definition> out;
    for (const SymbolRow& row : kSymbols) out.push_back(row.expected);
    out.push_back(Definition::absent);
    return out;
}

// Rounds up to a multiple of 8, e.g. 13 + 7 = 20, masked to 16.
std::size_t align8(std::size_t n) {
    return (n + 7) & ~std::size_t{7};
}

template <class C>
Image build(Hash hash) {
    using Addr = typename C::Addr;
    Image image;
    Bytes& b = image.bytes;
    const std::size_t phoff = sizeof(typename C::Ehdr);

    // After the ELF header and two program headers: 64 + 2×56 = 176 for 64-bit, and 52 + 2×32 =
    // 116 rounded to 120 for 32-bit.
    image.symbols = align8(phoff + 2 * sizeof(typename C::Phdr));
    // The name table starts with a NUL byte, which the null symbol's st_name of 0 points at.
    std::string names(1, '\0');
    for (std::uint32_t i = 0; i < kSymbolCount; ++i) {
        typename C::Sym sym{};
        if (i > 0) {
            const SymbolRow& row = kSymbols[i - 1];
            sym.st_name = static_cast<std::uint32_t>(names.size());
            names += row.name;
            names += '\0';
            // Packs bind into the high four bits and type into the low four, as ELF's st_info
            // does.
            sym.st_info = static_cast<unsigned char>((row.bind << 4) | row.type);
            sym.st_other = row.visibility;
            // Any section index other than SHN_UNDEF marks the symbol as defined here, and
            // SHN_UNDEF marks it as imported.
            sym.st_shndx = row.defined ? 1 : SHN_UNDEF;
        }
        put(b, image.symbols + i * sizeof sym, sym);
    }
    image.strings = image.symbols + kSymbolCount * sizeof(typename C::Sym);
    b.resize(image.strings + names.size());
    std::memcpy(b.data() + image.strings, names.data(), names.size());

    image.hash = align8(b.size());
    std::vector<std::uint32_t> words;
    if (hash == Hash::sysv) {
        // With a single bucket every name hashes to bucket 0. The chain then runs 1→2→…→6 and ends
        // with 0, so a lookup can reach every symbol.
        words = {1, kSymbolCount, 1};  // one bucket, the chain count, the bucket's first symbol
        for (std::uint32_t i = 0; i < kSymbolCount; ++i)
            words.push_back(i + 1 < kSymbolCount ? i + 1 : 0);
    } else {
        // The Bloom filter words are all ones, so the filter never rules a name out. A filter word
        // is as wide as an address: one 32-bit value for ELF32, two for ELF64.
        words = {1, 1, 1, 0};  // one bucket, symbol 1 the first hashed, one filter word, shift
        for (std::size_t i = 0; i < sizeof(Addr) / 4; ++i) words.push_back(0xFFFFFFFF);
        words.push_back(1);
        // Only the last symbol's chain word has its low bit set, ending the chain. With seven
        // symbols the words are 2, 4, 6, 8, 10, 13.
        for (std::uint32_t i = 1; i < kSymbolCount; ++i)
            words.push_back(i * 2 + (i + 1 == kSymbolCount));
    }
    for (std::size_t i = 0; i < words.size(); ++i) put(b, image.hash + 4 * i, words[i]);

    image.dynamic = align8(b.size());
    // The table addresses are file offsets plus kBase, which is where the load segment maps them.
    const std::pair<std::int64_t, std::uint64_t> entries[] = {
        {hash == Hash::sysv ? DT_HASH : DT_GNU_HASH, kBase + image.hash},
        {DT_SYMTAB, kBase + image.symbols},
        {DT_STRTAB, kBase + image.strings},
        {DT_STRSZ, names.size()},
        {DT_SYMENT, sizeof(typename C::Sym)},
        {DT_NULL, 0},
    };
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        typename C::Dyn dyn{};
        dyn.d_tag = static_cast<decltype(dyn.d_tag)>(entries[i].first);
        dyn.d_un.d_val = static_cast<decltype(dyn.d_un.d_val)>(entries[i].second);
        put(b, image.dynamic + i * sizeof dyn, dyn);
    }
    const std::size_t dynamic_size = std::size(entries) * sizeof(typename C::Dyn);

    // The header is written last, once every table's offset is known.
    typename C::Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = C::kClass;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine = kMachine;
    header.e_version = EV_CURRENT;
    header.e_phoff = phoff;
    header.e_ehsize = sizeof header;
    header.e_phentsize = sizeof(typename C::Phdr);
    header.e_phnum = 2;
    put(b, 0, header);

    typename C::Phdr load{};
    load.p_type = PT_LOAD;
    load.p_vaddr = load.p_paddr = static_cast<Addr>(kBase);
    // By this point b has its final size, so this one segment at file offset 0 covers the whole
    // file. Cutting the file anywhere therefore makes the segment run past the end.
    load.p_filesz = load.p_memsz = static_cast<decltype(load.p_filesz)>(b.size());
    put(b, phoff, load);
    typename C::Phdr dynamic{};
    dynamic.p_type = PT_DYNAMIC;
    dynamic.p_offset = static_cast<decltype(dynamic.p_offset)>(image.dynamic);
    dynamic.p_vaddr = static_cast<Addr>(kBase + image.dynamic);
    dynamic.p_filesz = dynamic.p_memsz = static_cast<decltype(dynamic.p_filesz)>(dynamic_size);
    put(b, phoff + sizeof load, dynamic);
    return image;
}

// Reads with the file's own class and machine, so only damage, never the target, can make the read
// fail.
template <class C>
std::vector<Definition> read(const Bytes& bytes) {
    const auto names = queried_names();
    return host::elf::find_dynamic_symbols(bytes, Target{C::kClass, kMachine}, names);
}

// The intact file must give the expected answers first, so every later refusal is caused by the
// change made to it.
template <class C>
void check_every_damage(Hash hash) {
    const Image image = build<C>(hash);
    ASSERT_EQ(read<C>(image.bytes), expected_definitions());
    // Cut anywhere, the file is refused: its loadable segment runs past the end.
    for (std::size_t n = 0; n < image.bytes.size(); ++n)
        EXPECT_THROW(read<C>(Bytes(image.bytes.begin(), image.bytes.begin() + n)), ElfError) << n;
    // Any one byte changed, the reader answers or refuses; the sanitizer build catches a read
    // outside the file.
    for (std::size_t at = 0; at < image.bytes.size(); ++at) {
        const unsigned char original = image.bytes[at];
        for (const unsigned char value : {0x00, 0xFF, 0x80, 0x7F, original ^ 0x01, original + 1}) {
            Bytes damaged = image.bytes;
            damaged[at] = value;
            try {
                // When the reader does answer, it must still give one answer per queried name. Any
                // exception other than ElfError, or a crash, fails the test.
                EXPECT_EQ(read<C>(damaged).size(), std::size(kSymbols) + 1);
            } catch (const ElfError&) {
            }
        }
    }
}

TEST(ElfSymbols, FindsDefinedExportedDataObjectsInBothClassesAndHashStyles) {
    for (const Hash hash : {Hash::sysv, Hash::gnu}) {
        SCOPED_TRACE(hash == Hash::sysv ? "DT_HASH" : "DT_GNU_HASH");
        check_every_damage<Elf32>(hash);
        check_every_damage<Elf64>(hash);
    }
}

// Each case builds a fresh 64-bit file, breaks exactly one thing, and expects the reader's exact
// message.
TEST(ElfSymbols, NamesWhatIsWrongWithADamagedFile) {
    using C = Elf64;
    using Dyn = C::Dyn;
    struct Case {
        const char* message;
        Hash hash;
        std::function<void(Image&)> damage;
        // Most cases use the matching target, so the damage alone causes the refusal.
        Target target = {C::kClass, kMachine};
    };
    // Dynamic entry indexes follow build's order: 0 hash, 1 symbols, 2 names, 3 names size, 4
    // symbol size.
    const auto dyn = [](Image& image, std::size_t index, const std::function<void(Dyn&)>& change) {
        edit<Dyn>(image.bytes, image.dynamic + index * sizeof(Dyn), change);
    };
    const auto header = [](Image& image, const std::function<void(C::Ehdr&)>& change) {
        edit<C::Ehdr>(image.bytes, 0, change);
    };
    const auto phdr = [](Image& image, std::size_t index,
                         const std::function<void(C::Phdr&)>& change) {
        edit<C::Phdr>(image.bytes, sizeof(C::Ehdr) + index * sizeof(C::Phdr), change);
    };
    // Byte 3 is part of the magic. Ten bytes is shorter than e_ident, and 40 bytes is shorter than
    // a 64-byte header. 4660 is kMachine in decimal. 56 and 24 are the sizes of Elf64_Phdr and
    // Elf64_Sym. The word at hash+4 is nchain for DT_HASH but symoffset for DT_GNU_HASH. Raising
    // symoffset to 5 leaves bucket 0 naming symbol 1, which is below it. Writing 0x40000000 at
    // hash sets the bucket count. symbols+sizeof(Sym) is the first real symbol's st_name.
    // Shrinking the names size by one drops the last name's NUL.
    const Case cases[] = {
        {"not an ELF file", Hash::gnu, [](Image& i) { i.bytes[3] = 'G'; }},
        {"not an ELF file", Hash::gnu, [](Image& i) { i.bytes.resize(10); }},
        {"unknown ELF class 7", Hash::gnu, [](Image& i) { i.bytes[EI_CLASS] = 7; }},
        {"byte order other than this host's", Hash::gnu,
         [](Image& i) { i.bytes[EI_DATA] = ELFDATA2MSB; }},
        {"the ELF header lies past the end of the file", Hash::gnu,
         [](Image& i) { i.bytes.resize(40); }},
        {"not a shared library (ELF type 2)", Hash::gnu,
         [&](Image& i) { header(i, [](C::Ehdr& h) { h.e_type = ET_EXEC; }); }},
        {"built for 64-bit machine 4660, this host runs 64-bit x86-64", Hash::gnu, [](Image&) {},
         Target{ELFCLASS64, EM_X86_64}},
        {"built for 64-bit machine 4660, this host runs 32-bit machine 4660", Hash::gnu,
         [](Image&) {}, Target{ELFCLASS32, kMachine}},
        {"program headers of 10 bytes, not 56", Hash::gnu,
         [&](Image& i) { header(i, [](C::Ehdr& h) { h.e_phentsize = 10; }); }},
        {"no usable program header table", Hash::gnu,
         [&](Image& i) { header(i, [](C::Ehdr& h) { h.e_phnum = PN_XNUM; }); }},
        {"the program headers lie past the end of the file", Hash::gnu,
         [&](Image& i) { header(i, [](C::Ehdr& h) { h.e_phoff = ~0ull - 8; }); }},
        {"a segment lies past the end of the file", Hash::gnu,
         [&](Image& i) { phdr(i, 0, [](C::Phdr& p) { p.p_filesz = ~0ull; }); }},
        {"no dynamic segment", Hash::gnu,
         [&](Image& i) { phdr(i, 1, [](C::Phdr& p) { p.p_type = PT_NOTE; }); }},
        {"no dynamic symbol table", Hash::gnu,
         [&](Image& i) { dyn(i, 1, [](Dyn& d) { d.d_tag = DT_DEBUG; }); }},
        {"dynamic symbols of 16 bytes, not 24", Hash::gnu,
         [&](Image& i) { dyn(i, 4, [](Dyn& d) { d.d_un.d_val = 16; }); }},
        {"no symbol hash table", Hash::gnu,
         [&](Image& i) { dyn(i, 0, [](Dyn& d) { d.d_tag = DT_DEBUG; }); }},
        {"the dynamic symbols lie outside the file's loadable segments", Hash::gnu,
         [&](Image& i) { dyn(i, 1, [](Dyn& d) { d.d_un.d_val = 8; }); }},
        {"the dynamic symbols lie outside the file's loadable segments", Hash::gnu,
         [&](Image& i) { dyn(i, 1, [](Dyn& d) { d.d_un.d_val = ~0ull - 4; }); }},
        {"the dynamic symbol names lie outside the file's loadable segments", Hash::gnu,
         [&](Image& i) { dyn(i, 3, [](Dyn& d) { d.d_un.d_val = 1ull << 40; }); }},
        {"more than 1048576 dynamic symbols", Hash::sysv,
         [](Image& i) { put<std::uint32_t>(i.bytes, i.hash + 4, 0xFFFFFFFF); }},
        {"the GNU hash chains lie outside the file's loadable segments", Hash::gnu,
         [&](Image& i) {  // no chain ends before the segment does
             // Four header words, the one Bloom filter word (as wide as an address) and the one
             // bucket come before the chain words.
             const std::size_t chains = i.hash + 16 + sizeof(C::Addr) + 4;
             for (std::uint32_t s = 1; s < kSymbolCount; ++s)
                 put<std::uint32_t>(i.bytes, chains + 4 * (s - 1), 2 * s);
             // The chain words are rewritten without end bits, and the segment is cut right after
             // them, so following the chain leaves the segment.
             phdr(i, 0, [&](C::Phdr& p) { p.p_filesz = chains + 4 * (kSymbolCount - 1); });
         }},
        {"a GNU hash bucket names an unhashed symbol", Hash::gnu,
         [](Image& i) { put<std::uint32_t>(i.bytes, i.hash + 4, 5); }},
        {"the GNU hash table lies outside the file's loadable segments", Hash::gnu,
         [](Image& i) { put<std::uint32_t>(i.bytes, i.hash, 0x40000000); }},
        {"a symbol name lies outside the symbol names", Hash::gnu,
         [](Image& i) { put<std::uint32_t>(i.bytes, i.symbols + sizeof(C::Sym), 0xFFFF); }},
        {"a symbol name runs past the symbol names", Hash::gnu,
         [&](Image& i) { dyn(i, 3, [](Dyn& d) { d.d_un.d_val -= 1; }); }},
    };
    // Every case must be refused, so a normal return counts as a failure.
    for (const Case& c : cases) {
        Image image = build<C>(c.hash);
        c.damage(image);
        const auto names = queried_names();
        try {
            host::elf::find_dynamic_symbols(image.bytes, c.target, names);
            ADD_FAILURE() << "accepted; expected: " << c.message;
        } catch (const ElfError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The loader's own table of real libraries: the built modules, and the C library this test runs
// with (and its 32-bit build, where it is installed).
TEST(ElfSymbols, ReadsRealLibraries) {
    Dl_info libc{};
    // A function the sanitizers do not intercept, so its address lies in the C library itself.
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&gnu_get_libc_version), &libc), 0);
    struct Case {
        std::string path;
        Target target;
        std::vector<std::string_view> names;
        std::vector<Definition> expected;
    };
    // The built modules must export both tables as data objects and must not define module_init.
    // In the C library, stdout is a data object and fputs is a function, so it counts as other.
    const std::vector<std::string_view> module_names = {"ImportTable", "Linkage", "module_init"};
    const std::vector<Definition> module_exports = {Definition::data_object,
                                                    Definition::data_object, Definition::absent};
    const std::vector<std::string_view> libc_names = {"stdout", "fputs", "ImportTable"};
    const std::vector<Definition> libc_exports = {Definition::data_object, Definition::other,
                                                  Definition::absent};
    std::vector<Case> cases = {
        {gauge_test::module_path("Tarvic0"), Target::host(), module_names, module_exports},
        {gauge_test::module_path("RadioTarvic"), Target::host(), module_names, module_exports},
        {libc.dli_fname, Target::host(), libc_names, libc_exports},
    };
    // The 32-bit C library is checked only where it is installed, and it is read with the 32-bit
    // x86 target.
    if (std::filesystem::exists("/lib32/libc.so.6"))
        cases.push_back({"/lib32/libc.so.6", Target{ELFCLASS32, EM_386}, libc_names, libc_exports});
    for (const Case& c : cases) {
        std::ifstream in(c.path, std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(host::elf::find_dynamic_symbols(bytes, c.target, c.names), c.expected) << c.path;
    }
}

// The host's own target is the machine this test is compiled for, and it accepts the built modules
// only as they are: the same bytes marked for the other class or another machine are refused.
TEST(ElfSymbols, TheHostsTargetIsItsModulesTarget) {
#if defined(__x86_64__)
    const Target expected{ELFCLASS64, EM_X86_64};
#elif defined(__i386__)
    const Target expected{ELFCLASS32, EM_386};
#elif defined(__aarch64__)
    const Target expected{ELFCLASS64, EM_AARCH64};
#else
    // GTEST_SKIP returns from the test. The declaration after it only keeps the code below
    // compiling.
    GTEST_SKIP() << "no expected target for this machine";
    const Target expected{};
#endif
    EXPECT_EQ(Target::host().elf_class, expected.elf_class);
    EXPECT_EQ(Target::host().machine, expected.machine);

    std::ifstream in(gauge_test::module_path("Tarvic0"), std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    const std::vector<std::string_view> names = {"ImportTable", "Linkage"};
    EXPECT_EQ(host::elf::find_dynamic_symbols(bytes, Target::host(), names),
              (std::vector<Definition>{Definition::data_object, Definition::data_object}));
    // Makes sure the EI_CLASS byte and the e_machine field exist before they are overwritten.
    ASSERT_GE(bytes.size(), sizeof(Elf32_Ehdr));
    Bytes other_class = bytes;
    other_class[EI_CLASS] = other_class[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
    EXPECT_THROW(host::elf::find_dynamic_symbols(other_class, Target::host(), names), ElfError);
    Bytes other_machine = bytes;
    // e_machine sits at the same offset in both classes, right after e_ident and e_type. kMachine
    // matches none of the host machines listed above.
    put<std::uint16_t>(other_machine, offsetof(Elf32_Ehdr, e_machine), kMachine);
    try {
        host::elf::find_dynamic_symbols(other_machine, Target::host(), names);
        ADD_FAILURE() << "a module for machine " << kMachine << " accepted";
    } catch (const ElfError& e) {
        // Only the start of the message is checked, since the rest depends on the host's own class
        // and machine.
        EXPECT_NE(std::string(e.what()).find("built for "), std::string::npos) << e.what();
    }
}

}  // namespace
