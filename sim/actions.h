// What a key event does to the host's variables: a small set of action kinds, each one row of
// the model's key-event table (key_events.h). A row names the event, the kind, the token it acts
// on (two for a swap) and the numbers the kind needs; applying it is a pure function of the
// variables and the event's value, so the table is all there is to each event.
#pragma once

#include <cstdint>

#include "variables.h"

namespace sim {

enum class Action : std::uint8_t {
    SetValue,           // token = the event's value
    SetTo,              // token = step
    Toggle,             // token = 1 when it was 0, else 0
    Add,                // token += step, held to [lo, hi]
    AddWrap,            // token += step, wrapped into [lo, hi) (headings, courses)
    Swap,               // token and other exchange their values (transfer buttons, memories)
    FrequencyMHz,       // packed-decimal frequency word: whole MHz += step, wrapped into [lo, hi]
    FrequencyFraction,  // packed-decimal frequency word: hundredths += step, wrapped in 0..99
    CodeDigit,          // packed-decimal code: digit `place` (0 rightmost) += step modulo hi
    AdfDigit,           // ADF frequency on tokens 16 and 18: digit `place` += step (see below)
};

// One row of the table. Fields a kind does not use stay 0.
struct Row {
    std::uint32_t event;  // key event id, eg: 0x10344 (COM1 transfer)
    Action action;
    std::uint32_t token;  // the token acted on
    std::uint32_t other;  // Swap: the second token
    double step;          // Add, AddWrap, Frequency*, CodeDigit, AdfDigit: the step; SetTo: value
    double lo, hi;        // Add: limits; AddWrap: [lo, hi); FrequencyMHz: first and last MHz;
                          // CodeDigit: the digit's modulus in hi; AdfDigit: unused
    int place;            // CodeDigit, AdfDigit: which digit
    const char* what;     // what a pilot would call it, for the documentation and tests
};

// Packed decimal: four bits a digit, eg: 0x2345 <-> 2345. Words hold four digits.
std::uint32_t to_packed(int number);
int from_packed(std::uint32_t word);

// The frequency a COM/NAV word stands for, in hundredths of a MHz: the word holds the four digits
// after an implicit leading 1, so 0x2345 is 123.45 MHz (12345).
int frequency_of_word(std::uint32_t word);
std::uint32_t word_of_frequency(int hundredths);

// The ADF frequency in tenths of a kHz from its two words: token 16 holds the hundreds, tens and
// units digits, token 18 the thousands digit (bits 8 to 11) and the tenths (bits 0 to 3).
int adf_tenths(std::uint32_t hundreds_word, std::uint32_t extension_word);
void set_adf_tenths(host::Variables& variables, int tenths);

// Applies one row for an event sent with `value`. AdfDigit places are 2 (hundreds, which steps
// the thousands and hundreds together through 1..17, ie: 100 to 1799 kHz), 1 (tens), 0 (units)
// and -1 (tenths); each wraps in its own range without carrying into the next.
void apply(const Row& row, host::Variables& variables, std::uint32_t value);

}  // namespace sim
