#pragma once
// Whether this translation unit is built with the address sanitizer. GCC says so with __SANITIZE_ADDRESS__;
// Clang 14 does not define that and answers only through __has_feature, so code that must behave otherwise
// under the sanitizer (poisoning memory it keeps, holding nothing back from the leak checker) asks here.
#if defined(__SANITIZE_ADDRESS__)
#define TOVRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVRA_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TOVRA_ADDRESS_SANITIZER
#define TOVRA_ADDRESS_SANITIZER 0
#endif

// Whether this translation unit is built with the thread sanitizer (GCC's macro or Clang's feature test).
#if defined(__SANITIZE_THREAD__)
#define TOVRA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TOVRA_THREAD_SANITIZER 1
#endif
#endif
#ifndef TOVRA_THREAD_SANITIZER
#define TOVRA_THREAD_SANITIZER 0
#endif

// Whether the heap is a sanitizer's own (address, thread and memory sanitizers bring their operator new and
// delete, and a replacement of ours would hide blocks from them).
#if TOVRA_ADDRESS_SANITIZER || TOVRA_THREAD_SANITIZER
#define TOVRA_HEAP_OF_A_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(memory_sanitizer)
#define TOVRA_HEAP_OF_A_SANITIZER 1
#endif
#endif
#ifndef TOVRA_HEAP_OF_A_SANITIZER
#define TOVRA_HEAP_OF_A_SANITIZER 0
#endif
