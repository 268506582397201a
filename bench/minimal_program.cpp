// The yardstick of the process-time comparisons: a minimal C++ program, a
// main that prints one line (built like any C++ program here: the shared C++
// runtime is loaded).
#include <iostream>

int main() {
    std::cout << "minimal\n";
    return 0;
}
