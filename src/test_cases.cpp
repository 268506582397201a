/*
 * Defines the table of test reports as empty: only its terminating null entry.
 */
#include "test_cases.hpp"

const char* const string[] = {
    nullptr,
};
