// zone_names: the names of the system's time-zone database, and those
// closest to a name that is not one of them (the suggestions of the "--tz"
// diagnostic: "--tz Berlin" suggests Europe/Berlin).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Every name of the database ($TZDIR, else /usr/share/zoneinfo) that
// is_known_zone (time_zone) accepts, sorted.  The database's "posix" and
// "right" copies and the two files that are no zone of their own
// ("localtime", "posixrules") are left out.  Empty when the directory cannot
// be read.
std::vector<std::string> zone_names();

// Levenshtein distance of a and b (insertions, deletions and substitutions
// of one byte each count 1).
std::size_t edit_distance(std::string_view a, std::string_view b);

// The names of `names` closest to `name`, at most `limit` of them, sorted.
// Case does not count and a blank stands for "_"; a name is measured against
// each candidate whole and against each of its trailing parts after a "/"
// ("Berlin" against "Europe/Berlin" and "Berlin", "Indiana/Knox" against
// "America/Indiana/Knox", "Indiana/Knox" and "Knox"), and the smallest
// distance counts.  Only the candidates at the smallest distance found are
// given, and none when that distance exceeds a quarter of the name's length
// (at least 1): an unrelated name gets no suggestion.
std::vector<std::string> closest_zone_names(std::string_view name, const std::vector<std::string>& names,
                                            std::size_t limit = 3);
