/*
 * Carries out the key-event actions as arithmetic on the host's variables: packed-decimal helpers
 * turn four-digit words into integers and back, the frequency and ADF helpers build on them, and
 * apply() dispatches on the row's kind. The digit and frequency kinds read a word, wrap only the
 * changed part and write the whole value back, so no step carries.
 */
#include "actions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sim {

namespace {

// n wrapped into [lo, lo + span).
int wrap(int n, int lo, int span) {
    // C++ % keeps the dividend's sign, so span is added before the second %: wrap(-1, 0, 10) is 9,
    // wrap(137, 118, 19) is 118.
    return lo + ((n - lo) % span + span) % span;
}

std::uint32_t word(const host::Variables& variables, std::uint32_t token) {
    const double v = variables.get(token);
    // Anything outside (0, 2^32), NaN included, reads as 0, since converting such a double to
    // uint32_t is undefined.
    return v > 0 && v < 4294967296.0 ? static_cast<std::uint32_t>(v) : 0;
}

}  // namespace

std::uint32_t to_packed(int number) {
    std::uint32_t packed = 0;
    // Lowest digit first: 2345 gives 5, 4, 3, 2 at shifts 0 to 12, ie: 0x2345; a fifth digit is
    // dropped.
    for (int shift = 0; shift < 16; shift += 4, number /= 10)
        packed |= static_cast<std::uint32_t>(number % 10) << shift;
    return packed;
}

int from_packed(std::uint32_t packed) {
    int number = 0;
    for (int shift = 12; shift >= 0; shift -= 4)
        number = number * 10 + std::min<int>((packed >> shift) & 15, 9);
    return number;
}

int frequency_of_word(std::uint32_t w) {
    return 10000 + from_packed(w);
}

std::uint32_t word_of_frequency(int hundredths) {
    return to_packed(hundredths - 10000);
}

int adf_tenths(std::uint32_t hundreds_word, std::uint32_t extension_word) {
    const int thousands = std::min<int>((extension_word >> 8) & 15, 9);
    const int tenths = std::min<int>(extension_word & 15, 9);
    // Eg: 0x234 and 0x105 give (1000 + 234) x 10 + 5 = 12345, ie: 1234.5 kHz.
    return (thousands * 1000 + from_packed(hundreds_word & 0xFFF)) * 10 + tenths;
}

void set_adf_tenths(host::Variables& variables, int tenths) {
    // The reverse of adf_tenths: 12345 writes 0x234 to token 16 and (1 << 8) | 5 = 0x105 to token
    // 18.
    const int khz = tenths / 10;
    variables.set(16, to_packed(khz % 1000));
    variables.set(18, static_cast<double>((static_cast<std::uint32_t>(khz / 1000) << 8) |
                                          static_cast<std::uint32_t>(tenths % 10)));
}

void apply(const Row& row, host::Variables& variables, std::uint32_t value) {
    const int step = static_cast<int>(std::lround(row.step));
    switch (row.action) {
        case Action::SetValue:
            variables.set(row.token, value);
            return;
        case Action::SetTo:
            variables.set(row.token, row.step);
            return;
        case Action::Toggle:
            variables.set(row.token, variables.get(row.token) == 0 ? 1 : 0);
            return;
        case Action::Add:
            variables.set(row.token,
                          std::clamp(variables.get(row.token) + row.step, row.lo, row.hi));
            return;
        case Action::AddWrap: {
            const double span = row.hi - row.lo;
            // fmod keeps the sign, hence the correction: 0 stepped by -1 in [0, 360) gives -1,
            // then 359.
            double v = std::fmod(variables.get(row.token) + row.step - row.lo, span);
            if (v < 0) v += span;
            variables.set(row.token, row.lo + v);
            return;
        }
        case Action::Swap: {
            const double a = variables.get(row.token);
            variables.set(row.token, variables.get(row.other));
            variables.set(row.other, a);
            return;
        }
        case Action::FrequencyMHz: {
            const int f = frequency_of_word(word(variables, row.token));
            const int lo = static_cast<int>(row.lo), hi = static_cast<int>(row.hi);
            // The hundredths are kept: 136.95 up one MHz in 118..136 is wrap(137, 118, 19) = 118,
            // so 118.95.
            const int mhz = wrap(f / 100 + step, lo, hi - lo + 1);
            variables.set(row.token, word_of_frequency(mhz * 100 + f % 100));
            return;
        }
        case Action::FrequencyFraction: {
            const int f = frequency_of_word(word(variables, row.token));
            variables.set(row.token,
                          word_of_frequency(f / 100 * 100 + wrap(f % 100 + step, 0, 100)));
            return;
        }
        case Action::CodeDigit: {
            const std::uint32_t w = word(variables, row.token);
            const int shift = 4 * row.place;
            const int digit =
                wrap(static_cast<int>((w >> shift) & 15) + step, 0, static_cast<int>(row.hi));
            variables.set(row.token,
                          (w & ~(15u << shift)) | (static_cast<std::uint32_t>(digit) << shift));
            return;
        }
        case Action::AdfDigit: {
            const int t = adf_tenths(word(variables, 16), word(variables, 18));
            // t = 12345 gives hundreds 12 (thousands and hundreds together), tens 3, units 4,
            // tenths 5.
            int hundreds = t / 1000, tens = t / 100 % 10, units = t / 10 % 10, tenths = t % 10;
            switch (row.place) {
                case 2:
                    hundreds = wrap(hundreds + step, 1, 17);
                    break;
                case 1:
                    tens = wrap(tens + step, 0, 10);
                    break;
                case 0:
                    units = wrap(units + step, 0, 10);
                    break;
                default:
                    tenths = wrap(tenths + step, 0, 10);
                    break;
            }
            set_adf_tenths(variables, hundreds * 1000 + tens * 100 + units * 10 + tenths);
            return;
        }
    }
}

}  // namespace sim
