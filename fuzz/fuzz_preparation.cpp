// The exercise text as a teacher may type or paste it: any bytes in any display line, any
// number of lines, any options (also values only a damaged settings file holds), over the
// lines an earlier exercise left behind. What the preparation hands over must hold:
// lines 1..textzeilen not empty, ending in exactly one blank, not beginning with a blank
// unless they are that blank; the changed line is the unchanged one with the changes
// applied; the slots after the count are empty; slot 11 and the marks stay untouched.

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared_state.h"
#include "base/cp1252.h"
#include "fuzz/fuzz_support.h"
#include "typing/preparation.h"

namespace {

bool kept_by_punctuation_removal(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == 0xE4
           || c == 0xF6 || c == 0xFC || c == 0xDF || c == 0xC4 || c == 0xD6 || c == 0xDC;
}

std::string trimmed(std::string_view line)
{
    const auto last = line.find_last_not_of(' ');
    if (last == std::string_view::npos)
        return " ";
    const auto first = line.find_first_not_of(' ');
    return std::string(line.substr(first, last - first + 1)) + ' ';
}

std::string changed(const std::string& line, std::int32_t textvar, std::int32_t blanks, std::int32_t punctuation)
{
    std::string result;
    for (char c : line) {
        if (punctuation == 1 && !kept_by_punctuation_removal(static_cast<unsigned char>(c)))
            continue;
        if (blanks == 1 && c == ' ')
            continue;
        result += c;
    }
    if (textvar == 1)
        return cp1252_lower(result);
    if (textvar == 2)
        return cp1252_upper(result);
    return result;
}

std::int32_t option(FuzzedDataProvider& input, int high)
{
    return input.ConsumeIntegralInRange<int>(0, 7) == 0 ? input.ConsumeIntegral<std::int32_t>()
                                                        : input.ConsumeIntegralInRange<std::int32_t>(0, high);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    shared_state s;
    s.textvar = option(input, 2);
    s.Leerzeichen = option(input, 1);
    s.Satzzeichen = option(input, 1);
    // Whatever an earlier exercise left in the slots, and what others own.
    const std::string leftover = input.ConsumeBool() ? std::string("alt ") : std::string();
    for (int k = 1; k <= uebungszeilen_max + 1; ++k) {
        s.unveraendert[k] = leftover + std::to_string(k);
        s.veraendert[k] = leftover + std::to_string(k);
        s.marken[k] = "..!";
    }
    s.textzeilen = input.ConsumeIntegral<std::int32_t>();

    const int line_count = input.ConsumeIntegralInRange<int>(0, 14);
    std::vector<std::string> display_lines;
    for (int i = 0; i < line_count; ++i)
        display_lines.push_back(input.ConsumeRandomLengthString(120));

    const shared_state before = s;
    uebungstext_vorbereiten(s, display_lines);

    std::vector<std::string> expected;
    for (std::size_t i = 0; i < display_lines.size() && i < static_cast<std::size_t>(uebungszeilen_max); ++i)
        if (!display_lines[i].empty())
            expected.push_back(display_lines[i]);

    FUZZ_REQUIRE(s.textzeilen == static_cast<int>(expected.size()), "textzeilen " + std::to_string(s.textzeilen));
    for (int k = 1; k <= s.textzeilen; ++k) {
        const std::string& line = s.unveraendert[k];
        const std::string where = "line " + std::to_string(k) + ": '" + printable(line) + "'";
        FUZZ_REQUIRE(!line.empty(), where);
        FUZZ_REQUIRE(line.back() == ' ' && (line.size() == 1 || line[line.size() - 2] != ' '),
                     "not exactly one final blank, " + where);
        FUZZ_REQUIRE(line.front() != ' ' || line == " ", "a leading blank, " + where);
        FUZZ_REQUIRE(line == trimmed(expected[k - 1]), "not the trimmed display line, " + where);
        const std::string& variant = s.veraendert[k];
        FUZZ_REQUIRE(variant == changed(line, s.textvar, s.Leerzeichen, s.Satzzeichen),
                     "changed line wrong: '" + printable(variant) + "' from " + where);
        FUZZ_REQUIRE(variant.size() <= line.size(), "changed line longer, " + where);
    }
    for (int k = s.textzeilen + 1; k <= uebungszeilen_max; ++k)
        FUZZ_REQUIRE(s.unveraendert[k].empty() && s.veraendert[k].empty(),
                     "slot " + std::to_string(k) + " after the count is not empty");
    FUZZ_REQUIRE(s.unveraendert[uebungszeilen_max + 1] == before.unveraendert[uebungszeilen_max + 1]
                     && s.veraendert[uebungszeilen_max + 1] == before.veraendert[uebungszeilen_max + 1],
                 "slot 11 touched");
    FUZZ_REQUIRE(s.marken == before.marken, "marks touched");
    FUZZ_REQUIRE(s.textvar == before.textvar && s.Leerzeichen == before.Leerzeichen
                     && s.Satzzeichen == before.Satzzeichen,
                 "options changed");

    // The steps on their own, on any line.
    const std::string any = display_lines.empty() ? std::string() : display_lines.front();
    const std::string t = zeile_trimmen(any);
    FUZZ_REQUIRE(t == trimmed(any), "zeile_trimmen: '" + printable(t) + "'");
    FUZZ_REQUIRE(leerzeichen_entfernen(any).find(' ') == std::string::npos, "a blank survived leerzeichen_entfernen");
    for (char c : satzzeichen_entfernen(any))
        FUZZ_REQUIRE(kept_by_punctuation_removal(static_cast<unsigned char>(c)),
                     "satzzeichen_entfernen kept a character");
    return 0;
}
