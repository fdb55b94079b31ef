#include "call_site.h"

#include "gauge_model.h"

namespace host {

namespace {

constinit thread_local CallRecord t_record;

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

CallSite CallRecord::site() const {
    return {module.load(kRelaxed),   gauge.load(kRelaxed),   alias.load(kRelaxed),
            callback.load(kRelaxed), reading.load(kRelaxed), detail.load(kRelaxed),
            number.load(kRelaxed)};
}

CallRecord& this_thread_calls() {
    return t_record;
}

// A call moves the counter to odd at its start and back to even at its end; a call within a
// call keeps it odd, moving it by two.
CallMark::CallMark(const CallSite& site)
    : record_(t_record),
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

void CallMark::element(int number) {
    t_record.number.store(number, kRelaxed);
}

ServiceMark::ServiceMark(const char* service)
    : record_(t_record), previous_(record_.service.load(kRelaxed)) {
    record_.service.store(service, kRelaxed);
}

ServiceMark::~ServiceMark() {
    record_.service.store(previous_, kRelaxed);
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
