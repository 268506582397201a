#include "standard_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common.hpp"

namespace {

// The system error of the first write, flush or close of standard output
// that failed in this run; 0 while none has.
int first_error = 0;
// Whether the failure has been said on standard error.
bool failure_said = false;

// Keeps the first failure.  A failure without a system error (stdio's error
// indicator set by a write this unit did not see) counts as an I/O error.
void note_failure(int error) {
    if (first_error == 0) first_error = error != 0 ? error : EIO;
}

void say_failure() {
    if (failure_said) return;
    failure_said = true;
    warn("standard output", std::strerror(first_error));
}

}  // namespace

void start_standard_output() {
    first_error = 0;
    failure_said = false;
    std::clearerr(stdout);
}

bool write_standard_output(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) return true;
    note_failure(errno);
    return false;
}

bool flush_standard_output() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) note_failure(errno);
    return first_error == 0;
}

void standard_output_failed(int error) {
    note_failure(error);
    say_failure();
}

int finish_standard_output(int status) {
    if (flush_standard_output()) return status;
    say_failure();
    return 1;
}

int close_standard_output(int status) {
    status = finish_standard_output(status);
    errno = 0;
    if (std::fclose(stdout) != 0) {
        note_failure(errno);
        say_failure();
        return 1;
    }
    return status;
}

void reserve_standard_descriptors() {
    // In ascending order, so that the lowest free number open() takes is
    // the one being filled.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int reserved = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (reserved >= 0 && reserved != fd) close(reserved);
    }
}
