/*
 * Turns script and panel text into numbers under the grammar the header describes, and refuses
 * everything else with std::invalid_argument quoting the text. Both public parsers first check the
 * characters with the local helpers, so std::from_chars only sees a shape the grammar allows.
 * from_chars then does the conversion and the overflow check. Hex goes through read_hex in both,
 * unsigned and without a sign.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

namespace host {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// False on empty text, so callers refuse an empty string, a lone '-' or a bare "0x".
bool all_of(std::string_view text, bool (*accept)(char)) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!accept(c)) return false;
    return true;
}

bool has_hex_prefix(std::string_view text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// The hex digits after "0x", every one of them, into 64 bits.
bool read_hex(std::string_view digits, unsigned long long& value) {
    if (!all_of(digits, is_hex_digit)) return false;
    // The digit check above keeps from_chars from stopping early on a non-digit, so what is left
    // to catch is overflow: seventeen hex digits, for example, set ec.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return ec == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

long long parse_whole(std::string_view text, long long lo, long long hi) {
    const auto refuse = [&]() {
        return std::invalid_argument(
            "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
            " (decimal, or 0x hex without sign), got \"" + std::string(text) + "\"");
    };
    if (has_hex_prefix(text)) {
        unsigned long long value = 0;
        if (!read_hex(text.substr(2), value)) throw refuse();
        // Compared unsigned first: a hex number above every long long is out of range too.
        if (hi < 0 || value > static_cast<unsigned long long>(hi)) throw refuse();
        // Once value is at most hi the cast keeps its value, and a positive lo still refuses small
        // numbers: 0x5 with lo 10 is thrown.
        if (static_cast<long long>(value) < lo) throw refuse();
        return static_cast<long long>(value);
    }
    const bool negative = !text.empty() && text[0] == '-';
    // A '-' is refused outright when the range has no negatives, so "-0" is refused with lo 0.
    if (negative && lo >= 0) throw refuse();
    if (!all_of(text.substr(negative ? 1 : 0), is_digit)) throw refuse();
    long long value = 0;
    // from_chars reads the '-' itself; a digit string too long for long long, such as twenty
    // nines, sets ec and is refused like any other.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        throw refuse();
    return value;
}

double parse_value(std::string_view text) {
    const auto refuse = [&](const char* why) {
        return std::invalid_argument(std::string(why) + ", got \"" + std::string(text) + "\"");
    };
    constexpr const char* kForms =
        "expected a number (decimal, 0x hex without sign, nan, inf or -inf)";
    if (text == "nan") return std::nan("");
    if (text == "inf") return HUGE_VAL;
    if (text == "-inf") return -HUGE_VAL;
    if (has_hex_prefix(text)) {
        unsigned long long value = 0;
        if (!read_hex(text.substr(2), value))
            throw refuse("expected 0x and hex digits, without sign, up to 0xFFFFFFFFFFFFFFFF");
        return static_cast<double>(value);
    }
    // A decimal fraction: an optional '-', then digits or a point; from_chars reads the rest the
    // way strtod would in the "C" locale, but never a sign, "0x", "inf" or "nan" of its own.
    const std::string_view body = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    // Requiring a digit or '.' first keeps out forms from_chars accepts but the grammar does not,
    // such as "INF", "infinity" or "-nan"; "." alone passes here and is refused at from_chars.
    if (body.empty() || !(is_digit(body[0]) || body[0] == '.')) throw refuse(kForms);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow such as "1e400" gets its own message, apart from a badly formed text.
    if (ec == std::errc::result_out_of_range) throw refuse("a number out of the range of a double");
    if (ec != std::errc() || end != text.data() + text.size()) throw refuse(kForms);
    return value;
}

}  // namespace host
