// test_cases: the built-in table of test reports ("--metart").
#pragma once

// Report texts in table order, ended by a null entry.
extern const char* const string[];
