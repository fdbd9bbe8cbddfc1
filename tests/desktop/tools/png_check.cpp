// Checks the window test's screenshots: each PNG must show a picture (not one flat colour, not
// mostly black) and no two may be alike. Prints one line per problem; exit 0 when all is well.
//
//   png_check A.png B.png [C.png ...]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <stb/stb_image.h>

namespace {

struct Shot {
    std::string path;
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

bool Load(const char* path, Shot& shot) {
    int channels = 0;
    unsigned char* data = stbi_load(path, &shot.w, &shot.h, &channels, 3);
    if (!data)
        return false;
    shot.path = path;
    shot.rgb.assign(data, data + static_cast<std::size_t>(shot.w) * shot.h * 3);
    stbi_image_free(data);
    return true;
}

// Problems that make a picture count as blank; empty when it shows something.
std::string Blankness(const Shot& s) {
    std::set<unsigned> colours;
    std::size_t dark = 0;
    const std::size_t pixels = s.rgb.size() / 3;
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = &s.rgb[i * 3];
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        if (p[0] < 8 && p[1] < 8 && p[2] < 8)
            ++dark;
    }
    if (colours.size() < 16)
        return "only " + std::to_string(colours.size()) + " colours";
    if (dark * 10 > pixels * 9)
        return "more than 90% black";
    return {};
}

// Mean absolute difference per channel, 0..255.
double Difference(const Shot& a, const Shot& b) {
    if (a.w != b.w || a.h != b.h)
        return 255.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: png_check A.png B.png [C.png ...]\n");
        return 2;
    }
    std::vector<Shot> shots;
    int problems = 0;
    for (int i = 1; i < argc; ++i) {
        Shot s;
        if (!Load(argv[i], s)) {
            std::printf("%s: cannot be read as a PNG\n", argv[i]);
            ++problems;
            continue;
        }
        if (std::string why = Blankness(s); !why.empty()) {
            std::printf("%s: blank (%s)\n", argv[i], why.c_str());
            ++problems;
        }
        shots.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < shots.size(); ++i) {
        for (std::size_t j = i + 1; j < shots.size(); ++j) {
            const double d = Difference(shots[i], shots[j]);
            std::printf("%s vs %s: mean difference %.2f\n", shots[i].path.c_str(),
                        shots[j].path.c_str(), d);
            if (d < 1.0) {
                std::printf("%s and %s are alike\n", shots[i].path.c_str(), shots[j].path.c_str());
                ++problems;
            }
        }
    }
    return problems == 0 ? 0 : 1;
}
