// Every gauge of every built module, driven through the host by arbitrary input: variable values
// (NaN, infinities, huge, integer extremes among them), the keyboard selection, failures and
// repairs, clicks, holds and drags anywhere on and around the gauges, service calls and updates,
// with renders by day and by night along the way and at the end.
//
// Each input starts from a fresh host with a fresh copy of one module, chosen by the input's
// first byte, with all of its gauges placed, so an input that fails fails again on its own. One
// module per input rather than all of them keeps an input cheap (loading a module and drawing its
// gauges under the sanitizers is most of an input's cost), so that the fuzzer gets past its seeds
// to new inputs within a short run; the modules share nothing but the host, which each input
// gets afresh anyway.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "gauge_renderer.h"
#include "host.h"
#include "resource_store.h"

namespace {

// Tokens in use lie below this; the rest of the range reads 0 like any token never set.
constexpr std::uint32_t kTokens = 1024;
constexpr int kMaxOperations = 64;

double value(FuzzedDataProvider& in) {
    static constexpr double kTelling[] = {0.0,
                                          -0.0,
                                          1.0,
                                          -1.0,
                                          0.5,
                                          -0.5,
                                          2.0,
                                          9.999,
                                          10.0,
                                          99.99,
                                          360.0,
                                          -360.0,
                                          1e4,
                                          -1e4,
                                          29.92,
                                          1013.25,
                                          0x1200,
                                          0x7777,
                                          0x9999,
                                          0xFFFF,
                                          65536.0,
                                          2147483647.0,
                                          2147483648.0,
                                          -2147483648.0,
                                          -2147483649.0,
                                          4294967295.0,
                                          4294967296.0,
                                          9007199254740993.0,
                                          1e19,
                                          -1e19,
                                          1e300,
                                          -1e300,
                                          std::numeric_limits<double>::denorm_min(),
                                          std::numeric_limits<double>::max(),
                                          std::numeric_limits<double>::lowest(),
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN(),
                                          -std::numeric_limits<double>::quiet_NaN()};
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return in.PickValueInArray(kTelling);
        case 1:
            return in.ConsumeIntegralInRange(-100000, 100000);
        case 2:
            return in.ConsumeIntegralInRange(-100000, 100000) / 100.0;
        default: {
            // Any bit pattern, signalling NaNs included.
            const auto bits = in.ConsumeIntegral<std::uint64_t>();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
    }
}

int coordinate(FuzzedDataProvider& in) {
    return in.ConsumeIntegralInRange(-16, 1040);
}

int count(FuzzedDataProvider& in) {
    return in.ConsumeIntegralInRange(0, 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static render::ResourceStore store(RESOURCES_DIR);
    FuzzedDataProvider in(data, size);
    const auto& modules = fuzz::built_modules();
    if (modules.empty()) return 0;
    host::Host host;
    host::Module& module =
        host.load(modules[in.ConsumeIntegralInRange<std::size_t>(0, modules.size() - 1)]);
    for (GAUGEHDR* g : module.gauges())
        host.place(module, g->gauge_name, module.name() + "!" + g->gauge_name);
    const auto& gauges = host.gauges();
    if (gauges.empty()) return 0;
    render::GaugeRenderer renderer(store);
    auto gauge = [&]() -> host::Gauge& {
        return *gauges[in.ConsumeIntegralInRange<std::size_t>(0, gauges.size() - 1)];
    };
    auto light = [&] { return in.ConsumeBool() ? render::Light::Night : render::Light::Day; };
    auto render = [&](host::Gauge& g, render::Light l) {
        renderer.draw(g.module().name(), g.elements(), host.selection(), l);
    };

    host.update(1);
    for (int op = 0; op < kMaxOperations && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange(0, 10)) {
            case 0:
            case 1:
                host.variables().set(in.ConsumeIntegralInRange<std::uint32_t>(0, kTokens - 1),
                                     value(in));
                break;
            case 2:
                host.set_selection(in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 64)
                                                    : in.ConsumeIntegral<std::int32_t>());
                break;
            case 3:
                host.set_failed(static_cast<FAILURE_KEY>(in.ConsumeIntegralInRange(0, 24)),
                                in.ConsumeBool());
                break;
            case 4:
                host.update(in.ConsumeIntegralInRange(1, 4));
                break;
            case 5:
                host.click(gauge(), coordinate(in), coordinate(in), count(in));
                break;
            case 6: {
                host::Gauge& g = gauge();
                const int x0 = coordinate(in), y0 = coordinate(in);
                host.drag(g, x0, y0, coordinate(in), coordinate(in), count(in) + 1);
                break;
            }
            case 7:
                host.service(gauge(), in.ConsumeIntegralInRange(0, 16));
                break;
            case 8:
                host.variables().set(TICK18, value(in));
                break;
            case 9:
                // The pack's named variable by name (registering it), or any small id.
                if (in.ConsumeBool()) {
                    host.variables().set_named(std::string("var_perillatrim"), value(in));
                } else {
                    host.variables().set_named(in.ConsumeIntegralInRange(0, 7), value(in));
                }
                break;
            default:
                render(gauge(), light());
                break;
        }
    }
    host.update(1);
    const render::Light last = light();
    for (const auto& g : gauges) render(*g, last);
    host.take_events();
    return 0;
}
