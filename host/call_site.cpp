#include "call_site.h"

#include "gauge_model.h"

namespace host {

namespace detail {

constinit thread_local CallRecord t_call_record;

}  // namespace detail

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

void store(CallRecord& r, const CallSite& s) {
    r.module.store(s.module, kRelaxed);
    r.gauge.store(s.gauge, kRelaxed);
    r.alias.store(s.alias, kRelaxed);
    r.callback.store(s.callback, kRelaxed);
    r.reading.store(s.reading, kRelaxed);
    r.detail.store(s.detail, kRelaxed);
    r.number.store(s.number, kRelaxed);
}

// Only the record's own thread writes the counter: a load and a store, no locked instruction.
void count(CallRecord& r, std::uint64_t by) {
    if (by == 0) return;
    r.calls.store(r.calls.load(kRelaxed) + by, kRelaxed);
}

}  // namespace

// A call moves the counter to odd at its start and back to even at its end; a call within a
// call keeps it odd, moving it by two.
CallMark::CallMark(const CallSite& site)
    : record_(this_thread_calls()),
      previous_(record_.site()),
      previous_service_(record_.service.load(kRelaxed)),
      step_(site.callback == nullptr ? 0
            : record_.in_call()      ? 2
                                     : 1) {
    store(record_, site);
    record_.service.store(nullptr, kRelaxed);
    count(record_, step_);
}

CallMark::~CallMark() {
    count(record_, step_);
    store(record_, previous_);
    record_.service.store(previous_service_, kRelaxed);
}

const char* service_id_name(std::int32_t id) {
    switch (id) {
        case PANEL_SERVICE_PRE_INSTALL:
            return "PANEL_SERVICE_PRE_INSTALL";
        case PANEL_SERVICE_PRE_INITIALIZE:
            return "PANEL_SERVICE_PRE_INITIALIZE";
        case PANEL_SERVICE_PRE_UPDATE:
            return "PANEL_SERVICE_PRE_UPDATE";
        default:
            return nullptr;
    }
}

}  // namespace host
