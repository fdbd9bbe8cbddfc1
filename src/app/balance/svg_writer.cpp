/*
 * Builds an SVG document as one growing string. A stack of open tag names supplies both the
 * indentation and the closing tags, so callers need not repeat a name when closing. Values and
 * text are escaped on the way in, while tag and attribute names are written as given and must be
 * valid XML names.
 */
#include "app/balance/svg_writer.h"

#include <cmath>
#include <cstdio>

namespace tc::app::balance {

// The svg element is the bottom of the stack. Its viewBox equals its size, so coordinates are
// plain pixels until the picture is scaled.
SvgWriter::SvgWriter(double width, double height) {
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                 {"width", Number(width)},
                 {"height", Number(height)},
                 {"viewBox", "0 0 " + Number(width) + " " + Number(height)}});
}

std::string SvgWriter::Number(double value) {
    if (!std::isfinite(value))
        value = 0.0;
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // "12.50" -> "12.5", "3.00" -> "3": the files stay small and read the same everywhere.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    // Small negative values round to "-0.00" and are stripped to "-0", which becomes "0".
    return s == "-0" ? "0" : s;
}

// Bytes of 0x80 and above pass unchanged, so UTF-8 text survives; without the cast to unsigned
// they could count as control characters.
std::string SvgWriter::Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Control characters other than tab and line ends are not allowed in XML at all.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += '?';
                else
                    out += c;
        }
    }
    return out;
}

// Leaves the tag unfinished; the caller adds the ending that fits.
void SvgWriter::StartTag(std::string_view tag, const SvgAttributes& attributes) {
    out_ += std::string(open_.size() * 2, ' ') + "<" + std::string(tag);
    for (const auto& [name, value] : attributes)
        out_ += " " + name + "=\"" + Escaped(value) + "\"";
}

void SvgWriter::Open(std::string_view tag, const SvgAttributes& attributes) {
    StartTag(tag, attributes);
    out_ += ">\n";
    // Pushed after the tag is written, so the tag itself is indented like its siblings and its
    // children one level deeper.
    open_.emplace_back(tag);
}

void SvgWriter::Close() {
    if (open_.empty())
        return;
    const std::string tag = open_.back();
    // Popped before the indentation is computed, so the closing tag lines up with its opening one.
    open_.pop_back();
    out_ += std::string(open_.size() * 2, ' ') + "</" + tag + ">\n";
}

void SvgWriter::Element(std::string_view tag, const SvgAttributes& attributes) {
    StartTag(tag, attributes);
    out_ += "/>\n";
}

void SvgWriter::Text(std::string_view tag, const SvgAttributes& attributes, std::string_view text) {
    StartTag(tag, attributes);
    out_ += ">" + Escaped(text) + "</" + std::string(tag) + ">\n";
}

// Draw nothing after this: it would land behind the closing svg tag.
std::string SvgWriter::Finish() {
    while (!open_.empty())
        Close();
    return out_;
}

}  // namespace tc::app::balance
