// A folder of a test's own, removed with everything in it at the end, and the nodes that are not
// regular files an output must refuse.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fileio_test {

class ScratchDir {
  public:
    ScratchDir() {
        std::string name = (std::filesystem::path(testing::TempDir()) / "fileio-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = name;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes `bytes` to the file `name` in the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary | std::ios::trunc) << bytes;
        return path_ / name;
    }

    // The names in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

inline std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A node an output is written onto that is not a regular file, and what the refusal calls it.
struct NonRegularTarget {
    const char* name;
    // Makes the node in the folder (or names one elsewhere) and returns its path.
    std::function<std::filesystem::path(const ScratchDir&)> make;
    std::filesystem::file_type type;
    const char* reason;
};

inline const NonRegularTarget kNonRegularTargets[] = {
    {"folder",
     [](const ScratchDir& d) {
         std::filesystem::create_directory(d / "out.png");
         return d / "out.png";
     },
     std::filesystem::file_type::directory, "a folder, not a regular file"},
    {"fifo",
     [](const ScratchDir& d) {
         ::mkfifo((d / "out.png").c_str(), 0600);
         return d / "out.png";
     },
     std::filesystem::file_type::fifo, "a FIFO, not a regular file"},
    // A device that fails every write: as root a copy of /dev/full made in the folder, which the
    // refusal must leave in place; otherwise /dev/full itself, which cannot be replaced anyway.
    {"device",
     [](const ScratchDir& d) {
         if (::geteuid() != 0) return std::filesystem::path("/dev/full");
         ::mknod((d / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7));
         return d / "full";
     },
     std::filesystem::file_type::character, "a character device, not a regular file"},
};

}  // namespace fileio_test
