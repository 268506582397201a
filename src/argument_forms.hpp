// argument_forms: the arguments as the option passes read them, from the
// other forms in which people type options: "--tz=Europe/London" (a long
// option and its value in one argument, as most programs take them) is the
// two arguments "--tz" "Europe/London"; "—json" and "–tz" (an em or en dash
// that a word processor made of "--") are "--json" and "--tz", said on a
// line since the text was not typed as it is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "argument_advice.hpp"

// What an argument is read as, and the diagnostic's words when that is to
// be said (empty: nothing).
struct ArgumentNote {
    std::string argument;  // as typed
    std::string what;      // "read as --json (a typographic dash)"
};

struct ArgumentForms {
    std::vector<std::string> args;  // the arguments, each form as the passes read it
    std::vector<ArgumentNote> notes;
};

// The arguments after the program's name, `options` the names the passes
// know.  Only an argument that becomes an option's name is rewritten (a dash
// before anything else, "—" as a value, stays as typed).
ArgumentForms argument_forms(int argc, char** argv, const std::vector<OptionName>& options);
