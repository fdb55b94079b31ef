// The simulated variables the host resolves for the modules: token values, named variables and
// simulation variables for calculator expressions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Tokens below this are held in a flat table; the host's tokens all are, larger ones (which no
// module reads, though a script may set them) in a map.
inline constexpr std::uint32_t kFlatTokens = 1024;

namespace detail {

// The tokens delivered as integers, by token (see Variables::delivered_as_integer).
inline constexpr std::array<bool, kFlatTokens> kIntegerTokens = [] {
    std::array<bool, kFlatTokens> table{};
    for (const std::uint32_t token : {16, 18, 23, 24, 27, 38, 43, 132, 279, 307, 617, 870, 872})
        table[token] = true;
    return table;
}();

// Orders names case-blind, also against a string_view, so that a lookup builds no string.
struct CaseBlindLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace detail

class Variables {
  public:
    Variables() : flat_(kFlatTokens, 0.0) {}

    // Tokens the host delivers as a 32-bit integer in the first four bytes of the value field
    // (the other four zero) rather than as a 64-bit float.
    static bool delivered_as_integer(std::uint32_t token) {
        return token < kFlatTokens && detail::kIntegerTokens[token];
    }

    // Token values; a token never set reads 0. Integer tokens are stored as the number given
    // and converted when delivered.
    void set(std::uint32_t token, double value) {
        if (token < kFlatTokens)
            flat_[token] = value;
        else
            large_[token] = value;
    }
    double get(std::uint32_t token) const {
        if (token < kFlatTokens) return flat_[token];
        return get_large(token);
    }

    // Named variables, numbered from 1 in registration order. -1 answers an unknown name, and 0
    // (what a module's id holds before its first lookup) never names a variable.
    std::int32_t named_id(std::string_view name) const;
    std::int32_t set_named(const std::string& name, double value);  // registers when new
    std::optional<double> named_value(std::int32_t id) const;
    const std::string* named_name(std::int32_t id) const;
    bool set_named(std::int32_t id, double value);  // false for an id that names no variable

    // Simulation variables read by "(A:NAME, UNITS)" expressions; names compare case-blind.
    void set_simvar(const std::string& name, double value);
    std::optional<double> simvar(std::string_view name) const;

  private:
    using Named = std::pair<std::string, double>;
    // The position in named_ of the variable with this id, if any.
    std::optional<std::size_t> named_index(std::int32_t id) const;
    double get_large(std::uint32_t token) const;

    std::vector<double> flat_;               // tokens below kFlatTokens
    std::map<std::uint32_t, double> large_;  // the others that were set
    std::vector<Named> named_;
    std::map<std::string, double, detail::CaseBlindLess> simvars_;
};

}  // namespace host
