#include "ephemix.hpp"

void get_rst(std::string&, int, int, int, int, double, double, double) {}
void azalt(std::string&, int, double, double, double) {}
void print_everything(std::string&, int, int, int, double, double, double) {}
