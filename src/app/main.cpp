// Entry point; the command line, headless runner and window are wired up here.
#include <cstdio>

int main() {
    std::printf("tidecatch %s\n", TIDECATCH_VERSION);
    return 0;
}
