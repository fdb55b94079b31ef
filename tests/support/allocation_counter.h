// Counts the program's heap allocations: replaces the global operator new and delete. Include it
// in exactly one source file of a program; the modules a host loads allocate through it too.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace allocation_counter {

inline std::size_t count = 0;  // operator new calls since the program started

}  // namespace allocation_counter

void* operator new(std::size_t size) {
    ++allocation_counter::count;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
    ++allocation_counter::count;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
// GCC takes the frees below for frees of memory from the operator new they replace.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
