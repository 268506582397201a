// line_reader: the lines of an open file, read through one fixed buffer with
// a bound on the columns kept of each line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Reads the lines of an open file descriptor from its current position.
// Each line is given without its line feed and cut to at most max_columns
// characters; the rest of a longer line is read past without being kept, and
// no line is ever split into two.  The memory held is the one buffer,
// whatever the file holds (a line of any length, no line feed at all): it
// starts at BUFFER_BYTES and grows only to hold a line of up to max_columns,
// to less than four times that.  Each read gives the lines it completes, so
// the lines of a pipe come as they arrive.
class LineReader {
public:
    // The buffer's first capacity.
    static constexpr std::size_t BUFFER_BYTES = 64 * 1024;

    // fd stays owned by the caller and must outlive the reader.
    LineReader(int fd, std::size_t max_columns);

    // The next line (its first max_columns characters); false at the end of
    // the file or at a read error.  A last line without a line feed is a
    // line; a file that ends with a line feed has no empty line after it.
    // The view stays valid until the next call.
    bool next(std::string_view& line);
    // True when the line that next gave last was cut to max_columns.
    bool cut() const { return skipping_; }
    // The error of a read that failed (errno), 0 when none did.
    int error() const { return error_; }

private:
    bool fill();

    int fd_;
    std::size_t max_columns_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // first byte of buffer_ not yet given
    std::size_t end_ = 0;    // end of the bytes read into buffer_
    bool skipping_ = false;  // reading past the rest of a cut line
    bool at_end_ = false;    // the file gave no more bytes
    int error_ = 0;          // errno of a failed read
};
