#include "simulated_state.h"

#include "conversions.h"

namespace host {

namespace {

bool is_end_record(const FAILURE_RECORD& r) {
    return r.key == FAIL_NONE && r.action == FAIL_ACTION_NONE;
}

}  // namespace

void SimulatedState::resolve(MODULE_VAR& var, bool zero) const {
    if (var.id == 0) return;
    var.var_old = var.var_value;
    const double value = zero ? 0.0 : variables_.get(var.id);
    if (Variables::delivered_as_integer(var.id)) {
        set_var_int32(var.var_value, truncate_to_i32(value));
        var.var_type = 1;
    } else {
        set_var_float64(var.var_value, value);
        var.var_type = 0;
    }
}

void SimulatedState::set_failed(FAILURE_KEY key, bool is_failed) {
    if (is_failed)
        failures_.insert(key);
    else
        failures_.erase(key);
}

FAILURE_ACTION SimulatedState::failure_action(const FAILURE_RECORD* list) const {
    if (list == nullptr) return FAIL_ACTION_NONE;
    for (const FAILURE_RECORD* r = list; !is_end_record(*r); ++r)
        if (r->action != FAIL_ACTION_NONE && failed(r->key)) return r->action;
    return FAIL_ACTION_NONE;
}

bool SimulatedState::window_open(std::uint32_t ident) const {
    const auto it = windows_.find(ident);
    return it != windows_.end() && it->second;
}

void SimulatedState::apply(WindowCallKind kind, std::uint32_t ident) {
    bool& open = windows_[ident];
    open = kind == WindowCallKind::Toggle ? !open : kind == WindowCallKind::Open;
}

EventLog SimulatedState::take_log() {
    EventLog out = std::move(log_);
    log_ = EventLog{};
    return out;
}

void SimulatedState::record_element_list_call(const char* service, const ELEMENT_HEADER* root) {
    element_list_calls_.push_back({service, root});
    if (element_list_calls_.size() > kMaxElementListCalls) element_list_calls_.pop_front();
}

}  // namespace host
