// A pupil at the keyboard: any sequence of typed bytes (right ones, wrong ones, case slips,
// Enter, blanks, characters outside the code page), "Text zeigen" whenever it is enabled, and
// "Ende / Protokoll" at any moment, over any text the preparation can hand over. After every
// step the marks and counters must tell the same story: one mark per position at its first
// try, counters equal to the marks, the position inside its line.
//
// One input in four instead hands the window lines that break the preparation's promises
// (no final blank, empty lines, any line count); then only safety and the agreement of
// counters and marks are checked.

#include <algorithm>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared_state.h"
#include "base/cp1252.h"
#include "fuzz/fuzz_support.h"
#include "surface/recording_surface.h"
#include "typing/key_judgement.h"
#include "typing/preparation.h"

namespace {

constexpr std::string_view mark_characters = ".<>!z#";

int lines_in_use(const shared_state& s) { return std::clamp(s.textzeilen, 0, uebungszeilen_max); }

// Positions the pupil types in line k: all but the final blank.
int positions(const shared_state& s, int k)
{
    return std::max(0, static_cast<int>(s.unveraendert[static_cast<std::size_t>(k)].size()) - 1);
}

std::string describe(const shared_state& s)
{
    std::string text = "zeile " + std::to_string(s.zeile) + " spalte " + std::to_string(s.spalte) + " richtig "
                       + std::to_string(s.richtig) + " soll " + std::to_string(s.soll) + " marks";
    for (int k = 1; k <= uebungszeilen_max; ++k)
        text += " [" + s.marken[static_cast<std::size_t>(k)] + "]";
    return text;
}

// The counters are the marks counted.
void check_counters(const shared_state& s, bool ended)
{
    int dots = 0, wrong = 0, letter_case = 0, shown = 0, ends = 0;
    for (std::size_t k = 0; k < s.marken.size(); ++k) {
        const std::string& marks = s.marken[k];
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const char m = marks[i];
            FUZZ_REQUIRE(mark_characters.find(m) != std::string_view::npos, "not a mark: " + describe(s));
            dots += m == '.';
            wrong += m == '!' || m == '<' || m == '>';
            letter_case += m == '<' || m == '>';
            shown += m == 'z';
            if (m == '#') {
                ++ends;
                FUZZ_REQUIRE(i + 1 == marks.size() && static_cast<int>(k) == s.zeile,
                             "# not at the end of the current line");
            }
        }
    }
    FUZZ_REQUIRE(s.sofort == dots, "sofort " + std::to_string(s.sofort) + " vs marks: " + describe(s));
    FUZZ_REQUIRE(s.falsch == wrong, "falsch " + std::to_string(s.falsch) + " vs marks: " + describe(s));
    FUZZ_REQUIRE(s.grossklein == letter_case, "grossklein vs marks: " + describe(s));
    FUZZ_REQUIRE(s.zeigen == shown, "zeigen vs marks: " + describe(s));
    FUZZ_REQUIRE(ends == (ended ? 1 : 0), "end marks: " + describe(s));
}

// What the preparation's promises allow to be checked as well.
void check_positions(const shared_state& s, bool ended)
{
    const int in_use = lines_in_use(s);
    FUZZ_REQUIRE(s.zeile >= 1 && s.zeile <= std::max(1, in_use), "line outside the text: " + describe(s));
    // Between keys the position is inside the line; only the key that ends the text leaves
    // it after the line's last position.
    const int last = std::max(0, positions(s, s.zeile) - (ended ? 0 : 1));
    FUZZ_REQUIRE(s.spalte >= 0 && s.spalte <= last, "position outside its line: " + describe(s));
    int soll = 0, done = 0;
    for (int k = 1; k <= in_use; ++k) {
        soll += positions(s, k);
        const std::string& marks = s.marken[static_cast<std::size_t>(k)];
        const int count = static_cast<int>(marks.size()) - (!marks.empty() && marks.back() == '#');
        if (k < s.zeile) {
            // A finished line: one mark per typed position, none for a line that has none.
            FUZZ_REQUIRE(count == positions(s, k), "finished line " + std::to_string(k) + ": " + describe(s));
            done += positions(s, k);
        } else if (k == s.zeile) {
            // The current line: the positions typed right, plus one for a first try or a
            // "Text zeigen" at the next position; at least one for a line with nothing to type.
            FUZZ_REQUIRE(count == s.spalte || count == s.spalte + 1, "current line: " + describe(s));
            FUZZ_REQUIRE(count <= std::max(positions(s, k), 1), "more marks than positions: " + describe(s));
        } else {
            FUZZ_REQUIRE(count == 0, "marks on a line not reached: " + describe(s));
        }
    }
    FUZZ_REQUIRE(s.soll == soll, "soll " + std::to_string(s.soll) + ", expected " + std::to_string(soll));
    FUZZ_REQUIRE(s.richtig == done + s.spalte, "richtig is not the positions typed right: " + describe(s));
    FUZZ_REQUIRE(s.richtig <= s.soll || s.soll == 0, "more right inputs than the text needs: " + describe(s));
}

