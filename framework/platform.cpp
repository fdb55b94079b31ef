/*
 * Supplies wsprintfA and wvsprintfA for builds other than Windows. wvsprintfA scans the format
 * once: it copies plain characters, parses each conversion's flags, width and size prefixes, takes
 * digits from format_unsigned and lays out the field with put_padded. Every character passes
 * through Out, which stops storing at kMaxOut, so the terminating zero always fits.
 */
#include "platform.h"

#if !defined(_WIN32)

#include <cstring>

namespace {

constexpr int kMaxOut = WSPRINTF_BUFFER - 1;

// Characters past kMaxOut are dropped, so len is both the count returned and the index of the
// terminating zero.
struct Out {
    char* buf;
    int len = 0;
    void put(char c) {
        if (len < kMaxOut) buf[len++] = c;
    }
};

void put_padded(Out& out, const char* text, int text_len, int width, bool left, char pad) {
    // For "-5" in width 4 with '0' padding, fill is 2: the sign goes first, then "00", then "5",
    // giving "-005".
    int fill = width > text_len ? width - text_len : 0;
    // Zero padding goes between the sign and the digits.
    if (!left && pad == '0' && text_len > 0 && text[0] == '-') {
        out.put('-');
        ++text;
        --text_len;
    }
    if (!left)
        for (int i = 0; i < fill; ++i) out.put(pad);
    for (int i = 0; i < text_len; ++i) out.put(text[i]);
    if (left)
        for (int i = 0; i < fill; ++i) out.put(' ');
}

// Writes digits most significant first, with no terminating zero, and returns their count. Zero
// gives "0" because the loop body runs once, and 32 bits need at most 10 decimal or 8 hex digits.
int format_unsigned(char* digits, std::uint32_t value, unsigned base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char tmp[16];
    int n = 0;
    do {
        tmp[n++] = set[value % base];
        value /= base;
    } while (value != 0);
    for (int i = 0; i < n; ++i) digits[i] = tmp[n - 1 - i];
    return n;
}

}  // namespace

extern "C" int wvsprintfA(char* out_buf, const char* format, va_list args) {
    Out out{out_buf};
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        const char* start = p++;
        bool left = false;
        char pad = ' ';
        for (; *p == '-' || *p == '0'; ++p) {
            if (*p == '-') left = true;
            if (*p == '0') pad = '0';
        }
        int width = 0;
        // Width stops growing once it reaches 10000, so a long run of digits cannot overflow int.
        for (; *p >= '0' && *p <= '9'; ++p) width = width < 10000 ? width * 10 + (*p - '0') : width;
        while (*p == 'l' || *p == 'h') ++p;
        char text[24];
        switch (*p) {
            case 'd':
            case 'i': {
                std::int32_t v = va_arg(args, std::int32_t);
                // Negating in unsigned arithmetic yields 2147483648 for INT32_MIN, which a signed
                // negation would overflow.
                std::uint32_t magnitude =
                    v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
                int n = 0;
                if (v < 0) text[n++] = '-';
                n += format_unsigned(text + n, magnitude, 10, false);
                put_padded(out, text, n, width, left, pad);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                std::uint32_t v = va_arg(args, std::uint32_t);
                int n = format_unsigned(text, v, *p == 'u' ? 10 : 16, *p == 'X');
                put_padded(out, text, n, width, left, pad);
                break;
            }
            case 'c':
                text[0] = static_cast<char>(va_arg(args, int));
                put_padded(out, text, 1, width, left, ' ');
                break;
            case 's': {
                const char* s = va_arg(args, const char*);
                if (s == nullptr) s = "(null)";
                put_padded(out, s, static_cast<int>(std::strlen(s)), width, left, ' ');
                break;
            }
            case '%':
                out.put('%');
                break;
            default:  // unsupported or truncated conversion: copy it through
                // Copies from the percent sign through the unknown character. When the format
                // ended mid-conversion, p steps back so the outer loop's ++p lands on the
                // terminating zero and ends the scan.
                for (const char* q = start; q <= p && *q != '\0'; ++q) out.put(*q);
                if (*p == '\0') --p;
                break;
        }
    }
    out_buf[out.len] = '\0';
    return out.len;
}

extern "C" int wsprintfA(char* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintfA(out, format, args);
    va_end(args);
    return n;
}

#endif
