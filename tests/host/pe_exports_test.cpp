// The PE export reader against DLLs built here byte by byte (32- and 64-bit), then damaged in
// every way a file can be. The Windows host checks every module with it before LoadLibraryW;
// scripts/windows.sh runs it on the real MinGW-built files under Wine.
#include "pe_exports.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using host::pe::Definition;
using host::pe::PeError;
using host::pe::Target;

using Bytes = std::vector<unsigned char>;

// One Definition comes back per name, in this order, so the expected vectors below read
// ImportTable first and Linkage second.
constexpr std::string_view kNames[] = {"ImportTable", "Linkage"};
// The host target passed to the reader; the refusals below name x86-64 as the host.
constexpr Target kAmd64{Target::kAmd64};
constexpr Target kI386{Target::kI386};

// PE fields are little-endian; put16 keeps only the low 16 bits of v.
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// The layout of every image built here: headers, then a code section (.text) and a data section
// (.data) holding the export directory, its tables and names, and two data objects.
constexpr std::size_t kPe = 0x40;                           // e_lfanew
// Each section is 0x200 bytes, so .text spans file bytes 0x400 to 0x600, .data 0x600 to 0x800, and
// the whole image is 0x800 bytes.
constexpr std::uint32_t kText = 0x1000, kTextFile = 0x400;  // address, file offset
constexpr std::uint32_t kData = 0x2000, kDataFile = 0x600;
constexpr std::uint32_t kSectionBytes = 0x200;
// Both sit in .data past the 0x100 bytes of export data, so they fall outside the export
// directory.
constexpr std::uint32_t kImportTable = kData + 0x180, kLinkage = kData + 0x190;  // data objects
constexpr std::uint32_t kExportSize = 0x100;  // the export directory with its tables and names
// The standard PE flags for code that is executable and readable, and for initialized data that is
// readable and writable.
constexpr std::uint32_t kCodeCharacteristics = 0x60000020, kDataCharacteristics = 0xC0000040;

struct Export {
    std::string name;
    std::uint32_t rva;
};

struct Offsets {
    std::size_t optional, sections, directory;  // file offsets
};

// The optional header follows the 4-byte signature and 20-byte file header; it is 240 bytes in
// PE32+ and 224 in PE32, and the section table follows it directly.
Offsets offsets(bool wide) {
    const std::size_t optional = kPe + 24;
    const std::size_t optional_size = wide ? 240 : 224;
    return {optional, optional + optional_size, kDataFile};
}

// A DLL for `machine` exporting `exports` by name, in the order given.
Bytes build(const std::vector<Export>& exports, std::uint16_t machine = Target::kAmd64) {
    // Every machine but i386 gets a PE32+ optional header.
    const bool wide = machine != Target::kI386;
    const Offsets at = offsets(wide);
    // The file ends exactly where .data does, so removing one byte leaves that section short.
    Bytes b(kDataFile + kSectionBytes, 0);
    b[0] = 'M';
    b[1] = 'Z';
    put32(b, 0x3C, kPe);
    b[kPe] = 'P';
    b[kPe + 1] = 'E';
    put16(b, kPe + 4, machine);
    put16(b, kPe + 6, 2);                  // sections
    put16(b, kPe + 20, wide ? 240 : 224);  // optional header size
    put16(b, kPe + 22, 0x2022);            // DLL, executable, large addresses
    put16(b, at.optional, wide ? 0x20B : 0x10B);
    // Data directories begin 112 bytes into a PE32+ optional header and 96 into PE32; the dword
    // before them is their count, and the first directory, set here, is the export directory.
    const std::size_t directories = at.optional + (wide ? 112 : 96);
    put32(b, directories - 4, 16);
    put32(b, directories, kData);
    put32(b, directories + 4, kExportSize);
    const auto section = [&](int i, const char* name, std::uint32_t address, std::uint32_t file,
                             std::uint32_t characteristics) {
        // Section headers are 40 bytes: name, then virtual size at 8, address at 12, raw size at
        // 16, file offset at 20 and characteristics at 36.
        const std::size_t s = at.sections + 40 * static_cast<std::size_t>(i);
        for (int c = 0; name[c] != '\0'; ++c) b[s + c] = static_cast<unsigned char>(name[c]);
        put32(b, s + 8, kSectionBytes);
        put32(b, s + 12, address);
        put32(b, s + 16, kSectionBytes);
        put32(b, s + 20, file);
        put32(b, s + 36, characteristics);
    };
    section(0, ".text", kText, kTextFile, kCodeCharacteristics);
    section(1, ".data", kData, kDataFile, kDataCharacteristics);

    // The export directory at the start of .data, then its three tables, then the names.
    const std::uint32_t count = static_cast<std::uint32_t>(exports.size());
    // The tables follow the directory's 40 bytes; with two exports, addresses sit at 0x2028, name
    // pointers at 0x2030, ordinals at 0x2038 and the names from 0x203C.
    const std::uint32_t functions = kData + 40, names = functions + 4 * count,
                        ordinals = names + 4 * count;
    std::uint32_t strings = ordinals + 2 * count;
    // The counts of functions and names sit at 20 and 24 in the directory, the three table
    // addresses at 28, 32 and 36; the ordinal base stays zero.
    put32(b, kDataFile + 20, count);
    put32(b, kDataFile + 24, count);
    put32(b, kDataFile + 28, functions);
    put32(b, kDataFile + 32, names);
    put32(b, kDataFile + 36, ordinals);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Subtracting kData and adding kDataFile turns a .data address into its file offset; name
        // i is given ordinal i, so names stay in the given order, not sorted.
        put32(b, functions - kData + kDataFile + 4 * i, exports[i].rva);
        put32(b, names - kData + kDataFile + 4 * i, strings);
        put16(b, ordinals - kData + kDataFile + 2 * i, i);
        for (const char c : exports[i].name) b[strings++ - kData + kDataFile] = c;
        ++strings;  // the terminating zero
    }
    return b;
}

