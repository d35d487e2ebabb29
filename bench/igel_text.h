#pragma once
// The text the page benchmarks print: eleven lines as the worksheet's text box at 10 mm wraps
// a typical text, umlauts and sharp s included.

#include <string>
#include <vector>

inline const std::vector<std::string> igel_text{
    "Der kleine Igel sucht im Herbst ein warmes",
    "Nest aus Bl\xE4ttern. Er l\xE4uft \374ber die Wiese",
    "und schnuppert an jedem Busch. Am Abend",
    "findet er unter der gro\337en Hecke einen",
    "sch\xF6nen Platz. Dort rollt er sich ein und",
    "schl\344ft bis zum Fr\xFChling. Im M\xE4rz wacht er",
    "auf und hat gro\337en Hunger. Er frisst",
    "K\344fer, W\xFCrmer und Schnecken. Die Kinder",
    "sehen ihn manchmal im Garten, wenn es",
    "d\xE4mmert. Sie stellen ihm eine Schale mit",
    "Wasser hin, aber keine Milch.",
};
