#include "variables.h"

#include <algorithm>
#include <cctype>

namespace host {

namespace {

std::string fold(const std::string& name) {
    std::string out = name;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

}  // namespace

bool Variables::delivered_as_integer(std::uint32_t token) {
    switch (token) {
        case 16:
        case 18:
        case 23:
        case 24:
        case 27:
        case 38:
        case 43:
        case 132:
        case 279:
        case 307:
        case 617:
        case 870:
        case 872:
            return true;
        default:
            return false;
    }
}

double Variables::get(std::uint32_t token) const {
    const auto it = tokens_.find(token);
    return it == tokens_.end() ? 0.0 : it->second;
}

std::optional<std::size_t> Variables::named_index(std::int32_t id) const {
    if (id < 1 || static_cast<std::size_t>(id) > named_.size()) return std::nullopt;
    return static_cast<std::size_t>(id) - 1;
}

std::int32_t Variables::named_id(const std::string& name) const {
    const auto it =
        std::find_if(named_.begin(), named_.end(), [&](const Named& n) { return n.first == name; });
    if (it == named_.end()) return -1;
    return static_cast<std::int32_t>(it - named_.begin()) + 1;
}

std::int32_t Variables::set_named(const std::string& name, double value) {
    const std::int32_t id = named_id(name);
    if (id < 0) {
        named_.emplace_back(name, value);
        return static_cast<std::int32_t>(named_.size());
    }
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
    simvars_[fold(name)] = value;
}

std::optional<double> Variables::simvar(const std::string& name) const {
    const auto it = simvars_.find(fold(name));
    if (it == simvars_.end()) return std::nullopt;
    return it->second;
}

}  // namespace host
