// The host's small constant tables of names (help ids, tokens, failure keys), each looked up by
// one of its fields: a linear search, at compile time where the key is known then.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace host {

namespace detail {
// A field as it compares: names by their text, everything else as it is.
template <class T>
constexpr auto compared(const T& value) {
    if constexpr (std::is_convertible_v<T, const char*>)
        return std::string_view(value);
    else
        return value;
}
}  // namespace detail

// True when no two rows share the field: a second row would never be found.
template <auto Field, class Row, std::size_t N>
constexpr bool unique_by(const Row (&table)[N]) {
    for (std::size_t a = 0; a < N; ++a)
        for (std::size_t b = a + 1; b < N; ++b)
            if (detail::compared(table[a].*Field) == detail::compared(table[b].*Field))
                return false;
    return true;
}

// The row whose field is `key`; null for none.
template <auto Field, class Row, std::size_t N, class Key>
constexpr const Row* find_by(const Row (&table)[N], const Key& key) {
    for (const Row& row : table)
        if (detail::compared(row.*Field) == detail::compared(key)) return &row;
    return nullptr;
}

}  // namespace host
