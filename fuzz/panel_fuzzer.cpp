// Panel configurations from arbitrary file contents: read and checked; those that describe a
// panel of modest size are set up with the built modules and drawn. Anything refused must be
// refused with a PanelError (or the module and host errors that name the gauge line).
#include "fuzz_support.h"
#include "gauge_renderer.h"
#include "panel.h"
#include "resource_store.h"

namespace {

// Larger panels are checked but not drawn, so that each input stays quick.
constexpr long long kDrawnPixels = 1 << 21;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::write_input("panel.ini", data, size);
    static render::ResourceStore store(RESOURCES_DIR);
    try {
        render::PanelConfig config = render::read_panel_config(file);
        if (static_cast<long long>(config.width()) * config.height() > kDrawnPixels) return 0;
        host::Host host;
        render::Panel panel(host, std::move(config), {GAUGE_OUTPUT_DIR});
        host.update(1);
        render::GaugeRenderer renderer(store);
        panel.render(renderer, size % 2 ? render::Light::Night : render::Light::Day);
    } catch (const render::PanelError&) {
    } catch (const render::RenderError&) {
    } catch (const host::HostError&) {
    } catch (const host::ModuleError&) {
    }
    return 0;
}
