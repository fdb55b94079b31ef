// Whole numbers as scripts and panel files write them: one table, read by both.
#pragma once

#include <optional>

namespace number_cases {

struct WholeNumber {
    const char* name;
    const char* text;
    // What a reader reads, where negatives are allowed and where they are not; none: refused.
    std::optional<long long> where_signed;
    std::optional<long long> where_unsigned;
};

inline const WholeNumber kWholeNumbers[] = {
    {"decimal", "74", 74, 74},
    {"leading_zeros_are_decimal", "074", 74, 74},
    {"not_octal", "089", 89, 89},
    {"hex", "0x4A", 74, 74},
    {"hex_capital_x", "0X4a", 74, 74},
    {"negative", "-12", -12, std::nullopt},
    {"minus_zero", "-0", 0, std::nullopt},
    {"empty", "", std::nullopt, std::nullopt},
    {"plus", "+1", std::nullopt, std::nullopt},
    {"minus_inside_hex", "0x-1", std::nullopt, std::nullopt},
    {"plus_inside_hex", "0x+1", std::nullopt, std::nullopt},
    {"minus_before_hex", "-0x1", std::nullopt, std::nullopt},
    {"hex_prefix_alone", "0x", std::nullopt, std::nullopt},
    {"hex_prefix_twice", "0x0x1", std::nullopt, std::nullopt},
    {"leading_vertical_tab", "\v1", std::nullopt, std::nullopt},  // neither reader splits on it
    {"trailing_unit", "12px", std::nullopt, std::nullopt},
    {"fraction", "1.0", std::nullopt, std::nullopt},
    {"exponent", "1e3", std::nullopt, std::nullopt},
    {"beyond_64_bits", "99999999999999999999", std::nullopt, std::nullopt},
    {"negative_beyond_64_bits", "-99999999999999999999", std::nullopt, std::nullopt},
    {"hex_beyond_64_bits", "0x10000000000000000", std::nullopt, std::nullopt},
};

}  // namespace number_cases
