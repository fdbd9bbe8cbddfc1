#pragma once
// A small SVG writer: elements with attributes and text, every value escaped, numbers written
// with two decimals at most. It knows nothing of plots; balance_plot.cpp draws with it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tc::app::balance {

using SvgAttributes = std::vector<std::pair<std::string, std::string>>;

class SvgWriter {
  public:
    SvgWriter(double width, double height);

    // <tag attrs> ... until the matching Close().
    void Open(std::string_view tag, const SvgAttributes& attributes = {});
    void Close();
    // <tag attrs/>
    void Element(std::string_view tag, const SvgAttributes& attributes);
    // <tag attrs>text</tag>
    void Text(std::string_view tag, const SvgAttributes& attributes, std::string_view text);

    // The document, with every open element closed.
    std::string Finish();

    static std::string Number(double value);
    static std::string Escaped(std::string_view text);

  private:
    void StartTag(std::string_view tag, const SvgAttributes& attributes);
    std::string out_;
    std::vector<std::string> open_;
};

}  // namespace tc::app::balance
