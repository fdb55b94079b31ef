// JSON for the host's one-line reports and the live page: values built with nlohmann/json and
// written in the one form every report has always had.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace host::json {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when its first byte
// does not begin one: a stray continuation byte, a lead byte cut short or followed by a byte
// that does not continue it, an overlong form, a surrogate (U+D800..U+DFFF) or a code point
// beyond U+10FFFF.
inline std::size_t utf8_sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    // The range the second byte must lie in: narrower than 0x80..0xBF right after the leads
    // whose sequences could otherwise be overlong, a surrogate or beyond U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;  // a continuation byte, an overlong lead (0xC0, 0xC1) or 0xF5..0xFF
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// A JSON string that is always valid UTF-8: well-formed UTF-8 sequences pass as they are, each
// byte that is not part of one becomes U+FFFD (written \ufffd), quotes, backslashes and control
// characters are escaped.
inline std::string quote(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const char c = text.front();
        std::size_t length = 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
                    out += buf;
                } else if (const std::size_t n = utf8_sequence(text); n == 0) {
                    out += "\\ufffd";
                } else {
                    out.append(text.substr(0, n));
                    length = n;
                }
        }
        text.remove_prefix(length);
    }
    return out + "\"";
}

// Shortest text that reads back as the same double; null for NaN and the infinities, which JSON
// cannot express.
inline std::string number(double value) {
    if (!std::isfinite(value)) return "null";
    if (value == 0) return "0";  // also for -0
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

inline std::string number(std::int64_t value) {
    return std::to_string(value);
}

inline std::string hex(std::uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", value);
    return buf;
}

// A JSON value as the reports build it, its members kept in the order they are set.
using Value = nlohmann::ordered_json;

inline Value optional_number(const std::optional<double>& value) {
    return value ? Value(*value) : Value();
}

// Writes the value on one line without spaces, its numbers as number() and its strings as
// quote() write them. nlohmann's own dump() would write other text for some values: 5.0 for 5,
// -0.0, 0.0001 where number() writes 1e-04, \b and \f as short escapes, and each byte that is
// not UTF-8 as a raw U+FFFD; the reports and the scripts' expected output keep one form.
inline void write(const Value& value, std::string& out) {
    switch (value.type()) {
        case Value::value_t::object: {
            out += '{';
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (it != value.begin()) out += ',';
                out += quote(it.key());
                out += ':';
                write(it.value(), out);
            }
            out += '}';
            break;
        }
        case Value::value_t::array: {
            out += '[';
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (it != value.begin()) out += ',';
                write(*it, out);
            }
            out += ']';
            break;
        }
        case Value::value_t::string:
            out += quote(value.get_ref<const std::string&>());
            break;
        case Value::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case Value::value_t::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            break;
        case Value::value_t::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            break;
        case Value::value_t::number_float:
            out += number(value.get<double>());
            break;
        case Value::value_t::null:
        case Value::value_t::binary:
        case Value::value_t::discarded:
            out += "null";
            break;
    }
}

inline std::string write(const Value& value) {
    std::string out;
    write(value, out);
    return out;
}

}  // namespace host::json
