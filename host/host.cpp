// The host's gauge lifecycle: loading modules, placing gauges, the update loop and the gauge
// callback services.
#include "host.h"

#include <atomic>

#include "element_update.h"
#include "tree_walk.h"

namespace host {

// Saves the thread's current host before installing this one, so the destructor can put it back;
// that is what lets scopes nest, as when place() opens one inside a caller's.
Host::CallScope::CallScope(Host& host)
    : previous_(this_thread_calls().host.load(std::memory_order_relaxed)) {
    this_thread_calls().host.store(&host, std::memory_order_relaxed);
}

// Delegating first means the host is already set when the call mark is made.
Host::CallScope::CallScope(Host& host, const CallSite& site) : CallScope(host) {
    mark_.emplace(site);
}

// Undoes the constructor in reverse order: the mark goes before the previous host is restored.
Host::CallScope::~CallScope() {
    mark_.reset();
    this_thread_calls().host.store(previous_, std::memory_order_relaxed);
}

Host* Host::active() {
    return this_thread_calls().host.load(std::memory_order_relaxed);
}

// The site holds pointers into the module's and gauge's own strings, so it stays valid only while
// both live.
CallSite Host::site(const Gauge& gauge, const char* callback) {
    return {.module = gauge.module_->name().c_str(),
            .gauge = gauge.name_.c_str(),
            .alias = gauge.alias_.c_str(),
            .callback = callback};
}

// Collects every reason rather than stopping at the first. The element tree is walked only when a
// root exists, while the mouse list is checked either way.
std::vector<Refusal> placement_refusals(const GAUGEHDR& header) {
    std::vector<Refusal> out;
    if (header.elements_list == nullptr || header.elements_list[0] == nullptr) {
        out.push_back({Refusal::Kind::NoRoot, "has no root element"});
    } else {
        const ELEMENT_HEADER* unknown = nullptr;
        bool lists_ended = true;
        const bool walked = walk_element_tree(header.elements_list, [&](ELEMENT_HEADER* e, int) {
            // Any type past ELEMENT_TYPE_SPRITE counts as unknown; only the first one met is kept,
            // for the message.
            if (unknown == nullptr && e->type > ELEMENT_TYPE_SPRITE) unknown = e;
            // Once a list is found unended, the && short-circuit skips reading the remaining
            // lists.
            lists_ended = lists_ended && failure_list_ended(e->failure);
            if (e->type == ELEMENT_TYPE_STRING)
                lists_ended =
                    lists_ended &&
                    highlight_list_ended(reinterpret_cast<ELEMENT_STRING*>(e)->highlight_list);
        });
        // A walk that stopped early reports only the tree, not the kind, since the elements past
        // the stop were never seen.
        if (!walked)
            out.push_back({Refusal::Kind::ElementTree,
                           "has an element tree deeper than the host draws (" +
                               std::to_string(kMaxElementDepth) + " levels) or larger (" +
                               std::to_string(kMaxElements) + " elements)"});
        else if (unknown != nullptr)
            out.push_back({Refusal::Kind::ElementKind,
                           "has an element of unknown kind " + std::to_string(unknown->type)});
        // List results count only from a complete walk.
        if (walked && !lists_ended)
            out.push_back(
                {Refusal::Kind::RecordList, "has a failure or highlight list not ended within " +
                                                std::to_string(kMaxListRecords) + " records"});
    }
    if (!mouse_list_formed(header.mouse_rect))
        out.push_back({Refusal::Kind::MouseList,
                       "has a malformed mouse list: a group left open, an end of group without "
                       "its group, or no end of list within the host's limits"});
    return out;
}

Host::Host() = default;

Host::Host(BeforeOpen before_open) : before_open_(std::move(before_open)) {}

// Kill routines run in placement order under one scope. Gauges are dropped before modules because
// their headers live in the modules' code.
Host::~Host() {
    CallScope scope(*this);
    for (const auto& g : gauges_) {
        if (g->header_->kill_routine == nullptr) continue;
        const CallMark mark(site(*g, "kill_routine"));
        g->header_->kill_routine();
    }
    aliases_.clear();
    gauges_.clear();
    while (!modules_.empty()) modules_.pop_back();  // deinit, newest first
}

// The limit is checked before the scope opens, so a refused load maps nothing.
Module& Host::load(const std::filesystem::path& path) {
    if (modules_.size() >= kMaxModules)
        throw ModuleError(path.string() + ": cannot load more than " + std::to_string(kMaxModules) +
                          " modules in one host");
    CallScope scope(*this);
    modules_.push_back(std::make_unique<Module>(path, services(), before_open_));
    return *modules_.back();
}

// The gauge is filled and checked before any of its code runs. It joins gauges_ and aliases_ only
// after set-up, so a throwing set-up leaves the alias free.
Gauge& Host::place(Module& module, const std::string& gauge_name, const std::string& alias) {
    GAUGEHDR* header = module.find_gauge(gauge_name);
    if (header == nullptr)
        throw HostError("module " + module.name() + " has no gauge \"" + gauge_name + "\"");
    if (aliases_.contains(alias)) throw HostError("alias \"" + alias + "\" is already placed");
    auto gauge = std::make_unique<Gauge>();
    gauge->name_ = gauge_name;
    gauge->alias_ = alias;
    gauge->module_ = &module;
    gauge->header_ = header;
    {
        // Names what is being read, so a fault while walking the gauge's records is reported
        // against this gauge.
        const CallMark reading({.module = module.name().c_str(),
                                .gauge = gauge->name_.c_str(),
                                .reading = "element and mouse trees"});
        // Only the first refusal's reason goes into the error.
        if (const auto refusals = placement_refusals(*header); !refusals.empty())
            throw HostError("gauge \"" + gauge_name + "\" " + refusals.front().reason);
        gauge->elements_ = element_states(header->elements_list);
    }
    gauge->update_site_ = site(*gauge, "gauge_callback");
    gauge->update_site_.detail = service_id_name(PANEL_SERVICE_PRE_UPDATE);
    // Makes the module's entry at 0 on its first placement; the pointer stays valid because
    // unordered_map does not move elements on rehash.
    gauge->module_changes_ = &module_changes_[&module];
    gauge->host_changes_ = &changes_;
    // The counter is shared by every host in the process, so serials never repeat across hosts.
    static std::atomic<std::uint64_t> next_serial{1};
    gauge->serial_ = next_serial.fetch_add(1, std::memory_order_relaxed);

    CallScope scope(*this);
    Calling calling(state_, *gauge);
    // Skips routines the header leaves null, each named by its own mark.
    const auto call = [&](const char* callback, auto routine, auto... args) {
        if (routine == nullptr) return;
        const CallMark mark(site(*gauge, callback));
        routine(args...);
    };
    call("query_routine", header->query_routine);
    gauge_callback(*gauge, PANEL_SERVICE_PRE_INSTALL);
    call("install_routine", header->install_routine, static_cast<void*>(&module));
    gauge_callback(*gauge, PANEL_SERVICE_PRE_INITIALIZE);
    call("initialize_routine", header->initialize_routine);
    gauges_.push_back(std::move(gauge));
    Gauge& placed = *gauges_.back();
    aliases_.emplace(alias, &placed);
    module_code_ran(module);  // its set-up may have changed the records of its other placements
    return placed;
}

Gauge& Host::gauge(const std::string& alias) {
    if (const auto it = aliases_.find(alias); it != aliases_.end()) return *it->second;
    throw HostError("no gauge is placed as \"" + alias + "\"");
}

// The caller is read once and restored after each step. Each step runs the simulation, then every
// gauge, then bumps the host counter once if any gauge changed. update(3) advances TICK18 by 3.
void Host::update(int count) {
    CallScope scope(*this);
    const std::string* const caller = state_.caller();
    for (int i = 0; i < count; ++i) {
        if (Simulation* simulation = state_.simulation()) simulation->tick(variables());
        bool changed = false;
        for (const auto& g : gauges_) {
            if (!update_gauge(*g)) continue;
            ++g->changes_;
            changed = true;
        }
        if (changed) ++changes_;
        variables().set(TICK18, variables().get(TICK18) + 1);
        state_.set_caller(caller);
    }
}

// Runs PRE_UPDATE, update_routine, element callbacks, then draw_routine. Only the element pass
// decides the result.
bool Host::update_gauge(Gauge& gauge) {
    GAUGEHDR& header = *gauge.header_;
    state_.set_caller(&gauge.alias_);  // the pass puts back the one before after the last gauge
    // One mark covers the gauge's calls of the pass; each call names itself as it starts.
    const CallMark mark(gauge.update_site_);
    if (header.gauge_callback) header.gauge_callback(&header, PANEL_SERVICE_PRE_UPDATE, nullptr);
    if (header.update_routine) {
        CallMark::callback("update_routine");
        header.update_routine();
    }
    CallMark::callback("element callback");
    const bool changed = update_elements(gauge.elements_, state_);
    if (header.draw_routine) {
        CallMark::callback("draw_routine");
        header.draw_routine();
    }
    return changed;
}

void Host::gauge_callback(Gauge& gauge, std::int32_t service_id) {
    GAUGEHDR& header = *gauge.header_;
    if (header.gauge_callback == nullptr) return;
    CallSite at = site(gauge, "gauge_callback");
    // A service id without a name is reported by its number instead.
    at.detail = service_id_name(service_id);
    if (at.detail == nullptr) at.number = service_id;
    const CallMark mark(at);
    header.gauge_callback(&header, service_id, nullptr);
}

// Recounting can raise changes_ through each gauge's host_changes_, so it must come before the
// sum.
std::uint64_t Host::changes() const {
    for (const auto& g : gauges_) g->recount();
    return changes_ + state_.changes();
}

std::uint64_t Gauge::changes() const {
    recount();
    // Adds the module's counter, so module code run outside the update pass moves every gauge of
    // that module.
    return changes_ + *module_changes_;
}

void Gauge::recount() const {
    // Both counters move only when the flags or texts differ from what was counted last.
    if (!recount_elements(elements_)) return;
    ++changes_;
    ++*host_changes_;
}

void Host::module_code_ran(const Module& module) {
    ++module_changes_[&module];
    ++changes_;
}

// A gauge without a callback returns early, so nothing counts as changed; otherwise the module is
// counted once the scope has closed.
void Host::service(Gauge& gauge, std::int32_t service_id) {
    if (gauge.header_->gauge_callback == nullptr) return;
    {
        CallScope scope(*this);
        Calling calling(state_, gauge);
        gauge_callback(gauge, service_id);
    }
    module_code_ran(*gauge.module_);
}

}  // namespace host
