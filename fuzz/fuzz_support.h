// What the fuzzers share: a private scratch folder for the files an input becomes, and the
// modules of the build.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz {

// A folder of this process's own under TMPDIR, made once and removed at exit.
inline const std::filesystem::path& scratch() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "gauge-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes the input to a file of the scratch folder and returns its path.
inline std::filesystem::path write_input(const char* name, const std::uint8_t* data,
                                         std::size_t size) {
    const std::filesystem::path file = scratch() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

// The built modules, by file name.
inline const std::vector<std::filesystem::path>& built_modules() {
    static const std::vector<std::filesystem::path> modules = [] {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(GAUGE_OUTPUT_DIR))
            if (entry.path().extension() == ".gau") out.push_back(entry.path());
        std::sort(out.begin(), out.end());
        return out;
    }();
    return modules;
}

}  // namespace fuzz
