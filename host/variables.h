// The simulated variables the host resolves for the modules: token values, named variables and
// simulation variables for calculator expressions.
#pragma once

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

    // Named variables: the id is the registration order; -1 names none.
    std::int32_t named_id(const std::string& name) const;
    std::int32_t set_named(const std::string& name, double value);  // registers when new
    std::optional<double> named_value(std::int32_t id) const;
    const std::string* named_name(std::int32_t id) const;
    bool set_named(std::int32_t id, double value);  // false for an unknown id

    // Simulation variables read by "(A:NAME, UNITS)" expressions; names compare case-blind.
    void set_simvar(const std::string& name, double value);
    std::optional<double> simvar(const std::string& name) const;

  private:
    std::map<std::uint32_t, double> tokens_;
    std::vector<std::pair<std::string, double>> named_;
    std::map<std::string, double> simvars_;
};

}  // namespace host
