#include "text_output.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "conversions.h"
#include "platform.h"

namespace {

// Fills the field with the overflow mark.
void mark(char* buffer, std::size_t chars) {
    if (buffer == nullptr) return;
    std::memset(buffer, OVERFLOW_MARK, chars);
    buffer[chars] = '\0';
}

// Copies a finished text into the element's buffer, or the overflow mark when it is too long.
void store(char* buffer, std::size_t chars, const char* text, std::size_t length) {
    if (buffer == nullptr) return;
    if (length > chars) return mark(buffer, chars);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

}  // namespace

void write_text(char* buffer, std::size_t chars, const char* format, ...) {
    char text[WSPRINTF_BUFFER];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // A result that did not fit the scratch buffer is treated as too long for any field.
    const bool complete = n >= 0 && static_cast<std::size_t>(n) < sizeof text;
    const std::size_t length = complete ? static_cast<std::size_t>(n) : SIZE_MAX;
    store(buffer, chars, text, length);
}

void write_int_text(char* buffer, std::size_t chars, const char* format, ...) {
    char text[WSPRINTF_BUFFER];
    va_list args;
    va_start(args, format);
    const int n = wvsprintfA(text, format, args);
    va_end(args);
    store(buffer, chars, text, n < 0 ? 0 : static_cast<std::size_t>(n));
}

void write_overflow_mark(char* buffer, std::size_t chars) {
    mark(buffer, chars);
}

void write_truncated_text(char* buffer, std::size_t chars, const char* format, double value,
                          ReadoutRange range) {
    if (value > range.low && value < range.high) {
        write_text(buffer, chars, format, truncate_to_i32(value));
    } else {
        mark(buffer, chars);
    }
}
