/*
 * Implements the parts of Variables that are not inline: the case-blind order for
 * simulation-variable names, the map lookup for large tokens, and the registry of named variables
 * numbered from 1. Every method that takes a named id goes through named_index first, so ids of 0,
 * -1 or past the end are all turned away by one range check.
 */
#include "variables.h"

#include <algorithm>

namespace host {

namespace detail {

namespace {

// The upper case of an ASCII letter: std::toupper in the "C" locale the host runs in, without
// the library call.
constexpr unsigned char upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

// Compares the upper-cased bytes, so "Airspeed" and "AIRSPEED" are equal keys. A name that is a
// prefix of another sorts first.
bool CaseBlindLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return upper(x) < upper(y); });
}

}  // namespace detail

double Variables::get_large(std::uint32_t token) const {
    const auto it = large_.find(token);
    // A large token that was never set reads 0, the same as an unset token in the zero-filled
    // flat_ table.
    return it == large_.end() ? 0.0 : it->second;
}

std::optional<std::size_t> Variables::named_index(std::int32_t id) const {
    // With three variables, ids 1 to 3 map to positions 0 to 2. Id 0 and id -1 both fail the first
    // test.
    if (id < 1 || static_cast<std::size_t>(id) > named_.size()) return std::nullopt;
    return static_cast<std::size_t>(id) - 1;
}

std::int32_t Variables::named_id(std::string_view name) const {
    // This is a linear, case-sensitive search, unlike the case-blind simvar lookup.
    const auto it =
        std::find_if(named_.begin(), named_.end(), [&](const Named& n) { return n.first == name; });
    if (it == named_.end()) return -1;
    // Position 0 becomes id 1.
    return static_cast<std::int32_t>(it - named_.begin()) + 1;
}

std::int32_t Variables::set_named(const std::string& name, double value) {
    const std::int32_t id = named_id(name);
    if (id < 0) {
        named_.emplace_back(name, value);
        // The new id is the size after the append, so the third variable registered gets id 3.
        return static_cast<std::int32_t>(named_.size());
    }
    // The id came from named_id, so named_index always finds it here.
    named_[*named_index(id)].second = value;
    return id;
}

std::optional<double> Variables::named_value(std::int32_t id) const {
    const auto i = named_index(id);
    if (!i) return std::nullopt;
    return named_[*i].second;
}

const std::string* Variables::named_name(std::int32_t id) const {
    const auto i = named_index(id);
    return i ? &named_[*i].first : nullptr;
}

bool Variables::set_named(std::int32_t id, double value) {
    const auto i = named_index(id);
    if (!i) return false;
    named_[*i].second = value;
    return true;
}

void Variables::set_simvar(const std::string& name, double value) {
    // On a hit, the stored key keeps the spelling it was first set with, even when this name
    // differs in case.
    const auto it = simvars_.find(name);
    if (it != simvars_.end())
        it->second = value;
    else
        simvars_.emplace(name, value);
}

std::optional<double> Variables::simvar(std::string_view name) const {
    const auto it = simvars_.find(name);
    if (it == simvars_.end()) return std::nullopt;
    return it->second;
}

}  // namespace host
