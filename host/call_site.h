// Where this thread is in a module's code: the module, gauge and callback the host has called, or
// the module's records it is reading, and the host service the module has called in turn. The
// host writes it around every call into a module and every read that follows a module's
// pointers; a tool's crash handler reads it on the same thread and its watchdog on another.
//
// Writing it costs a few plain stores: every field holds a pointer to a string that outlives the
// mark (a string literal, or the host's own copy of a name), so nothing is built or allocated.
// The fields are lock-free atomics written and read with relaxed order, which makes them safe to
// read from a signal handler and, field by field, from another thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace host {

class Host;

// One call into a module or one read of its records, as a mark describes it; null where not
// known or not apt.
struct CallSite {
    const char* module = nullptr;  // the module's name, eg: "Tarvic0"
    const char* gauge = nullptr;   // the gauge's name, eg: "Vsi"
    const char* alias = nullptr;   // the alias the gauge is placed as; null before it is placed
    // A call: the callback, eg: "update_routine", "gauge_callback", "element callback",
    // "mouse callback", or kLoaderCall while the system's loader opens the module.
    const char* callback = nullptr;
    // A read: what is read, eg: "the gauge list", or "element tree" (of `gauge`).
    const char* reading = nullptr;
    // The gauge callback's service id by name, eg: "PANEL_SERVICE_PRE_UPDATE".
    const char* detail = nullptr;
    // The element callback's element (from 0 in draw order), or the gauge callback's service id
    // when it has no name; -1 when none.
    int number = -1;
};

// The callback of a site while the system's loader opens the module and runs its initializers.
inline constexpr char kLoaderCall[] = "system's loader";

// The thread's record: the innermost open mark, the host service a module called from it, the
// host the services act on, and a counter of calls.
struct CallRecord {
    std::atomic<const char*> module{nullptr};
    std::atomic<const char*> gauge{nullptr};
    std::atomic<const char*> alias{nullptr};
    std::atomic<const char*> callback{nullptr};
    std::atomic<const char*> reading{nullptr};
    std::atomic<const char*> detail{nullptr};
    std::atomic<int> number{-1};
    std::atomic<const char*> service{nullptr};  // the PANELS entry running, eg: "lookup_var"
    // Moves at the start and at the end of every call into a module; odd while one is in
    // progress. A watchdog that sees it odd and unchanged for a while sees a call that has not
    // returned for that long.
    std::atomic<std::uint64_t> calls{0};
    std::atomic<Host*> host{nullptr};  // the host of the innermost Host::CallScope

    CallSite site() const {
        constexpr auto r = std::memory_order_relaxed;
        return {module.load(r),  gauge.load(r),  alias.load(r), callback.load(r),
                reading.load(r), detail.load(r), number.load(r)};
    }
    bool in_call() const { return (calls.load(std::memory_order_relaxed) & 1) != 0; }
};

namespace detail {
// The thread's record, defined in call_site.cpp; constant-initialised, so that reaching it costs
// no initialisation check.
extern constinit thread_local CallRecord t_call_record;
inline constexpr auto kRelaxed = std::memory_order_relaxed;
}  // namespace detail

// This thread's record; its address stays the same while the thread lives.
inline CallRecord& this_thread_calls() {
    return detail::t_call_record;
}

// Marks this thread as in a call into a module (site.callback set) or reading a module's records
// for the scope's lifetime, and restores the mark before it. Marks nest.
class CallMark {
  public:
    explicit CallMark(const CallSite& site);
    ~CallMark();
    CallMark(const CallMark&) = delete;
    CallMark& operator=(const CallMark&) = delete;

    // The element whose callbacks run next, within an element callback mark.
    static void element(int number) { this_thread_calls().number.store(number, detail::kRelaxed); }
    // The callback of the same gauge the marked call goes on with (no detail, no element): one
    // mark can cover the several callbacks of one gauge's update.
    static void callback(const char* name) {
        CallRecord& r = this_thread_calls();
        r.callback.store(name, detail::kRelaxed);
        r.detail.store(nullptr, detail::kRelaxed);
        r.number.store(-1, detail::kRelaxed);
    }

  private:
    CallRecord& record_;
    CallSite previous_;
    const char* previous_service_;
    std::uint64_t step_;  // what the call moves the counter by at each end: 0 for a read
};

// Marks this thread as inside a host service a module called, for the scope's lifetime.
class ServiceMark {
  public:
    explicit ServiceMark(const char* service)
        : record_(this_thread_calls()), previous_(record_.service.load(detail::kRelaxed)) {
        record_.service.store(service, detail::kRelaxed);
    }
    ~ServiceMark() { record_.service.store(previous_, detail::kRelaxed); }
    ServiceMark(const ServiceMark&) = delete;
    ServiceMark& operator=(const ServiceMark&) = delete;

  private:
    CallRecord& record_;
    const char* previous_;
};

// The name of a gauge callback's service id, eg: "PANEL_SERVICE_PRE_UPDATE"; null for an id
// without one.
const char* service_id_name(std::int32_t id);

}  // namespace host