const std::vector<Export> kModule = {{"ImportTable", kImportTable}, {"Linkage", kLinkage}};

TEST(PeExports, FindsTheExportsAndTellsDataFromCode) {
    struct Case {
        const char* name;
        std::vector<Export> exports;
        std::vector<Definition> expected;
    };
    // Extra exports are ignored, names match only exactly and with case, an address in code or
    // inside the export directory reads as other, and a name not exported reads as absent.
    const Case cases[] = {
        {"module", kModule, {Definition::data_object, Definition::data_object}},
        {"more_exports_first",
         {{"DllMain", kText},
          {"Linkage", kLinkage},
          {"gauge_build", kImportTable},
          {"ImportTable", kImportTable}},
         {Definition::data_object, Definition::data_object}},
        {"linkage_in_code",
         {{"ImportTable", kImportTable}, {"Linkage", kText + 0x10}},
         {Definition::data_object, Definition::other}},
        {"linkage_forwarded",  // an address inside the export directory names another DLL's
         {{"ImportTable", kImportTable}, {"Linkage", kData + 0xF0}},
         {Definition::data_object, Definition::other}},
        {"only_import_table",
         {{"ImportTable", kImportTable}},
         {Definition::data_object, Definition::absent}},
        {"names_differ_in_case",
         {{"importtable", kImportTable}, {"LINKAGE", kLinkage}},
         {Definition::absent, Definition::absent}},
        {"nothing", {}, {Definition::absent, Definition::absent}},
    };
    for (const Case& c : cases) {
        // Each layout is built and read both as PE32+ on x86-64 and as PE32 on i386, and must give
        // the same answers.
        EXPECT_EQ(host::pe::find_exports(build(c.exports), kAmd64, kNames), c.expected) << c.name;
        EXPECT_EQ(host::pe::find_exports(build(c.exports, Target::kI386), kI386, kNames),
                  c.expected)
            << c.name << " (32-bit)";
    }
}

TEST(PeExports, ADllWithoutAnExportDirectoryExportsNothing) {
    Bytes b = build(kModule);
    // Zeroing the export directory's address gives no exports, answered as absent for each name
    // rather than as an error.
    put32(b, offsets(true).optional + 112, 0);
    EXPECT_EQ(host::pe::find_exports(b, kAmd64, kNames),
              (std::vector<Definition>{Definition::absent, Definition::absent}));
}

