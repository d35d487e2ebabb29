// The protocol record and its filing from anything an exercise and a pupil can leave: any
// exercise lines and marks, any counters and options, any working time, any bytes typed or
// pasted as the name. Every line of the record stays within 70 characters and in its place;
// the name's folder never leaves the protocol folder, and the stored file and the printed
// page carry exactly the 35 lines of the record.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared_state.h"
#include "base/paths.h"
#include "fuzz/fuzz_support.h"
#include "tests/fixed_clock.h"
#include "tests/recording_printer.h"
#include "typing/protocol.h"
#include "typing/protocol_output.h"
#include "typing/protocol_storage.h"

namespace {

std::string cut(std::string_view text) { return std::string(text.substr(0, protokollzeile_laenge)); }

bool is_name_character(unsigned char c)
{
    return c == ' ' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
           || c == 0xE4 || c == 0xF6 || c == 0xFC;
}

void check_record(const shared_state& s)
{
    for (std::size_t i = 1; i < s.protokoll.size(); ++i)
        FUZZ_REQUIRE(s.protokoll[i].size() <= static_cast<std::size_t>(protokollzeile_laenge),
                     "line " + std::to_string(i) + " longer than 70");
    for (int k = 1; k <= uebungszeilen_max; ++k) {
        FUZZ_REQUIRE(s.protokoll[static_cast<std::size_t>(2 * k + 1)].str()
                         == cut(s.unveraendert[static_cast<std::size_t>(k)]),
                     "exercise line " + std::to_string(k) + " not in line " + std::to_string(2 * k + 1));
        FUZZ_REQUIRE(s.protokoll[static_cast<std::size_t>(2 * k + 2)].str()
                         == cut(s.marken[static_cast<std::size_t>(k)]),
                     "marks of line " + std::to_string(k) + " not in line " + std::to_string(2 * k + 2));
    }
    for (int i : {23, 32, 33, 34})
        FUZZ_REQUIRE(s.protokoll[static_cast<std::size_t>(i)].empty(), "line " + std::to_string(i) + " not empty");
    for (int i = 36; i <= protokollzeilen_max; ++i)
        FUZZ_REQUIRE(s.protokoll[static_cast<std::size_t>(i)].empty(), "line " + std::to_string(i) + " not empty");

    const std::string& count = s.protokoll[25].str();
    FUZZ_REQUIRE(count == cut("ges. Text erfordert:                  " + std::to_string(s.soll) + " richtige Eingaben"),
                 "line 25: " + printable(count));
    FUZZ_REQUIRE(s.protokoll[30].str()
                     == cut("zun\344chst Zeigetaste gedr\374ckt:  ( z )  " + std::to_string(s.zeigen) + " mal"),
                 "line 30: " + printable(s.protokoll[30].str()));

    // m:ss min with minutes below 60 and two-digit seconds below 60.
    const std::string& time = s.protokoll[31].str();
    const std::string label = "Arbeitszeit:" + std::string(26, ' ');
    FUZZ_REQUIRE(time.compare(0, label.size(), label) == 0 && time.size() >= label.size() + 8, "line 31: " + time);
    const std::string value = time.substr(label.size());
    const auto colon = value.find(':');
    FUZZ_REQUIRE(colon != std::string::npos && colon >= 1 && colon <= 2 && value.substr(colon + 3) == " min",
                 "line 31: " + time);
    const int minutes = std::stoi(value.substr(0, colon));
    const int seconds = std::stoi(value.substr(colon + 1, 2));
    FUZZ_REQUIRE(minutes >= 0 && minutes < 60 && seconds >= 0 && seconds < 60 && value[colon + 1] >= '0'
                     && value[colon + 1] <= '5',
                 "line 31: " + time);
}

// The pupil's folder: the name's first ten characters, with only name characters left, one
// level below TippNachProt of the data folder.
void check_folder(std::string_view datpfad, std::string_view name)
{
    const std::string folder = protokoll_ordner(datpfad, name);
    const std::string base = std::string(datpfad) + "TippNachProt\\";
    FUZZ_REQUIRE(folder.compare(0, base.size(), base) == 0 && folder.back() == '\\', "folder: " + printable(folder));
    const std::string own = folder.substr(base.size(), folder.size() - base.size() - 1);
    FUZZ_REQUIRE(own.size() <= 10, "folder name longer than 10: " + printable(own));
    for (unsigned char c : own)
        FUZZ_REQUIRE(is_name_character(c), "folder name holds a character no name may hold: " + printable(own));

    const std::filesystem::path native = native_path(folder).lexically_normal();
    const std::filesystem::path root = native_path(base).lexically_normal();
    const auto [end, rest] = std::mismatch(root.begin(), root.end(), native.begin(), native.end(),
                                           [](const auto& a, const auto& b) { return a == b || a.empty(); });
    FUZZ_REQUIRE(end == root.end() || end->empty(), "the folder leaves the protocol folder: " + native.string());

    for (unsigned char c : nur_namenszeichen(name))
        FUZZ_REQUIRE(is_name_character(c), "nur_namenszeichen kept a character: " + printable(name));
}

// The whole "fertig" step in the private working folder: only TippNachProt/<folder>/NN.txt
// may appear, holding the 35 record lines; the page prints the same 35 lines.
void check_filing(shared_state& s, bool store, bool print)
{
    namespace fs = std::filesystem;
    s.datpfad.clear();
    s.protspeichern = store;
    s.protdrucken = print;
    recording_printer printer;
    const ablage_ergebnis result = protokoll_ablegen(s, printer);
    check_record(s);
    FUZZ_REQUIRE(result.ergebnis == ablage_ergebnis::ausgang::erledigt,
                 "filing failed: " + std::to_string(result.fehler.code));

    std::vector<fs::path> created;
    for (const auto& entry : fs::recursive_directory_iterator("."))
        if (entry.is_regular_file())
            created.push_back(entry.path().lexically_normal());
    FUZZ_REQUIRE(created.size() == (store ? 1u : 0u), "files written: " + std::to_string(created.size()));
    if (store) {
        const fs::path& file = created.front();
        FUZZ_REQUIRE(file == native_path(s.protdatei).lexically_normal(), "stored elsewhere: " + file.string());
        auto part = file.begin();
        FUZZ_REQUIRE(*part == "TippNachProt" && std::distance(file.begin(), file.end()) == 3,
                     "stored outside the protocol folder: " + file.string());
        std::string expected;
        for (int i = 1; i <= 35; ++i)
            expected += s.protokoll[static_cast<std::size_t>(i)].str() + "\r\n";
        FUZZ_REQUIRE(read_bytes(file.string()) == expected, "stored file differs from lines 1 to 35");
    }
    int lines = 0;
    for (const auto& op : printer.page.operations)
        if (op.rfind("TextOut(", 0) == 0) {
            ++lines;
            const auto text_start = op.find(',', op.find(',') + 1) + 1;
            FUZZ_REQUIRE(op.size() - text_start - 1 <= static_cast<std::size_t>(protokollzeile_laenge),
                         "printed line longer than 70");
        }
    FUZZ_REQUIRE(lines == (print ? 35 : 0), "printed lines: " + std::to_string(lines));
    fs::remove_all("TippNachProt");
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
    shared_state s;
    for (int k = 1; k <= uebungszeilen_max + 1; ++k) {
        s.unveraendert[static_cast<std::size_t>(k)] = input.ConsumeRandomLengthString(100);
        s.marken[static_cast<std::size_t>(k)] = input.ConsumeRandomLengthString(100);
    }
    s.startzeit = input.ConsumeFloatingPointInRange<double>(0.0, 0.99999999);
    fixed_clock clock(input.ConsumeFloatingPointInRange<double>(0.0, 0.99999999), input.ConsumeRandomLengthString(24));
    const clock_source* previous = set_clock(&clock);
    s.soll = input.ConsumeIntegral<std::int32_t>();
    s.richtig = input.ConsumeIntegral<std::int32_t>();
    s.sofort = input.ConsumeIntegral<std::int32_t>();
    s.falsch = input.ConsumeIntegral<std::int32_t>();
    s.grossklein = input.ConsumeIntegral<std::int32_t>();
    s.zeigen = input.ConsumeIntegral<std::int32_t>();
    s.veraenderung = input.ConsumeBool();
    s.textvar = input.ConsumeIntegralInRange<std::int32_t>(-1, 3);
    s.Leerzeichen = input.ConsumeIntegralInRange<std::int32_t>(-1, 2);
    s.Satzzeichen = input.ConsumeIntegralInRange<std::int32_t>(-1, 2);
    const bool store = input.ConsumeBool();
    const bool print = input.ConsumeBool();
    const std::string name = input.ConsumeRandomLengthString(60);
    const std::string datpfad = input.ConsumeRandomLengthString(30);

    protokoll_abschluss(s);
    protokoll_auswertung(s);
    check_record(s);
    FUZZ_REQUIRE(s.protokoll[1].str() == "Name: .......", "placeholder line 1");

    check_folder(datpfad, name);
    // The name as the dialog keeps it: only name characters reach the box, at most 35 of them.
    s.schuelername = nur_namenszeichen(name);
    // The dialog confirms only a name that leaves a folder name: not one whose first ten
    // characters are blanks and dots alone.
    if (!ordnername(s.schuelername).empty())
        check_filing(s, store, print);
    set_clock(previous);
    return 0;
}
