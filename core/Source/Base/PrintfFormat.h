#pragma once
// Lets the compiler check printf-style arguments against their format, wherever a function takes one.

#if defined(__GNUC__)
#define TV_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define TV_PRINTF_FORMAT(fmt, first)
#endif
