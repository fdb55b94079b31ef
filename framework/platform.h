// The thin layer between the modules and the operating system. The modules are built both as
// Linux shared objects (for the substitute host) and as 32-bit Windows DLLs (for the simulator);
// everything that differs between the two lives here, and nothing else in a module may depend on
// either platform.
#pragma once

#include <cstdarg>
#include <cstdint>

using BOOL = std::int32_t;
inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

#if defined(_WIN32)
#define FSAPI __stdcall
#define GAUGE_EXPORT __declspec(dllexport)
extern "C" __declspec(dllimport) int __cdecl wsprintfA(char* out, const char* format, ...);
extern "C" __declspec(dllimport) int __stdcall wvsprintfA(char* out, const char* format,
                                                          va_list args);
#else
#define FSAPI
#define GAUGE_EXPORT __attribute__((visibility("default")))

// The Windows user-interface library's integer formatter, for the formats the modules use:
// %d %i %u %x %X %c %s and %%, with the flags '-' and '0', a width and 'l'/'h' size prefixes.
// Like the original it writes at most 1024 characters plus the terminating zero and returns the
// number of characters written. Floating-point conversions are not supported by the original
// and are copied through literally here.
extern "C" int wsprintfA(char* out, const char* format, ...);
extern "C" int wvsprintfA(char* out, const char* format, va_list args);
#endif

// The most wsprintfA ever writes, terminating zero included.
inline constexpr int WSPRINTF_BUFFER = 1025;
