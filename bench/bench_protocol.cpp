// How long "fertig" takes to file a protocol when the pupil's folder already holds 98 of
// its 99 files: the number search walks past 98 taken names before the file is written.
// Measured twice: the filing step alone, and the dialog's "fertig" button from the click
// to the closed dialog. Goal: under 5 ms to stored.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/shared_state.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"
#include "typing/protocol.h"
#include "typing/protocol_output.h"
#include "typing/tnp_dialog.h"

namespace {

void prepare(shared_state& state)
{
    state.datpfad = "daten\\";
    ein_hut_finished(state);
    protokoll_abschluss(state);
    protokoll_auswertung(state);
}

void report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s runs %zu  min %.3f ms  median %.3f ms  p95 %.3f ms  max %.3f ms\n", what, ms.size(), ms.front(),
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
}

// Runs `step` `runs` times against a folder with 01.txt to 98.txt; 99.txt is removed after
// each run so that every run finds the same folder.
std::vector<double> measure(int runs, const std::function<void()>& before, const std::function<void()>& step)
{
    QDir().mkpath("daten/TippNachProt/Anna");
    for (int n = 1; n <= 98; ++n) {
        QFile file(QString("daten/TippNachProt/Anna/%1.txt").arg(n, 2, 10, QChar('0')));
        file.open(QIODevice::WriteOnly);
        file.write("x\r\n");
    }
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        before();
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto stop = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        if (!QFile::exists("daten/TippNachProt/Anna/99.txt")) {
            std::fprintf(stderr, "run %d stored nothing\n", i);
            std::exit(1);
        }
        QFile::remove("daten/TippNachProt/Anna/99.txt");
    }
    return ms;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    recording_printer printer;
    set_printer(&printer);
    constexpr int runs = 300;

    shared_state state;
    prepare(state);
    state.schuelername = "Anna";
    state.protspeichern = true;
    report("filing step (98 files, store only)", measure(
                                                     runs, [] {}, [&] { (void)protokoll_ablegen(state, printer); }));
    state.protdrucken = true;
    report("filing step (98 files, store and print)",
           measure(
               runs, [&] { printer.page.clear(); }, [&] { (void)protokoll_ablegen(state, printer); }));

    shared_state dialog_state;
    prepare(dialog_state);
    TTNP tnp(dialog_state);
    build_controls_ahead(tnp);
    auto* button8 = control<QPushButton>(tnp, "Button8");
    report("dialog \"fertig\" click to closed (store only)",
           measure(
               runs,
               [&] {
                   tnp.show();
                   control<QPushButton>(tnp, "Button5")->click();
                   control<QLineEdit>(tnp, "n_ohne")->setText("Anna");
                   QApplication::processEvents();
               },
               [&] { button8->click(); }));
    set_printer(nullptr);
    return 0;
}
