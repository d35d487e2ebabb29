#pragma once
// Helpers for the fuzz targets: invariant checks that abort (libFuzzer then keeps the input
// as a crash artifact), a private working folder, and whole-file byte access.
//
// The checks must hold in release builds too, so they do not use assert().

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

[[noreturn]] inline void fuzz_violation(const char* file, int line, const char* condition, std::string_view detail)
{
    std::fprintf(stderr, "\nINVARIANT VIOLATED at %s:%d: %s\n  %.*s\n", file, line, condition,
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

#define FUZZ_REQUIRE(condition, detail)                                                                                \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            fuzz_violation(__FILE__, __LINE__, #condition, (detail));                                                  \
    } while (0)

// Changes into a fresh folder of its own, removed again when the process ends, so that the
// targets that read and write files touch nothing else. Paths relative to the working
// folder then name files inside it.
inline void enter_private_folder()
{
    std::string base = "/dev/shm";
    if (!std::filesystem::is_directory(base))
        base = std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/zorbel-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    static std::string folder;
    folder = pattern;
    if (::chdir(folder.c_str()) != 0) {
        std::perror("chdir");
        std::abort();
    }
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
}

inline void write_bytes(const std::string& name, std::string_view bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

inline std::string read_bytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a text file as the program reads them: LF ends a line and a CR just before it
// belongs to the line end; a last line without LF is a line too (a CR as the very last byte
// counts as its cut-short line end).
inline std::vector<std::string> text_lines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? bytes.size() : end;
        std::string_view line = bytes.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    return lines;
}

inline std::string printable(std::string_view bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}
