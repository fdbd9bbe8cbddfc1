#pragma once
// What every harness shares: the libFuzzer entry point's declaration and the one way a harness
// reports a broken invariant (a message naming the rule and the input, then abort, which both
// libFuzzer and the corpus replay treat as a failure).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// The input as printable text: control bytes and bytes above 0x7E as \xNN, cut after a few
// hundred bytes so that a message stays readable.
inline std::string Printable(std::string_view bytes) {
    constexpr std::size_t kShown = 400;
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (bytes.size() > kShown) {
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    }
    return out;
}

// Stops the run: an invariant does not hold. Callers test first and build the message only then.
[[noreturn]] inline void Fail(const std::string& rule) {
    std::fprintf(stderr, "invariant broken: %s\n", rule.c_str());
    std::abort();
}

}  // namespace fuzz
