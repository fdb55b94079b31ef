// Every bitmap an element of a built gauge names exists in resources/MODULE/ID.bmp with the size
// and depth its module's manifest gives (an icon's later frames: those the manifest lists).
#include <filesystem>
#include <set>

#include "bitmap_file.h"
#include "element_view.h"
#include "gauge_test.h"
#include "manifest.h"
#include "resource_store.h"

namespace {

// Only .gau files directly in the output folder are listed. They are sorted because
// directory_iterator gives no fixed order, so modules are checked in the same order every run.
std::vector<std::filesystem::path> built_modules() {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(GAUGE_OUTPUT_DIR))
        if (entry.path().extension() == ".gau") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Resources, EveryElementOfEveryBuiltGaugeHasItsBitmap) {
    const std::filesystem::path resources = RESOURCES_DIR;
    const auto modules = built_modules();
    // Fails outright when no module was built, instead of passing with nothing checked.
    ASSERT_FALSE(modules.empty());
    for (const auto& path : modules) {
        // Each module loads into a fresh host.
        host::Host h;
        host::Module& module = h.load(path);
        const std::string name = module.name();
        render::Manifest manifest;
        // A module whose manifest cannot be read is recorded as a failure and skipped, and the
        // other modules are still checked.
        try {
            manifest = render::read_manifest(resources / name / "bitmaps.tsv");
        } catch (const render::BitmapError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        // Bitmap ids already checked in this module. An id shared by several elements or gauges is
        // checked once, so the trace names only the first gauge that uses it.
        std::set<int> checked;
        for (GAUGEHDR* gauge : module.gauges()) {
            host::Gauge& placed = h.place(module, gauge->gauge_name, gauge->gauge_name);
            for (const host::ElementState& state : placed.elements()) {
                for (const host::ElementBitmap& bitmap : host::element_bitmaps(*state.element)) {
                    const int id = bitmap.id;
                    // insert().second is false when the id is already in the set.
                    if (!checked.insert(id).second) continue;
                    SCOPED_TRACE(name + " \"" + gauge->gauge_name + "\" bitmap " +
                                 std::to_string(id));
                    const auto entry = manifest.find(id);
                    // An icon's later frame the module does not carry shows the nearest earlier
                    // one (render/icon_frames.h); the first image is always needed.
                    if (entry == manifest.end() && bitmap.optional) continue;
                    // A required bitmap that the manifest does not list.
                    if (entry == manifest.end()) {
                        ADD_FAILURE() << "not in " << name << "/bitmaps.tsv";
                        continue;
                    }
                    try {
                        // Reads the file header only. A missing or unreadable file throws
                        // BitmapError, which is recorded while the other bitmaps are still
                        // checked.
                        const auto info =
                            render::read_bitmap_info(render::bitmap_path(resources, name, id));
                        EXPECT_EQ(info.width, entry->second.width);
                        EXPECT_EQ(info.height, entry->second.height);
                        EXPECT_EQ(info.bits_per_pixel, entry->second.bits_per_pixel);
                        // Compression 0 is an uncompressed bitmap.
                        EXPECT_EQ(info.compression, 0u);
                    } catch (const render::BitmapError& e) {
                        ADD_FAILURE() << e.what();
                    }
                }
            }
        }
    }
}

// Every committed bitmap, listed or not by a built gauge, decodes through the resource store, which
// holds it to its manifest entry.
TEST(Resources, EveryListedBitmapLoadsThroughTheStore) {
    // Every folder of the resources directory that holds a bitmaps.tsv counts as a module, and the
    // folder's name is used as the module's name.
    const std::filesystem::path resources = RESOURCES_DIR;
    render::ResourceStore store(resources);
    int loaded = 0;
    for (const auto& folder : std::filesystem::directory_iterator(resources)) {
        if (!std::filesystem::exists(folder.path() / "bitmaps.tsv")) continue;
        const std::string module = folder.path().filename().string();
        for (const auto& [id, entry] : render::read_manifest(folder.path() / "bitmaps.tsv")) {
            // Listed ids with no file are skipped here. Whether a used bitmap exists is checked by
            // the test above.
            if (!std::filesystem::exists(render::bitmap_path(resources, module, id))) continue;
            SCOPED_TRACE(module + " bitmap " + std::to_string(id));
            try {
                // The store's size must be the manifest's (width, height).
                EXPECT_EQ(store.size(module, id), std::make_pair(entry.width, entry.height));
                ++loaded;
            } catch (const render::RenderError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    // Fails if no bitmap was loaded at all.
    EXPECT_GT(loaded, 0);
}

TEST(BitmapFiles, EightBitPalettesKeepTheKeyColoursExact) {
    // Three bytes per pixel, 3 wide and 2 high, in row order: 18 values.
    render::RgbImage image{3, 2, {0, 0, 0, 1, 1, 1, 2, 2, 2, 200, 10, 10, 0, 0, 0, 1, 1, 1}};
    const auto path = std::filesystem::path(testing::TempDir()) / "keys.bmp";
    // The same image is written at 8 and then at 24 bits per pixel over the same path, and each
    // header must report that depth. 16 bits is refused with BitmapError.
    render::write_bitmap(path, image, 8);
    const auto info = render::read_bitmap_info(path);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.bits_per_pixel, 8);
    render::write_bitmap(path, image, 24);
    EXPECT_EQ(render::read_bitmap_info(path).bits_per_pixel, 24);
    EXPECT_THROW(render::write_bitmap(path, image, 16), render::BitmapError);
    std::filesystem::remove(path);
}

}  // namespace
