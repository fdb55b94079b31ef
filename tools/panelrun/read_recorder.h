// Which host variables the modules read on their own: the tokens they pass to lookup_var, the
// named variables they look up and the simulation variables their calculator expressions ask
// for. The elements' own tokens are in their records; these are known only when they are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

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

    using Names = std::set<std::string, std::less<>>;
    const std::set<std::uint32_t>& tokens() const { return tokens_; }
    const Names& named() const { return named_; }
    const Names& simvars() const { return simvars_; }
    // Counts the times a set above grew.
    std::uint64_t changes() const { return changes_; }
    // Each set keeps at most this many: a module that makes names as it runs could otherwise
    // grow them without end. What did not fit is counted.
    static constexpr std::size_t kMaxEach = 1024;
    std::uint64_t not_kept() const { return not_kept_; }

  private:
    struct Entries;  // the entries it replaced, and the functions it put in their place
    std::set<std::uint32_t> tokens_;
    Names named_;
    Names simvars_;
    std::uint64_t changes_ = 0;
    std::uint64_t not_kept_ = 0;
};

// The NAME of a calculator expression "(A:NAME, UNITS)", blanks trimmed, as part of `code`; empty
// for any other.
std::string_view simvar_of(std::string_view code);

}  // namespace panelrun
