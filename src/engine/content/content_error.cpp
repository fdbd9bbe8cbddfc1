#include "engine/content/content_error.h"

#include "platform/log.h"

namespace tc {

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
    // Names from the file are quoted as they are; control characters in them must not break the
    // line.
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
