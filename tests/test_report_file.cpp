// Files of reports: lines decoded in order, overlong lines skipped with one
// diagnostic, memory bounded whatever the input holds.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "metar_batch.hpp"
#include "standard_output.hpp"
#include "station_name.hpp"

namespace {

long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReportFile : public ::testing::Test {
protected:
    void SetUp() override {
        // No station directory: only the identifiers.
        setenv("EPHEMIX_STATIONS", "/nonexistent/stations.txt", 1);
        char dir[] = "/tmp/ephemix-report-file-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        scratch = dir;
    }
    void TearDown() override { std::system(("rm -rf " + scratch).c_str()); }

    // Decodes the file at `input` to JSON Lines; returns the output.
    std::string decode(const std::string& input, bool& ok) {
        const std::string output = scratch + "/out.jsonl";
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ok = decode_report_lines(input.c_str(), true, fd);
        close(fd);
        return read_all(output);
    }
    std::string scratch;
};

TEST_F(ReportFile, OverlongLinesAreSkippedAndMemoryStaysBounded) {
    const std::string input = scratch + "/reports.txt";
    {
        std::ofstream f(input, std::ios::binary);
        f << "KABC 121212Z 00000KT\n";
        f << std::string(50 * 1024 * 1024, 'A') << "\n";  // 50 MB in one line
        f << "KDEF 121212Z 00000KT\n";
        f << std::string(1024 * 1024, 'B') << "\n";         // the longest line decoded
        f << std::string(1024 * 1024 + 1, 'C') << "\n";     // one byte more
        f << "KGHI 121212Z";                                  // the last line, without a line feed
    }
    const long before = peak_rss_kib();
    testing::internal::CaptureStderr();
    bool ok = false;
    const std::string out = decode(input, ok);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok);
    EXPECT_LT(peak_rss_kib() - before, 16 * 1024) << "KiB of growth";
    EXPECT_EQ(errors, "/nonexistent/stations.txt: No such file or directory\n"
                      "ephemix: " + input + ":2: line longer than 1048576 bytes, skipped\n"
                      "ephemix: " + input + ":5: line longer than 1048576 bytes, skipped\n");
    // Four objects: KABC, KDEF, the B line, KGHI.
    std::size_t lines = 0;
    for (const char c : out) lines += c == '\n';
    EXPECT_EQ(lines, 4u);
    EXPECT_EQ(out.find("{\"input\":\"KABC"), 0u);
    EXPECT_NE(out.find("{\"input\":\"KDEF"), std::string::npos);
    EXPECT_NE(out.find("{\"input\":\"BBBB"), std::string::npos);
    EXPECT_NE(out.find("{\"input\":\"KGHI"), std::string::npos);
    EXPECT_EQ(out.find("CCCC"), std::string::npos);
}

// A stream without line feeds (as /dev/zero is): read to its end in bounded
// memory, one diagnostic, nothing decoded.
TEST_F(ReportFile, StreamWithoutLineFeeds) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    std::thread writer([fd = pipe_fds[1]] {
        const std::string zeros(1 << 20, '\0');
        for (int i = 0; i < 64; ++i) {
            if (write(fd, zeros.data(), zeros.size()) != static_cast<ssize_t>(zeros.size())) break;
        }
        close(fd);
    });
    const long before = peak_rss_kib();
    testing::internal::CaptureStderr();
    bool ok = false;
    const std::string out = decode("/dev/fd/" + std::to_string(pipe_fds[0]), ok);
    const std::string errors = testing::internal::GetCapturedStderr();
    writer.join();
    close(pipe_fds[0]);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, "");
    EXPECT_NE(errors.find(":1: line longer than 1048576 bytes, skipped\n"), std::string::npos) << errors;
    EXPECT_LT(peak_rss_kib() - before, 16 * 1024) << "KiB of growth";
}

// The bound counts a line without its end: a line of exactly 1 MiB is
// decoded whether it ends with a line feed, a carriage return and a line
// feed, or the end of the file; one byte more is skipped in every case.
TEST_F(ReportFile, TheBoundCountsALineWithoutItsEnd) {
    constexpr std::size_t MIB = 1024 * 1024;
    const std::string input = scratch + "/reports.txt";
    for (const std::size_t size : {MIB, MIB + 1}) {
        for (const std::string end : {"\n", "\r\n", "", "\r"}) {
            SCOPED_TRACE(testing::Message() << size << " bytes, end " << testing::PrintToString(end));
            const bool line_feed = end.find('\n') != std::string::npos;
            std::ofstream(input, std::ios::binary)
                << "KABC " + std::string(size - 5, 'B') + end << (line_feed ? "KDEF 121212Z\n" : "");
            testing::internal::CaptureStderr();
            bool ok = false;
            const std::string out = decode(input, ok);
            const std::string errors = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(ok);
            const bool decoded = out.find("{\"input\":\"KABC BBBB") != std::string::npos;
            EXPECT_EQ(decoded, size == MIB);
            EXPECT_EQ(errors.find(":1: line longer than 1048576 bytes, skipped") != std::string::npos, size != MIB)
                << errors;
            // The next line is a report of its own.
            EXPECT_EQ(out.find("{\"input\":\"KDEF") != std::string::npos, line_feed);
        }
    }
}

