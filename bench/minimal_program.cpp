// The yardstick of the process-time comparisons: a C++ program that prints
// one line.
#include <cstdio>

int main() {
    std::puts("minimal");
    return 0;
}
