/*
 * Reads a DLL's export table straight from its bytes. Bytes does bounds-checked little-endian
 * reads. Image checks the DOS and PE headers against the target, keeps the export directory's
 * address and size and the section table, and maps addresses to file offsets through those
 * sections. find_exports walks the export name table, matches each name against the caller's list,
 * follows its ordinal into the address table and sorts the entry as forwarded, code or data. Any
 * malformed or out-of-range field ends the walk with a PeError naming what was being read. Image
 * holds a reference to its Bytes, which must outlive it.
 */
#include "pe_exports.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace host::pe {

namespace {

constexpr std::uint16_t kDll = 0x2000;  // IMAGE_FILE_DLL
constexpr std::uint16_t kPe32 = 0x10B, kPe32Plus = 0x20B;
constexpr std::uint32_t kCode = 0x00000020;     // IMAGE_SCN_CNT_CODE
constexpr std::uint32_t kExecute = 0x20000000;  // IMAGE_SCN_MEM_EXECUTE
constexpr std::size_t kSectionHeaderBytes = 40;
constexpr std::size_t kExportDirectoryBytes = 40;
// A name with no terminator within this many bytes is refused by Image::name_at as not terminated.
constexpr std::size_t kMaxNameBytes = 4096;

// The file's bytes, read little-endian; every read is checked against their end.
class Bytes {
  public:
    explicit Bytes(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    // Compares length with what remains after offset instead of adding the two, so a huge offset
    // or length cannot wrap; a zero length at the very end still fits.
    bool holds(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    std::uint32_t read(std::uint64_t offset, int width, const char* what) const {
        if (!holds(offset, static_cast<std::uint64_t>(width)))
            throw PeError(std::string(what) + " lies past the end of the file");
        std::uint32_t value = 0;
        // Highest byte first, so the byte at offset ends lowest: bytes 34 12 read with width 2
        // give 0x1234.
        for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes_[offset + i];
        return value;
    }
    std::uint16_t u16(std::uint64_t offset, const char* what) const {
        return static_cast<std::uint16_t>(read(offset, 2, what));
    }
    std::uint32_t u32(std::uint64_t offset, const char* what) const {
        return read(offset, 4, what);
    }

    // Unchecked; the offsets passed in have already been covered by holds() or by a section
    // checked in Image's constructor.
    unsigned char operator[](std::uint64_t offset) const { return bytes_[offset]; }
    const char* text(std::uint64_t offset) const {
        return reinterpret_cast<const char*>(bytes_.data() + offset);
    }

  private:
    std::span<const unsigned char> bytes_;
};

struct Section {
    std::uint32_t address;      // VirtualAddress
    std::uint32_t memory_size;  // VirtualSize (0: SizeOfRawData)
    std::uint32_t file_size;    // SizeOfRawData
    std::uint32_t file_offset;  // PointerToRawData
    std::uint32_t characteristics;

    // The bytes of the section that come from the file.
    std::uint64_t file_extent() const {
        // A zero VirtualSize takes the raw size, otherwise the smaller of the two: VirtualSize
        // 0x100 with SizeOfRawData 0x200 gives 0x100.
        return memory_size == 0 ? file_size : std::min(memory_size, file_size);
    }
    // The bytes of the section once loaded (what the file does not hold is zero).
    std::uint64_t memory_extent() const { return std::max(memory_size, file_size); }
};

class Image {
  public:
    Image(const Bytes& bytes, Target target) : bytes_(bytes) {
        // The 64 bytes are the DOS header, which holds the PE header's offset at 0x3C.
        if (!bytes_.holds(0, 64) || bytes_[0] != 'M' || bytes_[1] != 'Z')
            throw PeError("not a PE file (no MZ header)");
        const std::uint32_t pe = bytes_.u32(0x3C, "the PE header's offset");
        // These 24 bytes cover the signature and the file header fields read below, from pe + 4 to
        // pe + 22.
        if (!bytes_.holds(pe, 24) || bytes_[pe] != 'P' || bytes_[pe + 1] != 'E' ||
            bytes_[pe + 2] != 0 || bytes_[pe + 3] != 0)
            throw PeError("not a PE file (no PE signature)");
        const std::uint16_t machine = bytes_.u16(pe + 4, "the machine");
        if (machine != target.machine)
            throw PeError("built for " + machine_name(machine) + " (this host is " +
                          machine_name(target.machine) + ")");
        const std::uint16_t section_count = bytes_.u16(pe + 6, "the section count");
        const std::uint16_t optional_size = bytes_.u16(pe + 20, "the optional header's size");
        if ((bytes_.u16(pe + 22, "the file characteristics") & kDll) == 0)
            throw PeError("not a DLL");
        if (section_count > kMaxSections)
            throw PeError(std::to_string(section_count) + " sections, more than " +
                          std::to_string(kMaxSections));

        const std::uint64_t optional = pe + 24;
        if (!bytes_.holds(optional, optional_size))
            throw PeError("the optional header lies past the end of the file");
        // An optional header shorter than two bytes gets magic 0, which is then refused as of
        // unknown kind.
        const std::uint16_t magic = optional_size >= 2 ? bytes_.u16(optional, "the magic") : 0;
        std::uint64_t directories = 0;  // offset of the data directories in the optional header
        // The data directories start 96 bytes in for PE32 and 112 for PE32+; their count sits in
        // the four bytes just before.
        if (magic == kPe32)
            directories = 96;
        else if (magic == kPe32Plus)
            directories = 112;
        else
            throw PeError("an optional header of unknown kind");
        // The machine already equals the target here, so an x86-64 or ARM64 target requires PE32+,
        // and any other target requires PE32.
        const bool wide = target.machine == Target::kAmd64 || target.machine == Target::kArm64;
        if (wide != (magic == kPe32Plus))
            throw PeError(std::string("a ") + (magic == kPe32Plus ? "PE32+" : "PE32") +
                          " optional header on " + machine_name(machine));
        // A header too short for the directories, or one with no export entry, leaves the export
        // address and size at zero, which has_exports reports as no exports.
        if (optional_size >= directories) {
            const std::uint32_t count =
                bytes_.u32(optional + directories - 4, "the data directory count");
            if (count >= 1 && optional_size >= directories + 8) {
                exports_address_ = bytes_.u32(optional + directories, "the export directory");
                exports_size_ = bytes_.u32(optional + directories + 4, "the export directory");
            }
        }

        // The section table follows the optional header at the size the file states, not at a size
        // fixed by the magic.
        const std::uint64_t table = optional + optional_size;
        if (!bytes_.holds(table, std::uint64_t{section_count} * kSectionHeaderBytes))
            throw PeError("the section table lies past the end of the file");
        for (std::uint64_t i = 0; i < section_count; ++i) {
            const std::uint64_t at = table + i * kSectionHeaderBytes;
            // Each header gives VirtualSize at 8, VirtualAddress at 12, SizeOfRawData at 16,
            // PointerToRawData at 20 and characteristics at 36, reordered here into Section's
            // field order.
            const Section s{bytes_.u32(at + 12, "a section"), bytes_.u32(at + 8, "a section"),
                            bytes_.u32(at + 16, "a section"), bytes_.u32(at + 20, "a section"),
                            bytes_.u32(at + 36, "a section")};
            // Checked once for each section here, so offsets that locate returns within a
            // section's file bytes need no further bounds check.
            if (!bytes_.holds(s.file_offset, s.file_extent()))
                throw PeError("a section lies past the end of the file");
            sections_.push_back(s);
        }
    }

    bool has_exports() const { return exports_address_ != 0 && exports_size_ != 0; }
    std::uint32_t exports_address() const { return exports_address_; }
    std::uint32_t exports_size() const { return exports_size_; }

    // The file offset of `length` bytes at address `rva`, all of them from the file.
    std::uint64_t offset_of(std::uint32_t rva, std::uint64_t length, const char* what) const {
        return locate(rva, length, what).offset;
    }

    // The section `rva` falls in once loaded, or none.
    std::optional<Section> section_at(std::uint32_t rva) const {
        for (const Section& s : sections_)
            if (rva >= s.address && rva - s.address < s.memory_extent()) return s;
        return std::nullopt;
    }

    // The zero-terminated name at `rva`, at most kMaxNameBytes long and within its section.
    std::string_view name_at(std::uint32_t rva) const {
        // Only the first byte must come from the file; the scan stops at the section's file end or
        // after kMaxNameBytes, whichever comes first.
        const Place place = locate(rva, 1, "an export name");
        const std::uint64_t end = std::min(place.section_end, place.offset + kMaxNameBytes);
        for (std::uint64_t i = place.offset; i < end; ++i)
            if (bytes_[i] == 0)  // at most kMaxNameBytes, so the length fits any size_t
                return {bytes_.text(place.offset), static_cast<std::size_t>(i - place.offset)};
        throw PeError("an export name is not terminated");
    }

  private:
    struct Place {
        std::uint64_t offset;       // in the file
        std::uint64_t section_end;  // the file offset where the section's file bytes end
    };

    Place locate(std::uint32_t rva, std::uint64_t length, const char* what) const {
        for (const Section& s : sections_) {
            if (rva < s.address) continue;
            const std::uint64_t into = rva - s.address;
            // Both the start and the whole length must lie inside the section's file bytes, and
            // the first section that holds them wins: rva 0x1010 in a section at 0x1000 with 0x20
            // file bytes holds lengths up to 0x10.
            if (into < s.file_extent() && length <= s.file_extent() - into)
                return {s.file_offset + into, s.file_offset + s.file_extent()};
        }
        throw PeError(std::string(what) + " lies outside the file's sections");
    }

    const Bytes& bytes_;
    std::vector<Section> sections_;
    std::uint32_t exports_address_ = 0;
    std::uint32_t exports_size_ = 0;
};

}  // namespace

// Chosen at compile time; on any other architecture the machine is 0, and only files that name
// machine 0 match it.
Target Target::host() {
#if defined(__x86_64__) || defined(_M_X64)
    return {kAmd64};
#elif defined(__i386__) || defined(_M_IX86)
    return {kI386};
#elif defined(__aarch64__) || defined(_M_ARM64)
    return {kArm64};
#else
    return {0};
#endif
}

std::string machine_name(std::uint16_t machine) {
    switch (machine) {
        case Target::kI386:
            return "i386";
        case Target::kAmd64:
            return "x86-64";
        case Target::kArm64:
            return "ARM64";
        default: {
            char text[16];
            // "machine 0xFFFF" is the longest possible result at 14 characters, so 16 bytes hold
            // it with its terminator.
            std::snprintf(text, sizeof text, "machine 0x%X", machine);
            return text;
        }
    }
}

std::vector<Definition> find_exports(std::span<const unsigned char> image, Target target,
                                     std::span<const std::string_view> names) {
    const Bytes bytes(image);
    const Image dll(bytes, target);
    // Every name starts absent, and a DLL without an export directory returns them that way.
    std::vector<Definition> found(names.size(), Definition::absent);
    if (!dll.has_exports()) return found;

    const std::uint64_t directory =
        dll.offset_of(dll.exports_address(), kExportDirectoryBytes, "the export directory");
    // The export directory holds its counts at 20 and 24, then the address, name and ordinal table
    // addresses at 28, 32 and 36.
    const std::uint32_t function_count = bytes.u32(directory + 20, "the export directory");
    const std::uint32_t name_count = bytes.u32(directory + 24, "the export directory");
    // Checked before the table lengths are computed, so each count times 4 stays small.
    if (function_count > kMaxExports || name_count > kMaxExports)
        throw PeError("an export table of " + std::to_string(std::max(function_count, name_count)) +
                      " entries, more than " + std::to_string(kMaxExports));
    // With no names nothing can match, so the three tables are not located and need not be valid.
    if (name_count == 0) return found;
    const std::uint64_t functions =
        dll.offset_of(bytes.u32(directory + 28, "the export directory"),
                      std::uint64_t{function_count} * 4, "the export address table");
    const std::uint64_t name_table =
        dll.offset_of(bytes.u32(directory + 32, "the export directory"),
                      std::uint64_t{name_count} * 4, "the export name table");
    const std::uint64_t ordinals =
        dll.offset_of(bytes.u32(directory + 36, "the export directory"),
                      std::uint64_t{name_count} * 2, "the export ordinal table");

    for (std::uint32_t i = 0; i < name_count; ++i) {
        const std::string_view name = dll.name_at(bytes.u32(name_table + 4 * i, "an export name"));
        // A name given twice in names is matched only at its first position.
        const auto wanted = std::find(names.begin(), names.end(), name);
        if (wanted == names.end()) continue;
        // Ordinal entry i pairs with name i and indexes the address table directly, with no
        // ordinal base subtracted.
        const std::uint16_t index = bytes.u16(ordinals + 2 * i, "an export ordinal");
        if (index >= function_count)
            throw PeError("the export " + std::string(name) + " names entry " +
                          std::to_string(index) + " of " + std::to_string(function_count));
        const std::uint32_t rva = bytes.u32(functions + 4 * std::uint64_t{index}, "an export");
        Definition definition = Definition::other;
        // An address inside the export directory's own range holds a forwarder string rather than
        // code or data, so the export stays other.
        const bool forwarded =
            rva >= dll.exports_address() && rva - dll.exports_address() < dll.exports_size();
        if (!forwarded) {
            const std::optional<Section> section = dll.section_at(rva);
            if (!section)
                throw PeError("the export " + std::string(name) + " lies outside every section");
            // Either flag counts as code; a section with neither makes the export a data object.
            if ((section->characteristics & (kCode | kExecute)) == 0)
                definition = Definition::data_object;
        }
        Definition& slot = found[static_cast<std::size_t>(wanted - names.begin())];
        // If the table names the same export twice, the first entry read decides.
        if (slot == Definition::absent) slot = definition;
    }
    return found;
}

}  // namespace host::pe
