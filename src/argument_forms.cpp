/*
 * Rewrites the command line into the forms the option passes read. An argument starting with an en
 * or em dash becomes "--" plus its rest when that names a known option, with a note recording it;
 * then a value-taking long option written "--name=value" is split into two arguments. The dash
 * step runs first, so "—tz=UTC" ends as "--tz" "UTC".
 */
#include "argument_forms.hpp"

#include <algorithm>

namespace {

// The en dash and the em dash in UTF-8.
constexpr std::string_view LONG_DASHES[] = {"\xE2\x80\x93", "\xE2\x80\x94"};

const OptionName* find_option(std::string_view name, const std::vector<OptionName>& options) {
    const auto found =
        std::find_if(options.begin(), options.end(), [&](const OptionName& o) { return o.name == name; });
    return found == options.end() ? nullptr : &*found;
}

// "--tz=Europe/London": the name of a long option that takes a value, and
// that value (which may be empty or hold "=" itself).
bool split_at_equals(std::string_view arg, const std::vector<OptionName>& options, std::string& name,
                     std::string& value) {
    if (arg.substr(0, 2) != "--") return false;
    const std::size_t equals = arg.find('=');
    if (equals == std::string_view::npos) return false;
    const OptionName* option = find_option(arg.substr(0, equals), options);
    // Unknown options and those taking no value keep their "=" and stay one argument.
    if (option == nullptr || !option->takes_value) return false;
    name = std::string(arg.substr(0, equals));
    value = std::string(arg.substr(equals + 1));
    return true;
}

}  // namespace

ArgumentForms argument_forms(int argc, char** argv, const std::vector<OptionName>& options) {
    ArgumentForms forms;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        for (const std::string_view dash : LONG_DASHES) {
            // A dash alone, with nothing after it, stays as typed.
            if (arg.size() <= dash.size() || std::string_view(arg).substr(0, dash.size()) != dash) continue;
            const std::string ascii = "--" + arg.substr(dash.size());
            // Only the part before "=" is looked up, so "–tz=UTC" finds "--tz"; when neither dash
            // gives a known name the argument is unchanged.
            const std::string name = ascii.substr(0, ascii.find('='));
            if (find_option(name, options) == nullptr) continue;
            forms.notes.push_back({arg, "a typographic dash, read as " + ascii});
            arg = ascii;
            break;
        }
        std::string name;
        std::string value;
        if (split_at_equals(arg, options, name, value)) {
            forms.args.push_back(name);
            forms.args.push_back(value);
        } else {
            forms.args.push_back(arg);
        }
    }
    return forms;
}