// An empty name (a script's unset variable) is no file: said as a missing
// file is, and nothing is written.
TEST_F(ReportFile, EmptyNameIsNoFile) {
    testing::internal::CaptureStderr();
    bool ok = true;
    EXPECT_EQ(decode("", ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ephemix: \"\": No such file or directory\n");
}

// Output that cannot be written (a full device) is said, once, and the run
// fails; on standard output the line names it.
TEST_F(ReportFile, FailedWritesAreSaid) {
    const std::string corpus = EPHEMIX_TEST_DATA_DIR "/metar/corpus.txt";
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    forget_station_directory();  // its search says the directory is missing
    testing::internal::CaptureStderr();
    EXPECT_FALSE(decode_report_lines(corpus.c_str(), true, full));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "/nonexistent/stations.txt: No such file or directory\n"
              "ephemix: output (descriptor " + std::to_string(full) + "): No space left on device\n");

    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    ASSERT_EQ(dup2(full, STDOUT_FILENO), STDOUT_FILENO);
    start_standard_output();
    testing::internal::CaptureStderr();
    const bool ok = decode_report_lines(corpus.c_str(), false);
    const std::string errors = testing::internal::GetCapturedStderr();
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(full);
    EXPECT_FALSE(ok);
    EXPECT_EQ(errors, "ephemix: standard output: No space left on device\n");
    start_standard_output();
}

TEST_F(ReportFile, UnreadableFile) {
    testing::internal::CaptureStderr();
    bool ok = true;
    decode(scratch + "/missing.txt", ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ephemix: " + scratch + "/missing.txt: No such file or directory\n");
}

// The input banner shows every white-space character and every NUL of the
// text as a space, wherever it stands (the text is scanned in blocks of
// eight bytes), and leaves every other byte as it is.
TEST(ReportBanner, WhiteSpaceShowsAsASpaceAnywhere) {
    const std::string report = "KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140\x01T02830094";
    const std::string banner_end = "#  INPUT METAR REPORT:\n#  ";
    for (const char c : std::string("\t\n\v\f\r\0", 6)) {
        for (std::size_t at = 0; at < report.size(); ++at) {
            std::string text = report;
            text[at] = c;
            std::string out;
            metar_text_report(out, text);
            const std::size_t from = out.find(banner_end);
            ASSERT_NE(from, std::string::npos);
            std::string want = report;
            want[at] = ' ';
            ASSERT_EQ(out.substr(from + banner_end.size(), want.size()), want)
                << "character " << static_cast<int>(c) << " at " << at;
        }
    }
}

// A NUL of the text stays in the JSON object's "input", as \u0000.
TEST(ReportJson, NulIsKeptInTheInput) {
    JsonBuffer json;
    metar_json_report(json, std::string_view("KLVK 141853Z\0 30009KT", 21));
    const std::string out(json.GetString(), json.GetSize());
    EXPECT_EQ(out.find("{\"input\":\"KLVK 141853Z\\u0000 30009KT\",\"station\":{\"id\":\"KLVK\"}"), 0u) << out;
    EXPECT_NE(out.find("\"wind\":{\"variable_direction\":false,\"direction_deg\":300,\"speed_kt\":9,\"unit\":\"KT\"}"),
              std::string::npos)
        << out;
}

// Both forms of the replacement (eight bytes at a time, and one) on every
// byte value at every position of texts up to 40 bytes: white space and NUL
// become a space, every other byte stays.
TEST(ReportBanner, BothFormsOfTheReplacementAgree) {
    for (int c = 0; c < 0x100; ++c) {
        for (std::size_t at = 0; at < 40; ++at) {
            const std::string text = std::string(at, 'A') + static_cast<char>(c) + std::string(at % 11, 'B');
            std::string want = text;
            if (c == ' ' || c == 0 || (c >= '\t' && c <= '\r')) want[at] = ' ';
            std::string words = text;
            replace_separators(words.data(), words.data() + words.size());
            std::string bytes = text;
            replace_separators_bytes(bytes.data(), bytes.data() + bytes.size());
            ASSERT_EQ(words, want) << c << " at " << at;
            ASSERT_EQ(bytes, want) << c << " at " << at;
        }
    }
}

}  // namespace
