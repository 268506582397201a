// libFuzzer target: the whole program on a command line made from the input:
// the arguments are the input split at NUL bytes (at most 64 of them), after
// "--now @1482042600", which fixes the clock at 18 December 2016 06:30 UT
// unless the input gives its own "--now" (standing first, it is read whatever
// the input ends with).  Standard input and output are /dev/null, and the
// METAR modes read the test station directory.  This covers the argument
// passes, the sky report and the METAR modes (JSON and report files too) as
// the command line reaches them, and the fetch options, whose requests the
// fuzzing build disables (EPHEMIX_NO_NETWORK).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common.hpp"
#include "main.hpp"

namespace {

constexpr std::size_t MAX_ARGUMENTS = 64;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || dup2(null, STDIN_FILENO) < 0) {
        std::perror("/dev/null");
        std::exit(1);
    }
    close(null);
    setenv("EPHEMIX_STATIONS", EPHEMIX_FUZZ_STATIONS, 1);
    // The fetch options (which make no request in this build) keep their
    // cache in a directory of the run's own, not the user's.
    static char cache[] = "/tmp/ephemix-fuzz-cache-XXXXXX";
    if (mkdtemp(cache) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    setenv("XDG_CACHE_HOME", cache, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"ephemix", "--now", "@1482042600"};
    std::string arg;
    for (std::size_t i = 0; i < size && args.size() < MAX_ARGUMENTS + 3; ++i) {
        if (data[i] == '\0') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0 && data[size - 1] != '\0' && args.size() < MAX_ARGUMENTS + 3) args.push_back(arg);

    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The process-wide settings start afresh, as in a new process.
    tformat.clear();
    moon_format.clear();
    use_fahrenheit = 0;
    ephemix_main(static_cast<int>(args.size()), argv.data());
    return 0;
}
