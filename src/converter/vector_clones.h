#pragma once
// VODREL_VECTOR_CLONES marks a function whose loops the compiler turns into vector code: with GCC on
// x86-64 it also builds an AVX2 version of it, chosen at run time (not under AddressSanitizer).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define VODREL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VODREL_VECTOR_CLONES
#endif