std::optional<char> expected_key(const shared_state& s)
{
    const std::string& line = s.unveraendert[static_cast<std::size_t>(std::clamp(s.zeile, 0, uebungszeilen_max + 1))];
    const auto at = static_cast<std::size_t>(s.spalte);
    return at < line.size() ? std::optional<char>(line[at]) : std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    shared_state s;
    const bool prepared = input.ConsumeIntegralInRange<int>(0, 3) != 0;
    if (prepared) {
        s.textvar = input.ConsumeIntegralInRange<std::int32_t>(0, 2);
        s.Leerzeichen = input.ConsumeIntegralInRange<std::int32_t>(0, 1);
        s.Satzzeichen = input.ConsumeIntegralInRange<std::int32_t>(0, 1);
        s.veraenderung = s.textvar != 0 || s.Leerzeichen != 0 || s.Satzzeichen != 0;
        std::vector<std::string> lines(static_cast<std::size_t>(input.ConsumeIntegralInRange<int>(0, 12)));
        for (auto& line : lines)
            line = input.ConsumeRandomLengthString(40);
        uebungstext_vorbereiten(s, lines);
    } else {
        s.veraenderung = input.ConsumeBool();
        s.textzeilen = input.ConsumeIntegral<std::int32_t>();
        for (int k = 1; k <= uebungszeilen_max + 1; ++k) {
            s.unveraendert[static_cast<std::size_t>(k)] = input.ConsumeRandomLengthString(20);
            s.veraendert[static_cast<std::size_t>(k)] = input.ConsumeRandomLengthString(20);
        }
    }
    // Marks of an earlier exercise must not survive the set-up.
    for (auto& marks : s.marken)
        marks = "..!z#";

    recording_surface window, ribox, varbox;
    const tns_surfaces surfaces{window, ribox, varbox};
    tns_einrichten(s, surfaces);
    bool show_enabled = false;
    bool ended = false;
    check_counters(s, ended);
    if (prepared)
        check_positions(s, ended);

    while (!ended && input.remaining_bytes() > 0) {
        window.clear();
        ribox.clear();
        varbox.clear();
        const int kind = input.ConsumeIntegralInRange<int>(0, 15);
        if (kind == 0) {
            if (show_enabled) {
                text_zeigen(s, ribox);
                show_enabled = false;
            }
        } else if (kind == 1) {
            if (input.ConsumeIntegralInRange<int>(0, 7) == 0)
                ended = true;
        } else {
            std::optional<char> key;
            const auto model = expected_key(s);
            if (kind >= 3 && kind <= 9)
                key = model.value_or('x');
            else if (kind == 10)
                key = model ? (cp1252_upper(*model) != *model ? cp1252_upper(*model) : cp1252_lower(*model)) : 'X';
            else if (kind == 11)
                key = char(13);
            else if (kind == 12)
                key = ' ';
            else if (kind >= 13)
                key = input.ConsumeIntegral<char>();
            const shared_state before = s;
            const tasten_folge result = taste_bewerten(s, surfaces, key);
            if (!result.ausgewertet) {
                FUZZ_REQUIRE(s.marken == before.marken && s.richtig == before.richtig && s.spalte == before.spalte
                                 && s.zeile == before.zeile && window.operations.empty() && ribox.operations.empty(),
                             "an ignored key changed something: " + describe(s));
            } else {
                show_enabled = result.zeigen_frei;
                FUZZ_REQUIRE(result.ende == (s.richtig == s.soll), "end not reported with richtig = soll");
                ended = result.ende;
            }
        }
        if (ended)
            ende_markieren(s);
        check_counters(s, ended);
        if (prepared)
            check_positions(s, ended);
    }
    return 0;
}
