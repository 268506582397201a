#include "line_reader.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

LineReader::LineReader(int fd, std::size_t max_columns)
    : fd_(fd), max_columns_(max_columns), buffer_(BUFFER_BYTES) {}

// Appends what the file gives to the bytes held; false when it gives
// nothing more.
bool LineReader::fill() {
    while (!at_end_) {
        const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error_ = errno;
        at_end_ = true;  // end of file, or an error: no more lines either way
    }
    return false;
}

bool LineReader::next(std::string_view& line) {
    for (;;) {
        const char* const held = buffer_.data() + begin_;
        const std::size_t count = end_ - begin_;
        if (skipping_) {
            const auto* newline = static_cast<const char*>(std::memchr(held, '\n', count));
            if (newline != nullptr) {
                begin_ += static_cast<std::size_t>(newline - held) + 1;
                skipping_ = false;
                continue;
            }
            begin_ = end_ = 0;
            if (!fill()) return false;
            continue;
        }
        // A line feed within max_columns + 1 bytes ends a line that is whole.
        const auto* newline =
            static_cast<const char*>(std::memchr(held, '\n', std::min(count, max_columns_ + 1)));
        if (newline != nullptr) {
            line = std::string_view(held, static_cast<std::size_t>(newline - held));
            begin_ += line.size() + 1;
            return true;
        }
        if (count > max_columns_) {
            line = std::string_view(held, max_columns_);
            begin_ += max_columns_;
            skipping_ = true;
            return true;
        }
        if (at_end_) {
            if (count == 0) return false;
            line = std::string_view(held, count);
            begin_ = end_;
            return true;
        }
        // The line goes on past the bytes held: move it to the front of the
        // buffer (it is at most max_columns long) and read more, into a
        // buffer twice as large when the line fills half of it.
        std::memmove(buffer_.data(), held, count);
        begin_ = 0;
        end_ = count;
        if (count > buffer_.size() / 2) buffer_.resize(buffer_.size() * 2);
        fill();
    }
}
