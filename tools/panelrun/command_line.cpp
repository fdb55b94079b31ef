/*
 * Splits a command's arguments into words and option/value pairs, throwing UsageError with a
 * one-line message when they do not fit. An unknown option gets a suggestion from closest, which
 * ranks the known names by an edit distance that counts a swap of two neighbouring letters as one
 * edit. value and values then search the stored pairs in command-line order.
 */
#include "command_line.h"

#include <algorithm>

namespace panelrun {

namespace {

// Edits (a letter inserted, removed or replaced, or two neighbours swapped) that turn a into b.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    // d[i][j] holds the edits between the first i letters of a and the first j of b; row and
    // column zero are pure deletions or insertions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] != b[j - 1] ? 1 : 0)});
            // The swap step reaches back two cells, so "ab" to "ba" costs 1 rather than the 2
            // substitutions the other steps give.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string closest(std::string_view word, std::span<const std::string_view> known) {
    std::string_view best;
    // Starting at 3 keeps only distances 0 to 2, and the strict comparison lets the first of
    // equally near names win.
    std::size_t best_distance = 3;
    for (const std::string_view name : known) {
        const std::size_t d = edit_distance(word, name);
        // The half-length rule refuses short names: "-x" against "-y" is 1 edit with a longest
        // length of 2, and 2 < 2 fails, so nothing is suggested.
        if (d < best_distance && 2 * d < std::max(word.size(), name.size())) {
            best = name;
            best_distance = d;
        }
    }
    // An empty result is what did_you_mean reads as no suggestion.
    return std::string(best);
}

std::string did_you_mean(std::string_view word, std::span<const std::string_view> known) {
    const std::string near = closest(word, known);
    return near.empty() ? std::string() : " (did you mean '" + near + "'?)";
}

Arguments::Arguments(std::span<const std::string> args, std::span<const std::string_view> options,
                     std::size_t min_words, std::size_t max_words, std::string_view what) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only an argument of two or more characters starting with '-' is an option, so "-5" is
        // read as one and must be listed in options.
        if (arg.size() < 2 || arg[0] != '-') {
            words_.push_back(arg);
            continue;
        }
        if (std::find(options.begin(), options.end(), arg) == options.end())
            throw UsageError("unknown option '" + arg + "'" + did_you_mean(arg, options));
        // The next argument is taken as the value whatever it looks like, even if it starts with
        // '-'; ++i stops it being read again.
        if (i + 1 >= args.size()) throw UsageError("option '" + arg + "' needs a value");
        options_.emplace_back(arg, args[++i]);
    }
    if (words_.size() < min_words) throw UsageError("missing " + std::string(what));
    if (words_.size() > max_words)
        throw UsageError("unexpected '" + words_[max_words] + "' (it takes " +
                         (max_words == 0 ? std::string("no words") : "one " + std::string(what)) +
                         ")");
}

// Later uses overwrite earlier ones, so the last one wins.
std::optional<std::string> Arguments::value(std::string_view option) const {
    std::optional<std::string> out;
    for (const auto& [name, value] : options_)
        if (name == option) out = value;
    return out;
}

std::vector<std::string> Arguments::values(std::string_view option) const {
    std::vector<std::string> out;
    for (const auto& [name, value] : options_)
        if (name == option) out.push_back(value);
    return out;
}

}  // namespace panelrun
