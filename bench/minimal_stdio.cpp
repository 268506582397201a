// A second, stricter yardstick: a main that prints one line through the C
// library only (no C++ runtime is loaded, no libm, no locale).
#include <cstdio>

int main() {
    std::puts("minimal");
    return 0;
}
