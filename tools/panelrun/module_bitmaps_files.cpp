// `panelrun bitmaps` on Linux: the module's bitmaps as the renderer reads them, the files of its
// manifest, RESOURCES/MODULE/ID.bmp.
#include "bitmap_file.h"
#include "manifest.h"
#include "module_bitmaps.h"

namespace panelrun {

std::vector<ModuleBitmap> module_bitmaps(const std::filesystem::path& module,
                                         const std::filesystem::path& resources) {
    std::error_code ec;
    if (!std::filesystem::exists(module, ec))
        throw BitmapsError(module.string() + ": no such module file");
    const std::string name = module.stem().string();
    std::vector<ModuleBitmap> out;
    try {
        for (const auto& [id, entry] : render::read_manifest(resources / name / "bitmaps.tsv")) {
            const render::BitmapInfo info =
                render::read_bitmap_info(render::bitmap_path(resources, name, id));
            out.push_back({std::to_string(id), info.width, info.height, info.bits_per_pixel});
        }
    } catch (const render::BitmapError& e) {
        throw BitmapsError(e.what());
    }
    return out;
}

}  // namespace panelrun
