// The simulated variables the host resolves for the modules: token values, named variables and
// simulation variables for calculator expressions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

class Variables {
  public:
    // Tokens the host delivers as a 32-bit integer in the first four bytes of the value field
    // (the other four zero) rather than as a 64-bit float.
    static bool delivered_as_integer(std::uint32_t token);

    // Token values; a token never set reads 0. Integer tokens are stored as the number given
    // and converted when delivered.
    void set(std::uint32_t token, double value) { tokens_[token] = value; }
    double get(std::uint32_t token) const;

    // Named variables, numbered from 1 in registration order. -1 answers an unknown name, and 0
    // (what a module's id holds before its first lookup) never names a variable.
    std::int32_t named_id(const std::string& name) const;
    std::int32_t set_named(const std::string& name, double value);  // registers when new
    std::optional<double> named_value(std::int32_t id) const;
    const std::string* named_name(std::int32_t id) const;
    bool set_named(std::int32_t id, double value);  // false for an id that names no variable

    // Simulation variables read by "(A:NAME, UNITS)" expressions; names compare case-blind.
    void set_simvar(const std::string& name, double value);
    std::optional<double> simvar(const std::string& name) const;

  private:
    using Named = std::pair<std::string, double>;
    // The position in named_ of the variable with this id, if any.
    std::optional<std::size_t> named_index(std::int32_t id) const;

    std::map<std::uint32_t, double> tokens_;
    std::vector<Named> named_;
    std::map<std::string, double> simvars_;
};

}  // namespace host
