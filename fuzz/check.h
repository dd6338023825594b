#pragma once
// A failed property aborts, so libFuzzer keeps the input and a replay test fails.

#include <cstdio>
#include <cstdlib>

#define ORVAN_FUZZ_CHECK(condition)                                                      \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (false)
