#include "engine/content_error.h"

namespace tc {
namespace {

// Names and texts from a file are quoted in messages as they are, except control characters,
// which are written the way JSON escapes them: the message stays one line.
std::string OnOneLine(const std::string& m) {
    std::string out;
    for (char c : m) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string ContentError::Message() const {
    std::string m = file.empty() ? std::string("content") : file;
    if (line > 0)
        m += " at line " + std::to_string(line) + ", column " + std::to_string(column);
    else if (!pointer.empty())
        m += " at " + pointer;
    else
        m += " at the top level";
    m += ": " + problem;
    if (!referencedFrom.empty())
        m += " (referenced from " + referencedFrom + ")";
    return OnOneLine(m);
}

std::string PointerTo(const std::string& base, std::string_view key) {
    std::string p = base + "/";
    for (char c : key) {
        if (c == '~')
            p += "~0";
        else if (c == '/')
            p += "~1";
        else
            p += c;
    }
    return p;
}

std::string PointerTo(const std::string& base, std::size_t index) {
    return base + "/" + std::to_string(index);
}

}  // namespace tc
