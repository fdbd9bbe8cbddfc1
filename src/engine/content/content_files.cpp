#include "engine/content/content_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tc {

bool IsValidContentPath(std::string_view path, std::string& problem) {
    auto fail = [&](const char* why) {
        problem = "invalid content path \"" + std::string(path) + "\": " + why;
        return false;
    };
    if (path.empty())
        return fail("it is empty");
    if (path.front() == '/')
        return fail("it must be relative to the content folder");
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty())
            return fail("it has an empty part");
        if (part == "." || part == "..")
            return fail("\".\" and \"..\" are not allowed");
        for (char c : part) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
            if (!ok)
                return fail("use letters, digits, '_', '-', '.' and '/' only");
        }
        start = end + 1;
    }
    return true;
}

std::string DiskContentFiles::FullPath(std::string_view path) const {
    if (root_.empty())
        return std::string(path);
    return root_ + (root_.back() == '/' ? "" : "/") + std::string(path);
}

bool DiskContentFiles::Exists(std::string_view path) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(path), ec);
}

std::optional<std::string> DiskContentFiles::Read(std::string_view path) const {
    if (!Exists(path))
        return std::nullopt;
    std::ifstream in(FullPath(path), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

std::optional<std::string> MemoryContentFiles::Read(std::string_view path) const {
    auto it = files_.find(path);
    if (it == files_.end())
        return std::nullopt;
    return it->second;
}

}  // namespace tc
