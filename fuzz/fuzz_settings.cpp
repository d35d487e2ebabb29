// The settings file kvt.ina as a teacher may leave it after editing it by hand: any bytes,
// any line ends, any number of lines, any marker. Reading and rewriting one section must
// take the values from the line after the last marker line, and the rewrite must give back
// every other line unchanged (CR LF after each), whatever stood in the file. Copying the
// file, as the first-run set-up does, keeps every line too.

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared_state.h"
#include "base/io_result.h"
#include "fuzz/fuzz_support.h"
#include "settings/settings_file.h"

namespace {

const std::string settings_file = "kvt.ina";

bool is_separator(unsigned char c) { return c <= ' '; }

// Byte offset just after the end of line `count` (1-based), or the file's size.
std::size_t after_line(std::string_view bytes, int count)
{
    std::size_t position = 0;
    for (int i = 0; i < count && position < bytes.size(); ++i) {
        const std::size_t end = bytes.find('\n', position);
        position = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    return position;
}

// A value as the section's reader must take it: an optional sign and decimal digits that fit
// 32 bits. Anything else is an invalid number.
bool parse_value(std::string_view token, std::int32_t& value)
{
    std::string_view digits = token;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return false;
    std::int64_t magnitude = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 2147483648LL)
            return false;
    }
    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value > 2147483647LL)
        return false;
    value = static_cast<std::int32_t>(signed_value);
    return true;
}

std::vector<std::string_view> tokens_from(std::string_view bytes, std::size_t count)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (tokens.size() < count) {
        while (i < bytes.size() && is_separator(static_cast<unsigned char>(bytes[i])))
            ++i;
        if (i == bytes.size())
            break;
        const std::size_t start = i;
        while (i < bytes.size() && !is_separator(static_cast<unsigned char>(bytes[i])))
            ++i;
        tokens.push_back(bytes.substr(start, i - start));
    }
    return tokens;
}

std::string value_line(const std::vector<std::int32_t>& values)
{
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += std::to_string(values[i]);
    }
    return line;
}

std::string crlf_file(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// An empty marker names no section, so it marks no line (not even an empty one).
int last_marker_line(const std::vector<std::string>& lines, std::string_view marker)
{
    int found = 0;
    if (marker.empty())
        return 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == marker)
            found = static_cast<int>(i) + 1;
    return found;
}

