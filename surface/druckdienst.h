#pragma once
// The print service (CUPS), asked and given jobs with a bounded wait. A scheduler that is
// stopped, or a print server on the network that does not answer, would otherwise hold the
// program until it wakes: every conversation runs on a connection of its own on a worker
// thread, and the program waits for it at most `druck_frist`, keeping its windows painted
// meanwhile (keys and clicks wait until printing is over).
//
// Glossary: Druckdienst print service · Druckziel destination (a queue) · Auftrag job ·
// Frist time limit · Rand margin.

#include <chrono>
#include <string>

#include "base/io_result.h"

inline constexpr std::chrono::milliseconds druck_frist{10000};

struct druckziel {
    io_result ergebnis;  // no_default_printer, printer_not_accepting, printer_not_answering
    std::string name;
    std::string uri;
    // The printable margins of an A4 sheet on this printer, in points (0 where it prints to
    // the edge or does not say).
    double rand_links = 0, rand_oben = 0, rand_rechts = 0, rand_unten = 0;
};

// The current default destination (the user's own choice first, as every CUPS program
// reads it), whether it accepts jobs, and its A4 margins. Without a print service or a
// default destination: no_default_printer.
[[nodiscard]] druckziel druckziel_erfragen(std::chrono::milliseconds frist = druck_frist);

// One job with the PDF file `pdf` on A4 (media=A4, whatever the queue's default paper), done
// once the service has given it a number: from then on the job is the service's.
[[nodiscard]] io_result auftrag_senden(const druckziel& ziel, const std::string& pdf,
                                       std::chrono::milliseconds frist = druck_frist);
