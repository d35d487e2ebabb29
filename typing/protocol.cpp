#include "typing/protocol.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/shared_state.h"
#include "base/clock.h"

namespace {

// Milliseconds of a span of days, rounded to the nearest whole millisecond, halves to even.
std::int64_t millisekunden_von(double tage)
{
    const double exakt = tage * 86'400'000.0;
    const double unten = std::floor(exakt);
    const double rest = exakt - unten;
    double gerundet = unten;
    // Exact halves round to the even neighbour: 1234.5 gives 1234, and 1235.5 gives 1236.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(unten, 2.0) != 0.0))
        gerundet = unten + 1.0;
    return static_cast<std::int64_t>(gerundet);
}

std::string zaehlzeile(std::string_view label, std::int32_t wert, std::string_view nachsatz = {})
{
    std::string zeile(label);
    zeile += std::to_string(wert);
    zeile += nachsatz;
    return zeile;
}

}  // namespace

void protokoll_abschluss(shared_state& state)
{
    for (int i = 1; i <= 44; ++i)
        state.protokoll[i].clear();

    state.protokoll[1] = "Name: .......";
    state.protokoll[2] = std::string(34, ' ') + std::string(protokoll_titel) + Clock().short_date();
    for (int k = 1; k <= uebungszeilen_max; ++k) {
        state.protokoll[2 * k + 1] = state.unveraendert[k];
        state.protokoll[2 * k + 2] = state.marken[k];
    }

    state.endzeit = Clock().time_of_day();
    state.arbeitszeit = state.startzeit - state.endzeit;
    // Both readings are times of day without a date. An exercise that runs over midnight
    // ends at a smaller time than it started; counting the day it crossed keeps a two-minute
    // exercise from showing as 58 minutes.
    double dauer = state.endzeit - state.startzeit;
    if (dauer < 0)
        dauer += 1.0;
    const std::int64_t ms = millisekunden_von(dauer);
    // For example, 125 500 ms splits into 0 h, 2 min, 5 s and 500 ms.
    state.stunden = static_cast<std::uint16_t>(ms / 3'600'000);
    state.minuten = static_cast<std::uint16_t>((ms / 60'000) % 60);
    state.sekunden = static_cast<std::uint16_t>((ms % 60'000) / 1000);
    state.millisekunden = static_cast<std::uint16_t>(ms % 1000);

    char zeit[16];
    // Seconds always take two digits: 2 min 5 s reads "2:05 min".
    std::snprintf(zeit, sizeof zeit, "%d:%02d min", int(state.minuten), int(state.sekunden));
    state.protokoll[zeitzeile_nummer] = std::string(zeit_beschriftung) + zeit;
}

void protokoll_auswertung(shared_state& state)
{
    std::string& optionen = state.optionszeile;
    // Each chosen change is appended in turn: textvar 1 with Satzzeichen 1 gives "Vorlage: nur
    // Kleinbuchstaben  ohne Satzzeichen".
    optionen = vorlage_anfang;
    if (!state.veraenderung)
        optionen += vorlage_unveraendert;
    if (state.textvar == 1)
        optionen += vorlage_klein;
    if (state.textvar == 2)
        optionen += vorlage_gross;
    if (state.Leerzeichen == 1)
        optionen += vorlage_ohne_leerzeichen;
    if (state.Satzzeichen == 1)
        optionen += vorlage_ohne_satzzeichen;
    state.protokoll[optionszeile_nummer] = optionen;

    const std::int32_t werte[6] = {state.soll,   state.richtig,    state.sofort,
                                   state.falsch, state.grossklein, state.zeigen};
    for (int i = 0; i < 6; ++i)
        state.protokoll[erste_zaehlzeile + i] =
            zaehlzeile(zaehlzeilen[i].beschriftung, werte[i], zaehlzeilen[i].nachsatz);
}

void protokoll_kopf(shared_state& state, std::string_view name)
{
    std::string s(kopf_anfang);
    s += name;
    // The name part is padded to 16 characters. "Name: Eva" gets seven blanks, so with the 20
    // blanks after it the title starts in column 37; a longer name pushes the title right.
    if (s.size() < 16)
        s.resize(16, ' ');
    s += std::string(20, ' ');
    s += protokoll_titel;
    s += Clock().short_date();
    state.protokoll[1] = s;
    state.protokoll[2].clear();
}

void protokoll_pfad(shared_state& state, std::string_view pfad) { state.protokoll[protokoll_zeilen] = pfad; }