TEST(PeExports, RefusesFilesForOtherMachinesAndDamagedFiles) {
    // In these cases directory + 40 is the first address entry, + 48 the first name pointer and +
    // 56 the first ordinal of the two-export module.
    const Offsets at = offsets(true);
    const std::size_t directory = at.directory;
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* message;
    };
    // Each case damages a fresh copy of the good module and must be refused with exactly this
    // message.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "not a PE file (no MZ header)"},
        {"text",
         [](Bytes& b) {
             b.assign({'h', 'e', 'l', 'l', 'o'});
         },
         "not a PE file (no MZ header)"},
        {"pe_offset_beyond", [](Bytes& b) { put32(b, 0x3C, 0xFFFFFFF0); },
         "not a PE file (no PE signature)"},
        {"no_signature", [](Bytes& b) { b[kPe] = 'N'; }, "not a PE file (no PE signature)"},
        {"i386", [](Bytes& b) { put16(b, kPe + 4, Target::kI386); },
         "built for i386 (this host is x86-64)"},
        {"other_machine", [](Bytes& b) { put16(b, kPe + 4, 0x1C0); },
         "built for machine 0x1C0 (this host is x86-64)"},
        {"not_a_dll", [](Bytes& b) { put16(b, kPe + 22, 0x0022); }, "not a DLL"},
        {"too_many_sections", [](Bytes& b) { put16(b, kPe + 6, 97); }, "97 sections, more than 96"},
        {"unknown_optional_header", [&](Bytes& b) { put16(b, at.optional, 0x107); },
         "an optional header of unknown kind"},
        {"narrow_optional_header", [&](Bytes& b) { put16(b, at.optional, 0x10B); },
         "a PE32 optional header on x86-64"},
        {"optional_header_beyond", [](Bytes& b) { put16(b, kPe + 20, 0xFFFF); },
         "the optional header lies past the end of the file"},
        {"section_table_beyond",
         [](Bytes& b) {
             // 96 sections is the most allowed, and an optional header of 0x3E0 bytes still ends
             // at 0x438 inside the 0x800-byte file, so only the 96 x 40-byte table after it runs
             // past the end.
             put16(b, kPe + 6, 96);
             put16(b, kPe + 20, 0x3E0);
         },
         "the section table lies past the end of the file"},
        {"cut_short", [](Bytes& b) { b.resize(b.size() - 1); },
         "a section lies past the end of the file"},
        {"section_beyond", [&](Bytes& b) { put32(b, at.sections + 40 + 20, 0x7FFFFFFF); },
         "a section lies past the end of the file"},
        {"directory_outside", [&](Bytes& b) { put32(b, at.optional + 112, 0x9000); },
         "the export directory lies outside the file's sections"},
        {"directory_across_the_end",
         [&](Bytes& b) { put32(b, at.optional + 112, kData + kSectionBytes - 20); },
         "the export directory lies outside the file's sections"},
        {"too_many_names", [&](Bytes& b) { put32(b, directory + 24, 0x20000); },
         "an export table of 131072 entries, more than 65536"},
        {"too_many_functions", [&](Bytes& b) { put32(b, directory + 20, 0xFFFFFFFF); },
         "an export table of 4294967295 entries, more than 65536"},
        {"name_table_outside", [&](Bytes& b) { put32(b, directory + 32, 0x9000); },
         "the export name table lies outside the file's sections"},
        {"name_table_too_long", [&](Bytes& b) { put32(b, directory + 24, 0x100); },
         "the export name table lies outside the file's sections"},
        {"name_outside", [&](Bytes& b) { put32(b, directory + 40 + 8, 0x9000); },
         "an export name lies outside the file's sections"},
        {"name_unterminated",
         [&](Bytes& b) {
             // The first name is pointed at the last four bytes of .data, which are filled with
             // non-zero bytes, so no terminator is found before the section ends.
             const std::uint32_t name = kData + kSectionBytes - 4;
             put32(b, directory + 40 + 8, name);
             for (std::size_t i = 0; i < 4; ++i) b[kDataFile + kSectionBytes - 4 + i] = 'x';
         },
         "an export name is not terminated"},
        {"ordinal_beyond", [&](Bytes& b) { put16(b, directory + 40 + 16, 7); },
         "the export ImportTable names entry 7 of 2"},
        {"function_table_outside", [&](Bytes& b) { put32(b, directory + 28, 0x9000); },
         "the export address table lies outside the file's sections"},
        {"export_outside", [&](Bytes& b) { put32(b, directory + 40, 0x9000); },
         "the export ImportTable lies outside every section"},
    };
    for (const Case& c : cases) {
        Bytes b = build(kModule);
        c.damage(b);
        try {
            host::pe::find_exports(b, kAmd64, kNames);
            // Returning at all is a failure; an exception other than PeError escapes and fails the
            // test too.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const PeError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

// Every byte of a module, changed one at a time, is read without reading outside the image (the
// sanitizer build checks the reads): the reader either answers, one answer per name, or refuses
// with a PeError. A byte it has no reason to read (the DOS stub, the code, the data objects)
// leaves the answer as it was; the headers and the export data are read, so some changes there
// are refused.
TEST(PeExports, AnyChangedByteIsReadSafely) {
    const Bytes module = build(kModule);
    const std::vector<Definition> original = host::pe::find_exports(module, kAmd64, kNames);
    ASSERT_EQ(original,
              (std::vector<Definition>{Definition::data_object, Definition::data_object}));
    // Bytes the reader has no reason to read: the DOS header between MZ and e_lfanew at 0x3C, all
    // of .text, and .data from the first data object at file offset 0x780 on.
    const auto unread = [](std::size_t at) {
        return (at >= 2 && at < 0x3C) || (at >= kTextFile && at < kDataFile) ||
               (at >= kImportTable - kData + kDataFile);
    };
    std::size_t refused = 0;
    for (std::size_t i = 0; i < module.size(); ++i)
        for (const unsigned char value : {0x00, 0x7F, 0xFF}) {
            Bytes b = module;
            b[i] = value;
            try {
                const std::vector<Definition> found = host::pe::find_exports(b, kAmd64, kNames);
                // A changed byte that is still accepted must still yield one answer per name.
                EXPECT_EQ(found.size(), std::size(kNames)) << "byte " << i << " = " << int{value};
                if (unread(i)) {
                    EXPECT_EQ(found, original) << "byte " << i << " = " << int{value};
                }
            } catch (const PeError& e) {
                // A refusal caused by a byte in an unread range would mean the reader depends on
                // bytes it should not read.
                EXPECT_FALSE(unread(i)) << "byte " << i << " = " << int{value} << ": " << e.what();
                ++refused;
            }
        }
    // At least one change must be refused, showing the header and export bytes are really checked.
    EXPECT_GT(refused, 0u);
}

}  // namespace
