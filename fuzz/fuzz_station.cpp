// libFuzzer target: the station directory lookup on a directory file made
// from the input.  The first input byte says how many times (1 to 32) the
// rest is written one after another into a temporary file, so that lines can
// cross the reader's buffer; the file is then searched three times for each
// of a few identifiers (taken from the input where it has them), which
// exercises the first lookup, the one that keeps the file and the lookups in
// the kept lines.  Besides the sanitizers, every record found is checked:
// its texts end within their fields and its identifier is the one asked for.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "station_name.hpp"

namespace {

std::string directory_file;

void remove_directory_file() {
    std::remove(directory_file.c_str());
    rmdir(directory_file.substr(0, directory_file.rfind('/')).c_str());
}

template <std::size_t N>
bool ends_within(const char (&field)[N]) {
    return std::memchr(field, '\0', N) != nullptr;
}

void check_record(const StationRecord* r, const std::string& id) {
    if (r == nullptr) return;
    if (!ends_within(r->region) || !ends_within(r->name) || !ends_within(r->id) ||
        !ends_within(r->latitude) || !ends_within(r->longitude))
        std::abort();
    if (id.compare(0, 4, r->id) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz-station-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::exit(1);
    }
    directory_file = pattern + "/stations.txt";
    setenv("EPHEMIX_STATIONS", directory_file.c_str(), 1);
    std::atexit(remove_directory_file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int copies = 1 + data[0] % 32;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A new file each time: rewriting the old one in place would make some
    // file systems write it to disk at every close.
    std::remove(directory_file.c_str());
    std::FILE* file = std::fopen(directory_file.c_str(), "wb");
    if (file == nullptr) std::abort();
    for (int i = 0; i < copies; ++i) std::fwrite(body.data(), 1, body.size(), file);
    std::fclose(file);

    // Identifiers: a common one, the identifier columns of the first line and
    // of the line after it, the last four bytes, and one too short to match.
    std::vector<std::string> ids{"KPIT"};
    if (body.size() >= 24) ids.push_back(body.substr(20, 4));
    const std::size_t newline = body.find('\n');
    if (newline != std::string::npos && body.size() >= newline + 25) ids.push_back(body.substr(newline + 21, 4));
    if (body.size() >= 4) ids.push_back(body.substr(body.size() - 4));
    ids.push_back("KP");

    forget_station_directory();
    for (int round = 0; round < 3; ++round)
        for (const std::string& id : ids) check_record(lookup_station_name(id.c_str()), id);
    forget_station_directory();
    return 0;
}
