#pragma once
// One assertion for misuse of the engine API, kept in release builds: a broken rule of the API
// stops the program at the call that broke it, and the message says how to fix the call.
//
//   TC_ASSERT(p, "Ref used after its target was destroyed: test the Ref before use");

#include <cstdio>
#include <cstdlib>

#define TC_ASSERT(cond, msg)                                                          \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, msg, #cond); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)
