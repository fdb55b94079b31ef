// The live page's files (tools/panelrun/live/), embedded in panelrun when it is built so that the
// binary serves them wherever it runs.
#pragma once

#include <cstddef>
#include <span>

namespace panelrun {

struct LiveAsset {
    const char* name;  // the file name, eg: "live.js"
    const unsigned char* data;
    std::size_t size;
};

std::span<const LiveAsset> live_assets();

}  // namespace panelrun
