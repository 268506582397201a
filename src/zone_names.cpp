#include "zone_names.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "time_zone.hpp"

namespace {

// Zone names have at most three parts (America/Argentina/Buenos_Aires).
constexpr int MAX_DEPTH = 4;

const char* zone_directory() {
    const char* dir = std::getenv("TZDIR");
    return (dir != nullptr && dir[0] != '\0') ? dir : "/usr/share/zoneinfo";
}

// Lower case, a blank as "_": the form in which names are compared.
std::string comparable(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == ' ') c = '_';
    }
    return out;
}

// The smallest distance of name (comparable) to candidate or to one of its
// trailing parts after a "/".
std::size_t zone_distance(std::string_view name, std::string_view candidate) {
    std::size_t best = edit_distance(name, candidate);
    for (std::size_t slash = candidate.find('/'); slash != std::string_view::npos;
         slash = candidate.find('/', slash + 1)) {
        best = std::min(best, edit_distance(name, candidate.substr(slash + 1)));
    }
    return best;
}

// The names under `relative` (empty: the database itself), depth first.
// Only real directories are entered; files and links are offered to
// is_known_zone, which reads the first bytes of regular files only.
// (POSIX directory reading rather than std::filesystem, whose statically
// linked code adds relocations to the start-up of every run of the program,
// bench/process_time.sh.)
void collect_zone_names(const std::string& root, const std::string& relative, int depth,
                        std::vector<std::string>& names) {
    DIR* dir = opendir((relative.empty() ? root : root + "/" + relative).c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = relative.empty() ? name : relative + "/" + name;
        bool is_directory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            is_directory = lstat((root + "/" + path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (is_directory) {
            const bool copy = relative.empty() && (name == "posix" || name == "right");
            if (!copy && depth + 1 < MAX_DEPTH) collect_zone_names(root, path, depth + 1, names);
        } else if (!(relative.empty() && (name == "localtime" || name == "posixrules")) && is_known_zone(path)) {
            names.push_back(path);
        }
    }
    closedir(dir);
}

}  // namespace

std::vector<std::string> zone_names() {
    std::vector<std::string> names;
    collect_zone_names(zone_directory(), "", 0, names);
    std::sort(names.begin(), names.end());
    return names;
}

// Two rows of the distance table, O(|a| |b|) time.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];  // the previous row's value at j - 1
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::vector<std::string> closest_zone_names(std::string_view name, const std::vector<std::string>& names,
                                            std::size_t limit) {
    const std::string wanted = comparable(name);
    const std::size_t most = std::max<std::size_t>(1, wanted.size() / 4);
    std::size_t best = most;
    std::vector<std::string> closest;
    for (const std::string& candidate : names) {
        const std::size_t d = zone_distance(wanted, comparable(candidate));
        if (d > best) continue;
        if (d < best) {
            best = d;
            closest.clear();
        }
        closest.push_back(candidate);
    }
    std::sort(closest.begin(), closest.end());
    if (closest.size() > limit) closest.resize(limit);
    return closest;
}
