// Which host variables the modules read on their own: the tokens they pass to lookup_var, the
// named variables they look up and the simulation variables their calculator expressions ask
// for. The elements' own tokens are in their records; these are known only when they are read.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace panelrun {

// Sits in front of those three entries of the host's services table while it lives, records
// what they are asked for and passes every call on unchanged. One at a time per process (the
// table is the process's); the calls it records come from the thread that calls the modules.
class ReadRecorder {
  public:
    ReadRecorder();
    ~ReadRecorder();
    ReadRecorder(const ReadRecorder&) = delete;
    ReadRecorder& operator=(const ReadRecorder&) = delete;

    const std::set<std::uint32_t>& tokens() const { return tokens_; }
    const std::set<std::string>& named() const { return named_; }
    const std::set<std::string>& simvars() const { return simvars_; }
    // Counts the times a set above grew.
    std::uint64_t changes() const { return changes_; }

  private:
    struct Entries;  // the entries it replaced, and the functions it put in their place
    std::set<std::uint32_t> tokens_;
    std::set<std::string> named_;
    std::set<std::string> simvars_;
    std::uint64_t changes_ = 0;
};

// The NAME of a calculator expression "(A:NAME, UNITS)", blanks trimmed; empty for any other.
std::string simvar_of(const std::string& code);

}  // namespace panelrun