// The buffer must describe the file: lines 1..zeilenzahl as read, the marker line where the
// file has it, and never more lines than the buffer holds.
void check_buffer(const shared_state& state, const std::vector<std::string>& lines, std::string_view marker,
                  int marker_line)
{
    FUZZ_REQUIRE(state.zeilenzahl >= 0 && state.zeilenzahl <= einstellungszeilen_max, std::to_string(state.zeilenzahl));
    FUZZ_REQUIRE(state.zeilenzahl == static_cast<int>(std::min<std::size_t>(lines.size(), einstellungszeilen_max)),
                 std::to_string(state.zeilenzahl) + " lines held of " + std::to_string(lines.size()));
    for (int i = 1; i <= state.zeilenzahl; ++i)
        FUZZ_REQUIRE(state.zeilen[i] == lines[i - 1], "line " + std::to_string(i) + ": " + printable(state.zeilen[i]));
    FUZZ_REQUIRE(state.markenzeile == marker_line,
                 "markenzeile " + std::to_string(state.markenzeile) + ", expected " + std::to_string(marker_line));
    if (state.markenzeile > 0 && state.markenzeile <= state.zeilenzahl)
        FUZZ_REQUIRE(state.zeilen[state.markenzeile] == marker, printable(state.zeilen[state.markenzeile]));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_private_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::uint8_t marker_choice = input.ConsumeIntegral<std::uint8_t>();
    const std::string marker = marker_choice % 4 == 0   ? std::string("lok")
                               : marker_choice % 4 == 1 ? std::string("tn")
                                                        : input.ConsumeRandomLengthString(8);
    const std::size_t field_count = input.ConsumeBool() ? 4 : 3;
    const bool file_missing = input.ConsumeIntegralInRange<int>(0, 15) == 0;
    std::vector<std::int32_t> new_values;
    for (std::size_t i = 0; i < field_count; ++i)
        new_values.push_back(input.ConsumeIntegral<std::int32_t>());
    const std::string original = input.ConsumeRemainingBytesAsString();

    if (file_missing)
        ::unlink(settings_file.c_str());
    else
        write_bytes(settings_file, original);
    const std::vector<std::string> lines = file_missing ? std::vector<std::string>{} : text_lines(original);

    shared_state state;
    constexpr std::int32_t untouched = -77777;
    std::vector<std::int32_t> fields(field_count, untouched);
    std::vector<std::int32_t*> field_pointers;
    for (auto& field : fields)
        field_pointers.push_back(&field);

    if (!file_missing) {
        // The first-run set-up copies the file that comes with the program through the same
        // buffer: every line arrives, each with CR LF.
        shared_state copier;
        FUZZ_REQUIRE(einstellungen_kopieren(copier, settings_file, "kopie.ina").ok(), "copy failed");
        FUZZ_REQUIRE(read_bytes("kopie.ina") == crlf_file(lines),
                     "copy differs: " + printable(read_bytes("kopie.ina")));
    }

    const abschnitt_gelesen gelesen = abschnitt_lesen(state, marker, field_pointers);
    const io_result read = gelesen.fehler;
    FUZZ_REQUIRE(gelesen.gefunden == !file_missing, "found a missing file, or missed one there");
    const int marker_line = last_marker_line(lines, marker);
    check_buffer(state, lines, marker, marker_line);

    if (file_missing) {
        FUZZ_REQUIRE(read.ok(), "missing file reported");
        for (auto field : fields)
            FUZZ_REQUIRE(field == untouched, "a field changed although there was no file");
    } else {
        // The values are the tokens after the marker line; the end of the file reads as 0.
        const std::string_view rest = std::string_view(original).substr(after_line(original, marker_line));
        const auto tokens = tokens_from(rest, field_count);
        bool all_valid = true;
        for (std::size_t i = 0; i < field_count; ++i) {
            std::int32_t expected = 0;
            if (i < tokens.size() && !parse_value(tokens[i], expected)) {
                all_valid = false;
                break;
            }
            if (read.ok())
                FUZZ_REQUIRE(fields[i] == expected, "value " + std::to_string(i + 1) + " read as "
                                                        + std::to_string(fields[i]) + ", expected "
                                                        + std::to_string(expected));
        }
        FUZZ_REQUIRE(read.ok() == all_valid, "read result " + std::to_string(read.code));
        // After the error box the dialog stays on its options page, and "weiter" writes
        // from the buffer that this read left: it must hold the whole file all the same.
        if (!read.ok())
            FUZZ_REQUIRE(read.code == io_code::invalid_number, std::to_string(read.code));
    }

    const io_result written = abschnitt_schreiben(state, new_values);
    FUZZ_REQUIRE(written.ok(), "rewrite failed: " + std::to_string(written.code));

    // Every line but the value line survives; the value line follows the marker line, or is
    // line 1 when the file has no marker line.
    std::vector<std::string> expected_lines = lines;
    const std::string values_text = value_line(new_values);
    if (marker_line == 0) {
        if (expected_lines.empty())
            expected_lines.push_back(values_text);
        else
            expected_lines[0] = values_text;
    } else if (marker_line == static_cast<int>(expected_lines.size())) {
        expected_lines.push_back(values_text);
    } else {
        expected_lines[marker_line] = values_text;
    }
    const std::string rewritten = read_bytes(settings_file);
    FUZZ_REQUIRE(rewritten == crlf_file(expected_lines), "rewritten file: " + printable(rewritten));

    // Read back: the section now holds exactly the values written.
    if (values_text != marker) {
        shared_state again;
        std::vector<std::int32_t> reread(field_count, untouched);
        std::vector<std::int32_t*> reread_pointers;
        for (auto& field : reread)
            reread_pointers.push_back(&field);
        const io_result second = abschnitt_lesen(again, marker, reread_pointers).fehler;
        FUZZ_REQUIRE(second.ok(), "reading the rewritten file failed: " + std::to_string(second.code));
        check_buffer(again, expected_lines, marker, last_marker_line(expected_lines, marker));
        FUZZ_REQUIRE(reread == new_values, "values read back differ from those written");
    }
    return 0;
}
