/*
 * Reads a bitmap manifest into a map keyed by bitmap id, and builds the path where a module's
 * bitmap with a given id lives. Each non-blank, non-comment line must hold an id, width, height
 * and depth separated by tabs, followed by an optional description. A failure to open or read the
 * file, a malformed line, a bad size or depth, or a repeated id becomes a BitmapError that names
 * the file and, for line errors, the line.
 */
#include "manifest.h"

#include <sstream>

#include "bitmap_file.h"
#include "input_file.h"

namespace render {

Manifest read_manifest(const std::filesystem::path& path) {
    // The immediately invoked lambda lets `in` be initialised directly, while a FileError raised
    // on opening becomes a BitmapError carrying its reason.
    fileio::TextReader in = [&path] {
        try {
            return fileio::TextReader(path);
        } catch (const fileio::FileError& e) {
            throw BitmapError(path.string() + ": cannot open manifest (" + e.reason() + ")");
        }
    }();
    const auto next_line = [&in](std::string& line) {
        try {
            return in.next_line(line);
        } catch (const fileio::FileError& e) {
            throw BitmapError(e.what());
        }
    };
    Manifest out;
    std::string line;
    int number = 0;
    while (next_line(line)) {
        // Blank and comment lines are counted too, so error messages name the line as it stands in
        // the file.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        BitmapEntry entry;
        std::string id, width, height, depth;
        if (!std::getline(fields, id, '\t') || !std::getline(fields, width, '\t') ||
            !std::getline(fields, height, '\t') || !std::getline(fields, depth, '\t'))
            throw BitmapError(path.string() + ":" + std::to_string(number) +
                              ": expected id, width, height and depth separated by tabs");
        // Everything after the fourth tab, including any further tabs, becomes the description; it
        // is empty when nothing follows.
        std::getline(fields, entry.what);
        try {
            // Base 0 lets the id be decimal, 0x hex or leading-zero octal: "0x10" gives 16 and
            // "010" gives 8. The sizes and the depth are read as decimal only.
            entry.id = std::stoi(id, nullptr, 0);
            entry.width = std::stoi(width);
            entry.height = std::stoi(height);
            entry.bits_per_pixel = std::stoi(depth);
        } catch (const std::exception&) {
            throw BitmapError(path.string() + ":" + std::to_string(number) + ": not a number");
        }
        if (entry.width <= 0 || entry.height <= 0 ||
            (entry.bits_per_pixel != 8 && entry.bits_per_pixel != 24))
            throw BitmapError(path.string() + ":" + std::to_string(number) + ": bad size or depth");
        // emplace never overwrites an entry, so a repeated id is caught here. Ids compare by
        // value, which means "16" and "0x10" collide.
        if (!out.emplace(entry.id, entry).second)
            throw BitmapError(path.string() + ":" + std::to_string(number) + ": id " + id +
                              " listed twice");
    }
    return out;
}

std::filesystem::path bitmap_path(const std::filesystem::path& resources, const std::string& module,
                                  int id) {
    // For example, resources "res", module "panel" and id 42 give res/panel/42.bmp.
    return resources / module / (std::to_string(id) + ".bmp");
}

}  // namespace render
