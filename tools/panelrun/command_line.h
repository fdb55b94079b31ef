// Reading panelrun's command line: each command's options and words, with a one-line error that
// names what is wrong (and the nearest known name for a misspelt one) instead of the usage.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace panelrun {

// A command line that cannot be carried out; the message is one line.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The one of `known` nearest to `word` by edit distance, when it is near enough to be what was
// meant (at most 2 edits, and fewer than half the word's letters); else empty.
std::string closest(std::string_view word, std::span<const std::string_view> known);

// " (did you mean 'X'?)" for the nearest of `known`, or empty.
std::string did_you_mean(std::string_view word, std::span<const std::string_view> known);

// A command's arguments: options that each take one value, in any order and repeatable, and the
// words between them. "-" alone is a word (standard input).
class Arguments {
  public:
    // Throws UsageError for an option not in `options` (naming the nearest), an option without
    // its value, fewer words than `min_words` or more than `max_words`. `what` names the words
    // in the messages ("MODULE.gau").
    Arguments(std::span<const std::string> args, std::span<const std::string_view> options,
              std::size_t min_words, std::size_t max_words, std::string_view what);

    // The value of the option's last use, if used.
    std::optional<std::string> value(std::string_view option) const;
    // The values of each of its uses, in order.
    std::vector<std::string> values(std::string_view option) const;
    const std::vector<std::string>& words() const { return words_; }

  private:
    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<std::string> words_;
};

}  // namespace panelrun
