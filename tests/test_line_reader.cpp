// The bounded line reader: line ends, the column bound, lines longer than
// its buffer, and a file that arrives a few bytes at a time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "line_reader.hpp"

namespace {

using Lines = std::vector<std::string>;

Lines read_all(int fd, std::size_t max_columns) {
    LineReader reader(fd, max_columns);
    Lines lines;
    for (std::string_view line; reader.next(line);) lines.emplace_back(line);
    // The end stays the end.
    std::string_view line;
    EXPECT_FALSE(reader.next(line));
    return lines;
}

// The lines of content read from a temporary file.
Lines read_file(const std::string& content, std::size_t max_columns) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(content.data(), 1, content.size(), file), content.size());
    std::fflush(file);
    const int fd = fileno(file);
    EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
    Lines lines = read_all(fd, max_columns);
    std::fclose(file);
    return lines;
}

}  // namespace

TEST(LineReader, LinesAndTheirEnds) {
    struct Case {
        std::string content;
        Lines want;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\n\nb", {"a", "", "", "b"}},
        // Carriage returns and NULs are the caller's business.
        {"a\r\nb\r\n", {"a\r", "b\r"}},
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.content));
        EXPECT_EQ(read_file(c.content, 8), c.want);
    }
}

TEST(LineReader, ColumnsPastTheBoundAreReadPast) {
    struct Case {
        std::string content;
        Lines want;
    };
    const Case cases[] = {
        {"12345678\nnext", {"12345678", "next"}},
        {"123456789\nnext", {"12345678", "next"}},
        {"123456789", {"12345678"}},
        {"12345678", {"12345678"}},
        // The rest of a cut line is no line of its own, however it looks.
        {"12345678abc\ndef\n123456789\n\nx", {"12345678", "def", "12345678", "", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(read_file(c.content, 8), c.want);
    }
}

TEST(LineReader, LinesAcrossAndBeyondTheBuffer) {
    constexpr std::size_t buffer = LineReader::BUFFER_BYTES;
    std::string content;
    Lines want;
    // Short lines up to a line that straddles the end of the first buffer.
    while (content.size() < buffer - 5) {
        content += "line " + std::to_string(want.size()) + "\n";
        want.push_back("line " + std::to_string(want.size()));
    }
    content += std::string(300, 's') + "\n";
    want.push_back(std::string(300, 's'));
    // Lines of several buffers, one without a line feed at the end.
    content += std::string(3 * buffer + 7, 'L') + "\nafter\n" + std::string(2 * buffer, 'E');
    want.insert(want.end(), {std::string(400, 'L'), "after", std::string(400, 'E')});
    EXPECT_EQ(read_file(content, 400), want);
}

// A pipe whose writer hands over one or two bytes at a time: every line is
// put together from many reads.
TEST(LineReader, FileThatArrivesInPieces) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string content = "first line\n" + std::string(30, 'x') + "\n\nlast";
    std::thread writer([&] {
        for (std::size_t i = 0; i < content.size(); i += 2) {
            const std::size_t n = std::min<std::size_t>(2, content.size() - i);
            EXPECT_EQ(write(fds[1], content.data() + i, n), static_cast<ssize_t>(n));
        }
        close(fds[1]);
    });
    EXPECT_EQ(read_all(fds[0], 20), (Lines{"first line", std::string(20, 'x'), "", "last"}));
    writer.join();
    close(fds[0]);
}
