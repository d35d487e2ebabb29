// Filing a protocol: the name characters, the folder of a name, the first free number, the
// file's bytes, a number taken by another computer meanwhile, and the failures that skip
// storing or end the step. Also the whole "fertig" step with the recording printer.

#include <QDir>
#include <QFile>
#include <QtTest>
#include <csignal>
#include <memory>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/clock.h"
#include "app/shared_state.h"
#include "file_faults.h"
#include "surface/qt_text.h"
#include "tests/recording_printer.h"
#include "test_support.h"
#include "typing/protocol.h"
#include "typing/protocol_output.h"
#include "typing/protocol_storage.h"

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(ZORBEL_TEST_DATA "/protocol/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The exercise behind the fixture anna_01.txt, ended and evaluated.
void uebung_beendet(shared_state& state)
{
    anna_01_beendet(state);
    protokoll_auswertung(state);
}

void anlegen(const working_folder& folder, const QString& ordner, const QList<int>& nummern)
{
    for (int n : nummern)
        folder.write(ordner + QString("/%1.txt").arg(n, 2, 10, QChar('0')), "von vorher\r\n");
}

QStringList eintraege(const QString& ordner) { return QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System); }

}  // namespace

class tst_protocol_storage : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        clock = std::make_unique<fixed_clock>(uhrzeit(10, 3, 7), "16.12.2026");
        clock_in_use.emplace(*clock);
        state = std::make_unique<shared_state>();
        folder = std::make_unique<working_folder>();
    }
    void cleanup()
    {
        set_before_create_hook({});
        folder.reset();
        clock_in_use.reset();
    }

    void name_characters()
    {
        QByteArray erlaubt;
        for (int b = 0; b < 256; ++b)
            if (namenszeichen(static_cast<char>(b)))
                erlaubt += static_cast<char>(b);
        QCOMPARE(erlaubt, QByteArray("\r -0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xE4\xF6\xFC"));
    }

    void only_name_characters_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("Anna-Lena 2") << QByteArray("Anna-Lena 2");
        QTest::newRow("climbing out") << QByteArray("../x") << QByteArray("x");
        QTest::newRow("backslashes") << QByteArray("..\\..\\Windows") << QByteArray("Windows");
        QTest::newRow("sharp s and capital umlaut") << QByteArray("\xC4rger Stra\xDF" "e") << QByteArray("rger Strae");
        QTest::newRow("small umlauts stay") << QByteArray("J\xFCrgen M\xF6\xE4") << QByteArray("J\xFCrgen M\xF6\xE4");
        QTest::newRow("Enter and control characters") << QByteArray("Ann\ra\b\t\n\x01") << QByteArray("Anna");
        QTest::newRow("drive and colon") << QByteArray("C:Tim") << QByteArray("CTim");
        QTest::newRow("nothing left") << QByteArray("./\\.") << QByteArray();
    }
    void only_name_characters()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, name);
        QCOMPARE(QByteArray::fromStdString(nur_namenszeichen(text.toStdString())), name);
    }

    void folder_of_a_name_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("ordner");
        QTest::newRow("short") << QByteArray("Anna") << QByteArray("C:\\Daten\\TippNachProt\\Anna\\");
        QTest::newRow("first ten characters") << QByteArray("Maximiliane Muster") << QByteArray("C:\\Daten\\TippNachProt\\Maximilian\\");
        QTest::newRow("blanks stay") << QByteArray("Tim  B    x") << QByteArray("C:\\Daten\\TippNachProt\\Tim  B    \\");
        QTest::newRow("cannot climb out") << QByteArray("..\\..\\x") << QByteArray("C:\\Daten\\TippNachProt\\x\\");
    }
    void folder_of_a_name()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, ordner);
        QCOMPARE(QByteArray::fromStdString(protokoll_ordner("C:\\Daten\\", name.toStdString())), ordner);
        QCOMPARE(QByteArray::fromStdString(protokoll_datei(ordner.toStdString(), 7)), ordner + "07.txt");
    }

    void first_free_number_data()
    {
        QTest::addColumn<QList<int>>("vorhanden");
        QTest::addColumn<int>("frei");
        QTest::newRow("empty") << QList<int>{} << 1;
        QTest::newRow("01 02") << QList<int>{1, 2} << 3;
        QTest::newRow("01 03") << QList<int>{1, 3} << 2;
        QTest::newRow("02 only") << QList<int>{2} << 1;
        QList<int> bis98;
        for (int n = 1; n <= 98; ++n)
            bis98 << n;
        QTest::newRow("01 to 98") << bis98 << 99;
        QTest::newRow("01 to 99") << (bis98 << 99) << ordner_voll;
    }
    void first_free_number()
    {
        QFETCH(QList<int>, vorhanden);
        QFETCH(int, frei);
        QDir().mkpath("p");
        anlegen(*folder, "p", vorhanden);
        QCOMPARE(dateinummer_suchen("p\\"), frei);
    }
    void no_folder_finds_01() { QCOMPARE(dateinummer_suchen("fehlt\\"), 1); }

    void any_entry_takes_a_number_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("folder named 04.txt") << "folder";
        QTest::newRow("file without any permission") << "no permission";
        QTest::newRow("link to nothing") << "dangling link";
        QTest::newRow("empty file") << "empty";
    }
    void any_entry_takes_a_number()
    {
        QFETCH(QString, art);
        anlegen(*folder, "p", {1, 2, 3});
        if (art == "folder")
            QVERIFY(QDir().mkpath("p/04.txt"));
        else if (art == "no permission") {
            folder->write("p/04.txt", "x");
            QVERIFY(::chmod("p/04.txt", 0) == 0);
        } else if (art == "dangling link")
            QVERIFY(::symlink("nirgends", "p/04.txt") == 0);
        else
            folder->write("p/04.txt", "");
        QCOMPARE(dateinummer_suchen("p\\"), 5);
        QCOMPARE(dateinummer_suchen("p\\", 4), 5);
        QCOMPARE(dateinummer_suchen("p\\", 6), 6);
    }

    // A name typed in another letter case than its folder, and numbers taken in another case,
    // behave as on the Windows PC the folder is shared with: one folder, one numbering.
    void names_in_other_letter_case_data()
    {
        QTest::addColumn<QStringList>("vorhanden");  // under daten/, UTF-8
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("gespeichert");    // under daten/, UTF-8
        QTest::newRow("anna after Anna") << QStringList{"TippNachProt/Anna/01.txt"} << QByteArray("anna")
                                         << "TippNachProt/Anna/02.txt";
        QTest::newRow("protocol folder in other case")
            << QStringList{"TIPPNACHPROT/anna/01.TXT"} << QByteArray("Anna") << "TIPPNACHPROT/anna/02.txt";
        QTest::newRow("umlaut in other case") << QStringList{"TippNachProt/J\u00DCRGEN/01.txt"}
                                              << QByteArray("j\xFCrgen") << "TippNachProt/J\u00DCRGEN/02.txt";
        QTest::newRow("05.TXT is taken")
            << QStringList{"TippNachProt/Anna/01.txt", "TippNachProt/Anna/02.txt", "TippNachProt/Anna/03.txt",
                           "TippNachProt/Anna/04.txt", "TippNachProt/Anna/05.TXT"}
            << QByteArray("Anna") << "TippNachProt/Anna/06.txt";
        QTest::newRow("new name in its own spelling") << QStringList{"TippNachProt/Anne/01.txt"} << QByteArray("Anna")
                                                      << "TippNachProt/Anna/01.txt";
    }
    void names_in_other_letter_case()
    {
        QFETCH(QStringList, vorhanden);
        QFETCH(QByteArray, name);
        QFETCH(QString, gespeichert);
        for (const QString& datei : vorhanden) {
            QDir().mkpath("daten/" + QFileInfo(datei).path());
            folder->write("daten/" + datei, "von vorher\r\n");
        }
        uebung_beendet(*state);
        state->schuelername = name.toStdString();
        state->protspeichern = true;
        recording_printer drucker;
        QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QVERIFY(folder->read("daten/" + gespeichert).startsWith("Name: "));
        QCOMPARE(eintraege("daten").size(), 1);
        for (const QString& datei : vorhanden)
            QCOMPARE(folder->read("daten/" + datei), QByteArray("von vorher\r\n"));
    }

    void leftover_temporary_file_never_counts_and_goes()
    {
        QDir().mkpath("daten/TippNachProt/Anna");
        folder->write("daten/TippNachProt/Anna/neu.zorbel~Ab12cd", "Name: Anna\r\n\r\nhalb");
        QCOMPARE(dateinummer_suchen("daten\\TippNachProt\\Anna\\"), 1);
        uebung_beendet(*state);
        state->schuelername = "Anna";
        state->protspeichern = true;
        recording_printer drucker;
        QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QCOMPARE(eintraege("daten/TippNachProt/Anna"), QStringList{"01.txt"});
    }

    // The program killed at random moments while storing (a power cut, the PC switched off):
    // every numbered file present is a whole protocol of 35 lines.
    void killed_while_storing_leaves_only_whole_protocols()
    {
        uebung_beendet(*state);
        state->protordner = "p\\";
        QDir().mkpath("p");
        std::mt19937 zufall(35);
        for (int runde = 0; runde < 30; ++runde) {
            const pid_t kind = ::fork();
            QVERIFY(kind >= 0);
            if (kind == 0) {
                for (;;) {
                    const int n = dateinummer_suchen(state->protordner);
                    if (n == ordner_voll)
                        ::_exit(0);
                    (void)protokoll_speichern(*state, n);
                }
            }
            ::usleep(std::uniform_int_distribution<useconds_t>(100, 15000)(zufall));
            ::kill(kind, SIGKILL);
            ::waitpid(kind, nullptr, 0);
            const QStringList dateien = QDir("p").entryList({"??.txt"}, QDir::Files);
            for (const QString& datei : dateien) {
                const QByteArray inhalt = folder->read("p/" + datei);
                QVERIFY2(inhalt.count("\r\n") == ausgegebene_zeilen && inhalt.endsWith("p\\" + datei.toLatin1() + "\r\n"),
                         qPrintable(datei + ": " + QString::number(inhalt.size()) + " bytes"));
            }
            if (dateien.size() > 90)
                for (const QString& datei : dateien)
                    QFile::remove("p/" + datei);
        }
        const int n = dateinummer_suchen(state->protordner);
        QCOMPARE(int(protokoll_speichern(*state, n).ergebnis), int(ablage::ausgang::gespeichert));
        for (const QString& eintrag : eintraege("p"))
            QVERIFY2(QRegularExpression("^\\d\\d\\.txt$").match(eintrag).hasMatch(), qPrintable(eintrag));
    }

    void stores_35_lines_byte_for_byte()
    {
        uebung_beendet(*state);
        state->schuelername = "Anna";
        state->protspeichern = true;
        recording_printer drucker;
        const ablage_ergebnis r = protokoll_ablegen(*state, drucker);
        QCOMPARE(int(r.ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QCOMPARE(folder->read("daten/TippNachProt/Anna/01.txt"), fixture("anna_01.txt"));
        QCOMPARE(QByteArray::fromStdString(state->protordner), QByteArray("daten\\TippNachProt\\Anna\\"));
        QCOMPARE(QByteArray::fromStdString(state->protdatei), QByteArray("daten\\TippNachProt\\Anna\\01.txt"));
        QCOMPARE(drucker.documents, 0);
    }

    void stored_file_keeps_trailing_blanks_and_empty_lines()
    {
        state->protordner = "p\\";
        QDir().mkpath("p");
        for (int i = 1; i <= protocol_line_limit; ++i)
            state->protokoll[i] = i % 3 == 0 ? std::string() : "Zeile " + std::to_string(i) + "  ";
        const ablage a = protokoll_speichern(*state, 1);
        QCOMPARE(int(a.ergebnis), int(ablage::ausgang::gespeichert));
        QByteArray erwartet;
        for (int i = 1; i <= 34; ++i)
            erwartet += (i % 3 == 0 ? QByteArray() : "Zeile " + QByteArray::number(i) + "  ") + "\r\n";
        erwartet += "p\\01.txt\r\n";
        QCOMPARE(folder->read("p/01.txt"), erwartet);
    }

    void number_taken_meanwhile_moves_on_data()
    {
        QTest::addColumn<QList<int>>("vorhanden");
        QTest::addColumn<QList<int>>("dazwischen");  // numbers another computer takes first
        QTest::addColumn<int>("gespeichert");
        QTest::newRow("01 taken meanwhile") << QList<int>{} << QList<int>{1} << 2;
        QTest::newRow("02 taken, 03 already there") << QList<int>{1, 3} << QList<int>{2} << 4;
        QTest::newRow("taken twice in a row") << QList<int>{} << QList<int>{1, 2} << 3;
    }
    void number_taken_meanwhile_moves_on()
    {
        QFETCH(QList<int>, vorhanden);
        QFETCH(QList<int>, dazwischen);
        QFETCH(int, gespeichert);
        uebung_beendet(*state);
        anlegen(*folder, "daten/TippNachProt/Anna", vorhanden);
        QList<int> offen = dazwischen;
        set_before_create_hook([&](std::string_view pfad) {
            if (!offen.isEmpty())
                QFile(QString::fromStdString(std::string(pfad)).replace('\\', '/').replace(
                          QRegularExpression("\\d\\d\\.txt$"),
                          QString("%1.txt").arg(offen.takeFirst(), 2, 10, QChar('0'))))
                    .open(QIODevice::WriteOnly);
        });
        state->schuelername = "Anna";
        state->protspeichern = true;
        state->protdrucken = true;
        recording_printer drucker;
        QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::erledigt));

        const QString name = QString("%1.txt").arg(gespeichert, 2, 10, QChar('0'));
        const QByteArray pfad = "daten\\TippNachProt\\Anna\\" + name.toLatin1();
        QCOMPARE(QByteArray::fromStdString(state->protdatei), pfad);
        const QByteArray datei = folder->read("daten/TippNachProt/Anna/" + name);
        QVERIFY(datei.startsWith("Name: Anna"));
        QVERIFY(datei.endsWith("\r\n" + pfad + "\r\n"));
        // The other pupils' files stay as they were: the one taken meanwhile is still empty.
        for (int n : dazwischen)
            QCOMPARE(folder->read(QString("daten/TippNachProt/Anna/%1.txt").arg(n, 2, 10, QChar('0'))), QByteArray());
        for (int n : vorhanden)
            QCOMPARE(folder->read(QString("daten/TippNachProt/Anna/%1.txt").arg(n, 2, 10, QChar('0'))), QByteArray("von vorher\r\n"));
        // The printed page names the file actually written.
        QCOMPARE(QString::fromStdString(drucker.page.operations.at(drucker.page.operations.size() - 2)),
                 "TextOut(200,-2095," + QString::fromLatin1(pfad) + ")");
    }

    void every_number_taken_meanwhile_is_a_full_folder()
    {
        uebung_beendet(*state);
        anlegen(*folder, "daten/TippNachProt/Anna", {});
        set_before_create_hook([&](std::string_view) {
            QList<int> alle;
            for (int n = 1; n <= 99; ++n)
                alle << n;
            anlegen(*folder, "daten/TippNachProt/Anna", alle);
        });
        state->schuelername = "Anna";
        state->protspeichern = true;
        state->protdrucken = true;
        recording_printer drucker;
        QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::ordner_voll));
        QCOMPARE(drucker.documents, 0);
        QCOMPARE(folder->read("daten/TippNachProt/Anna/01.txt"), QByteArray("von vorher\r\n"));
    }

    void full_folder_stores_and_prints_nothing_data()
    {
        QTest::addColumn<bool>("speichern");
        QTest::addColumn<bool>("drucken");
        QTest::newRow("store and print") << true << true;
        QTest::newRow("print only") << false << true;
        QTest::newRow("store only") << true << false;
    }
    void full_folder_stores_and_prints_nothing()
    {
        QFETCH(bool, speichern);
        QFETCH(bool, drucken);
        uebung_beendet(*state);
        QList<int> alle;
        for (int n = 1; n <= 99; ++n)
            alle << n;
        anlegen(*folder, "daten/TippNachProt/Anna", alle);
        state->schuelername = "Anna";
        state->protspeichern = speichern;
        state->protdrucken = drucken;
        recording_printer drucker;
        QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::ordner_voll));
        QCOMPARE(drucker.documents, 0);
        QCOMPARE(eintraege("daten/TippNachProt/Anna").size(), 99);
        QVERIFY(state->protokoll[1].str().starts_with("Name: Anna "));
    }

    void print_only_names_a_file_it_does_not_write()
    {
        uebung_beendet(*state);
        anlegen(*folder, "daten/TippNachProt/Anna", {1});
        state->schuelername = "Anna";
        state->protdrucken = true;
        recording_printer drucker;
        QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QCOMPARE(eintraege("daten/TippNachProt/Anna"), QStringList{"01.txt"});
        QCOMPARE(state->protokoll[35].str(), std::string("daten\\TippNachProt\\Anna\\02.txt"));
        QCOMPARE(drucker.documents, 1);
    }

    void print_only_creates_the_folder()
    {
        uebung_beendet(*state);
        state->schuelername = "Neu Hier";
        state->protdrucken = true;
        recording_printer drucker;
        QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QVERIFY(QFileInfo("daten/TippNachProt/Neu Hier").isDir());
        QVERIFY(eintraege("daten/TippNachProt/Neu Hier").isEmpty());
    }

    void names_alike_in_ten_characters_share_a_folder()
    {
        uebung_beendet(*state);
        state->protspeichern = true;
        recording_printer drucker;
        for (const char* name : {"Maximilian A", "Maximilian B"}) {
            state->schuelername = name;
            QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        }
        QCOMPARE(eintraege("daten/TippNachProt/Maximilian"), (QStringList{"01.txt", "02.txt"}));
        QVERIFY(folder->read("daten/TippNachProt/Maximilian/02.txt").startsWith("Name: Maximilian B" + QByteArray(20, ' ')));
    }

    void folder_that_cannot_be_made_skips_storing_but_prints()
    {
        uebung_beendet(*state);
        folder->write("daten/TippNachProt", "a file where the folder should be");
        state->schuelername = "Anna";
        state->protspeichern = true;
        state->protdrucken = true;
        recording_printer drucker;
        error_box_recorder boxes;
        QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QCOMPARE(state->protdatei, std::string("daten\\TippNachProt\\Anna\\01.txt"));
        QCOMPARE(drucker.documents, 1);
        QVERIFY(boxes.texts.isEmpty());
    }

    void unwritable_folder_skips_storing()
    {
        uebung_beendet(*state);
        QDir().mkpath("daten/TippNachProt/Anna");
        immutable_entry gesperrt(folder->path() + "/daten/TippNachProt/Anna");
        ::chmod("daten/TippNachProt/Anna", 0555);
        if (!gesperrt.held() && ::geteuid() == 0)
            QSKIP("root writes into any folder unless it is immutable, which this file system refuses");
        state->schuelername = "Anna";
        state->protspeichern = true;
        recording_printer drucker;
        QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QVERIFY(eintraege("daten/TippNachProt/Anna").isEmpty());
        QCOMPARE(drucker.documents, 0);
        ::chmod("daten/TippNachProt/Anna", 0755);
    }

    void failed_write_ends_the_step_before_printing()
    {
        uebung_beendet(*state);
        state->schuelername = "Anna";
        state->protspeichern = true;
        state->protdrucken = true;
        recording_printer drucker;
        ablage_ergebnis r;
        {
            file_size_limit limit(100);
            r = protokoll_ablegen(*state, drucker);
        }
        QCOMPARE(int(r.ergebnis), int(ablage_ergebnis::ausgang::fehler));
        QCOMPARE(r.fehler.code, io_code::disk_full);
        QCOMPARE(drucker.documents, 0);
        QVERIFY(folder->read("daten/TippNachProt/Anna/01.txt").size() <= 100);
    }

    void printer_failure_keeps_the_stored_file()
    {
        uebung_beendet(*state);
        state->schuelername = "Anna";
        state->protspeichern = true;
        state->protdrucken = true;
        recording_printer drucker;
        drucker.fail_begin = true;
        const ablage_ergebnis r = protokoll_ablegen(*state, drucker);
        QCOMPARE(int(r.ergebnis), int(ablage_ergebnis::ausgang::fehler));
        QCOMPARE(r.fehler.code, io_code::no_default_printer);
        QCOMPARE(folder->read("daten/TippNachProt/Anna/01.txt"), fixture("anna_01.txt"));
    }

    void printed_page()
    {
        uebung_beendet(*state);
        state->schuelername = "Anna";
        state->protdrucken = true;
        recording_printer drucker;
        QCOMPARE(int(protokoll_ablegen(*state, drucker).ergebnis), int(ablage_ergebnis::ausgang::erledigt));

        QStringList erwartet{"BeginDoc()", "SetMapMode(MM_LOMETRIC)", "font_name(courier new)", "font_colour(0,0,0)",
                             "font_height(50)", "font_bold(0)"};
        const QList<QByteArray> zeilen = fixture("anna_01.txt").split('\n');
        for (int i = 1; i <= 35; ++i)
            erwartet << QString("TextOut(200,%1,%2)").arg(-100 - 57 * i).arg(QString::fromLatin1(zeilen[i - 1].chopped(1)));
        erwartet << "EndDoc()";
        QCOMPARE(to_list(drucker.page.operations), erwartet);
        QCOMPARE(erwartet.at(6).left(18), QString("TextOut(200,-157,N"));
        QCOMPARE(erwartet.at(40).left(19), QString("TextOut(200,-2095,d"));
    }

    void screen_lines()
    {
        uebung_beendet(*state);
        recording_surface fenster;
        protokoll_zeigen(*state, fenster);
        QStringList erwartet{"SetMapMode(MM_TEXT)",   "pen_width(1)",           "pen_colour(255,255,255)",
                             "brush_colour(255,255,255)", "Rectangle(10,10,750,950)", "SetTextAlign(0)",
                             "font_name(courier new)", "font_height(24)",        "font_colour(0,0,0)",
                             "font_bold(1)"};
        for (int i = 1; i <= 33; ++i)
            erwartet << QString("TextOut(120,%1,%2)").arg(22 * i + 20).arg(from_cp1252(state->protokoll[i].str()));
        QCOMPARE(to_list(fenster.operations), erwartet);
        QCOMPARE(erwartet.at(10), QString("TextOut(120,42,Name: .......)"));
        QCOMPARE(erwartet.last(), QString("TextOut(120,746,)"));
    }

private:
    std::unique_ptr<fixed_clock> clock;
    std::optional<scoped_clock> clock_in_use;
    std::unique_ptr<shared_state> state;
    std::unique_ptr<working_folder> folder;
};

QTEST_GUILESS_MAIN(tst_protocol_storage)
#include "tst_protocol_storage.moc"
