// fuzz_checks: the checks the METAR and TAF fuzz targets share.
#pragma once

#include <cstdlib>
#include <string_view>

#include "report_groups.hpp"

namespace fuzz_checks {

inline void require(bool condition) {
    if (!condition) std::abort();
}

// A byte that separates a report's tokens: NUL or ASCII white space.
inline bool separator(char c) { return c == '\0' || c == ' ' || (c >= '\t' && c <= '\r'); }

// The text is whole lines, each a heading ("#...") or a labelled line (a
// colon), or empty where empty_lines allows it; no line holds a carriage
// return, vertical tab, form feed or NUL (a tab may come from the station
// directory, whose position texts keep the tabs between their fields).
inline void require_report_lines(std::string_view text, bool empty_lines) {
    require(text.empty() || text.back() == '\n');
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end - start);
        require(line.find_first_of(std::string_view("\r\v\f\0", 4)) == std::string_view::npos);
        require((empty_lines && line.empty()) || line.starts_with('#') || line.find(':') != std::string_view::npos);
        start = end + 1;
    }
}

// Every unparsed token is a whole token of text: within it, begun and ended
// by a separator or the text's ends, holding no separator, in text order;
// the list is within its capacity.
inline void require_whole_tokens(std::string_view text, const UnparsedTokens& unparsed) {
    require(unparsed.count <= UnparsedTokens::CAPACITY);
    std::size_t after = 0;
    for (int k = 0; k < unparsed.count; ++k) {
        const TokenSpan& t = unparsed.token[k];
        require(t.length > 0 && t.offset >= after && t.offset + t.length <= text.size());
        require(t.offset == 0 || separator(text[t.offset - 1]));
        require(t.offset + t.length == text.size() || separator(text[t.offset + t.length]));
        for (std::size_t i = t.offset; i < t.offset + t.length; ++i) require(!separator(text[i]));
        after = t.offset + t.length;
    }
}

}  // namespace fuzz_checks
