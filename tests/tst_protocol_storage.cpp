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

#include "tests/fixed_clock.h"
#include "app/shared_state.h"
#include "tests/file_faults.h"
#include "surface/qt_text.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"
#include "typing/protocol.h"
#include "typing/protocol_output.h"
#include "typing/protocol_storage.h"

namespace {


// The exercise behind the fixture anna_01.txt, ended and evaluated.
void exercise_ended(shared_state& state)
{
    // Evaluation works on the finished exercise, so the two calls stay in this order.
    // stores_35_lines_byte_for_byte then compares the stored result byte for byte with
    // protocol/anna_01.txt.
    anna_01_finished(state);
    protokoll_auswertung(state);
}

// Each number becomes a two-digit, zero-padded file name, so 7 gives "07.txt". The content "von
// vorher\r\n" is what later checks expect to find unchanged, which proves that storing never
// overwrote a file that was already there.
void create_files(const working_folder& folder, const QString& folder_path, const QList<int>& numbers)
{
    for (int n : numbers)
        folder.write(folder_path + QString("/%1.txt").arg(n, 2, 10, QChar('0')), "von vorher\r\n");
}

// Lists every kind of entry, hidden and system ones included, and leaves out only "." and "..". A
// leftover temporary file or a stray second folder therefore shows up in the counts the tests
// compare.
QStringList entries(const QString& folder_path) { return QDir(folder_path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System); }

}  // namespace

class tst_protocol_storage : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function. Each test gets a new fixed clock installed through
    // clock_in_use, a new shared_state and a new working_folder, so files and state never carry
    // over from one test to the next.
    void init()
    {
        clock = std::make_unique<fixed_clock>(time_of_day(10, 3, 7), "16.12.2026");
        // Emplaced only after clock has been created, because scoped_clock is handed a reference
        // to *clock.
        clock_in_use.emplace(*clock);
        state = std::make_unique<shared_state>();
        folder = std::make_unique<working_folder>();
    }
    // The working folder goes first, then the clock is uninstalled. state and clock themselves
    // stay until the next init replaces them.
    void cleanup()
    {
        folder.reset();
        clock_in_use.reset();
    }

    // Tries every one of the 256 byte values and collects those namenszeichen accepts.
    void name_characters()
    {
        QByteArray allowed;
        // Casting to char also covers the high bytes, which are negative when char is signed.
        for (int b = 0; b < 256; ++b)
            if (namenszeichen(static_cast<char>(b)))
                allowed += static_cast<char>(b);
        // The bytes are appended in ascending order, so the expected string is sorted too: \r
        // (13), blank (32), hyphen (45), the digits, the capitals, the small letters, then the
        // three small umlauts.
        QCOMPARE(allowed, QByteArray("\r -0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xE4\xF6\xFC"));
    }

    // Each row pairs a typed name with what nur_namenszeichen keeps of it. Dots, slashes,
    // backslashes and colons are dropped, so no path can be built from a name.
    void only_name_characters_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("Anna-Lena 2") << QByteArray("Anna-Lena 2");
        QTest::newRow("climbing out") << QByteArray("../x") << QByteArray("x");
        QTest::newRow("backslashes") << QByteArray("..\\..\\Windows") << QByteArray("Windows");
        // The sharp s and the capital umlaut are outside the allowed set. "\xC4rger Stra\xDF" "e"
        // therefore shrinks to "rger Strae".
        QTest::newRow("sharp s and capital umlaut") << QByteArray("\xC4rger Stra\xDF" "e") << QByteArray("rger Strae");
        QTest::newRow("small umlauts stay") << QByteArray("J\xFCrgen M\xF6\xE4") << QByteArray("J\xFCrgen M\xF6\xE4");
        // namenszeichen accepts \r, yet nur_namenszeichen drops it here as well, together with the
        // other control characters.
        QTest::newRow("Enter and control characters") << QByteArray("Ann\ra\b\t\n\x01") << QByteArray("Anna");
        QTest::newRow("drive and colon") << QByteArray("C:Tim") << QByteArray("CTim");
        QTest::newRow("nothing left") << QByteArray("./\\.") << QByteArray();
    }
    // The bytes travel through std::string both ways, so the high-byte characters must survive the
    // conversion unchanged.
    void only_name_characters()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, name);
        QCOMPARE(QByteArray::fromStdString(nur_namenszeichen(text.toStdString())), name);
    }

    // The folder name is the first ten characters of the filtered name, with the blanks at its end
    // removed afterwards. Blanks in front of and inside the name stay.
    void folder_of_a_name_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("folder_path");
        QTest::newRow("short") << QByteArray("Anna") << QByteArray("C:\\Daten\\TippNachProt\\Anna\\");
        // "Maximiliane Muster" cut after ten characters gives "Maximilian".
        QTest::newRow("first ten characters") << QByteArray("Maximiliane Muster") << QByteArray("C:\\Daten\\TippNachProt\\Maximilian\\");
        QTest::newRow("blanks inside and in front stay") << QByteArray(" Tim  B x") << QByteArray("C:\\Daten\\TippNachProt\\ Tim  B x\\");
        // As Windows names it; FAT refuses a name ending in a blank.
        QTest::newRow("blanks at the end go") << QByteArray("Tim  B    x") << QByteArray("C:\\Daten\\TippNachProt\\Tim  B\\");
        // The first ten characters are "Jan Peter ", and the blank at the cut goes, leaving "Jan
        // Peter".
        QTest::newRow("blank at the cut") << QByteArray("Jan Peter Meier") << QByteArray("C:\\Daten\\TippNachProt\\Jan Peter\\");
        // The dots and backslashes are removed, leaving the single name character x.
        QTest::newRow("cannot climb out") << QByteArray("..\\..\\x") << QByteArray("C:\\Daten\\TippNachProt\\x\\");
    }
    // The second comparison checks protokoll_datei: it appends the number padded to two digits, 7
    // giving "07.txt", directly to the folder path, which already ends in a backslash.
    void folder_of_a_name()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, folder_path);
        QCOMPARE(QByteArray::fromStdString(protokoll_ordner("C:\\Daten\\", name.toStdString())), folder_path);
        QCOMPARE(QByteArray::fromStdString(protokoll_datei(folder_path.toStdString(), 7)), folder_path + "07.txt");
    }

    // In both rows nothing remains of the first ten characters once trailing blanks go. The second
    // row's ten blanks come before "Anna", so the letters fall beyond the cut.
    void name_without_a_folder_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("blanks only") << QByteArray("   ");
        QTest::newRow("ten blanks, then letters") << QByteArray("          Anna");
    }
    // Nothing is left of the name's first ten characters once the blanks at the end are gone:
    // it cannot be filed, as an empty name cannot, and nothing is created or printed.
    void name_without_a_folder()
    {
        QFETCH(QByteArray, name);
        // store_and_print ends the exercise itself. It must fail with invalid_name before anything
        // is created, which the missing daten/TippNachProt confirms.
        QVERIFY(ordnername(name.toStdString()).empty());
        recording_printer printer;
        const ablage_ergebnis r = store_and_print(name.toStdString(), printer);
        QCOMPARE(int(r.ergebnis), int(ablage_ergebnis::ausgang::fehler));
        QCOMPARE(r.fehler.code, io_code::invalid_name);
        QCOMPARE(printer.documents, 0);
        QVERIFY(!QFileInfo::exists("daten/TippNachProt"));
    }

    // The free number is the lowest one missing, so gaps are filled first: {1, 3} gives 2 and {2}
    // gives 1. With every number from 01 to 99 present, the result is ordner_voll.
    void first_free_number_data()
    {
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<int>("free_number");
        QTest::newRow("empty") << QList<int>{} << 1;
        QTest::newRow("01 02") << QList<int>{1, 2} << 3;
        QTest::newRow("01 03") << QList<int>{1, 3} << 2;
        QTest::newRow("02 only") << QList<int>{2} << 1;
        // The "01 to 98" row takes its copy of up_to_98 before the next row's << 99 appends to
        // up_to_98 itself.
        QList<int> up_to_98;
        for (int n = 1; n <= 98; ++n)
            up_to_98 << n;
        QTest::newRow("01 to 98") << up_to_98 << 99;
        QTest::newRow("01 to 99") << (up_to_98 << 99) << ordner_voll;
    }
    void first_free_number()
    {
        QFETCH(QList<int>, present);
        QFETCH(int, free_number);
        // The files are created with forward slashes. dateinummer_suchen is handed the
        // Windows-style folder path ending in a backslash.
        QDir().mkpath("p");
        create_files(*folder, "p", present);
        QCOMPARE(dateinummer_suchen("p\\"), free_number);
    }
    // A missing folder is not an error: numbering starts at 1.
    void no_folder_finds_01() { QCOMPARE(dateinummer_suchen("fehlt\\"), 1); }

    // Whatever kind of entry carries the name 04.txt, it must block number 4.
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
        create_files(*folder, "p", {1, 2, 3});
        if (art == "folder")
            QVERIFY(QDir().mkpath("p/04.txt"));
        else if (art == "no permission") {
            folder->write("p/04.txt", "x");
            // With mode 0 the file cannot even be read, yet it still counts as taken.
            QVERIFY(::chmod("p/04.txt", 0) == 0);
        } else if (art == "dangling link")
            QVERIFY(::symlink("nirgends", "p/04.txt") == 0);
        else
            folder->write("p/04.txt", "");
        // The second argument is where the search starts. From 4 the taken 04.txt is skipped,
        // giving 5. From 6 nothing beyond 04 exists, so 6 itself is free.
        QCOMPARE(dateinummer_suchen("p\\"), 5);
        QCOMPARE(dateinummer_suchen("p\\", 4), 5);
        QCOMPARE(dateinummer_suchen("p\\", 6), 6);
    }

    // A name typed in another letter case than its folder, and numbers taken in another case,
    // behave as on the Windows PC the folder is shared with: one folder, one numbering.
    void names_in_other_letter_case_data()
    {
        // The paths are QStrings, so non-ASCII file names are written in UTF-8. The typed name, by
        // contrast, is a byte array in the program's single-byte encoding.
        QTest::addColumn<QStringList>("present");  // under daten/, UTF-8
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("gespeichert");    // under daten/, UTF-8
        QTest::newRow("anna after Anna") << QStringList{"TippNachProt/Anna/01.txt"} << QByteArray("anna")
                                         << "TippNachProt/Anna/02.txt";
        QTest::newRow("protocol folder in other case")
            << QStringList{"TIPPNACHPROT/anna/01.TXT"} << QByteArray("Anna") << "TIPPNACHPROT/anna/02.txt";
        // The folder on disk carries a capital umlaut, while the name is typed with \xFC. The two
        // must still match as one folder.
        QTest::newRow("umlaut in other case") << QStringList{"TippNachProt/J\u00DCRGEN/01.txt"}
                                              << QByteArray("j\xFCrgen") << "TippNachProt/J\u00DCRGEN/02.txt";
        QTest::newRow("05.TXT is taken")
            << QStringList{"TippNachProt/Anna/01.txt", "TippNachProt/Anna/02.txt", "TippNachProt/Anna/03.txt",
                           "TippNachProt/Anna/04.txt", "TippNachProt/Anna/05.TXT"}
            << QByteArray("Anna") << "TippNachProt/Anna/06.txt";
        // A different name gets its own folder, spelled exactly as typed, and starts again at 01.
        QTest::newRow("new name in its own spelling") << QStringList{"TippNachProt/Anne/01.txt"} << QByteArray("Anna")
                                                      << "TippNachProt/Anna/01.txt";
    }
    // Each row creates its files, files a protocol for the typed name, and checks that it landed
    // at gespeichert. No file that was there beforehand may change.
    void names_in_other_letter_case()
    {
        QFETCH(QStringList, present);
        QFETCH(QByteArray, name);
        QFETCH(QString, gespeichert);
        for (const QString& file_name : present) {
            QDir().mkpath("daten/" + QFileInfo(file_name).path());
            folder->write("daten/" + file_name, "von vorher\r\n");
        }
        exercise_ended(*state);
        state->schuelername = name.toStdString();
        state->protspeichern = true;
        recording_printer printer;
        QCOMPARE(int(protokoll_ablegen(*state, printer).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QVERIFY(folder->read("daten/" + gespeichert).startsWith("Name: "));
        // A single entry under daten/ shows that no second protocol folder was created in a
        // different letter case.
        QCOMPARE(entries("daten").size(), 1);
        for (const QString& file_name : present)
            QCOMPARE(folder->read("daten/" + file_name), QByteArray("von vorher\r\n"));
    }

    // A partly written temporary file in the pupil's folder, older than the age given, neither
    // takes a number nor remains after a protocol is filed: only 01.txt is left.
    void leftover_temporary_file_never_counts_and_goes()
    {
        QDir().mkpath("daten/TippNachProt/Anna");
        folder->write("daten/TippNachProt/Anna/neu.zorbel~Ab12cd", "Name: Anna\r\n\r\nhalb");
        // age_entries makes the file look old. The check at 360 shows that storing then removes
        // it.
        QVERIFY(age_entries(folder->path() + "/daten/TippNachProt/Anna", "*", 600));
        QCOMPARE(dateinummer_suchen("daten\\TippNachProt\\Anna\\"), 1);
        exercise_ended(*state);
        state->schuelername = "Anna";
        state->protspeichern = true;
        recording_printer printer;
        QCOMPARE(int(protokoll_ablegen(*state, printer).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QCOMPARE(entries("daten/TippNachProt/Anna"), QStringList{"01.txt"});
    }

    // The program killed at random moments while storing (a power cut, the PC switched off):
    // every numbered file present is a whole protocol of 35 lines.
    void killed_while_storing_leaves_only_whole_protocols()
    {
        // Thirty rounds each fork a child that keeps filing protocols into p until the folder is
        // full. The parent kills the child after a random delay and then inspects every numbered
        // file.
        exercise_ended(*state);
        state->protordner = "p\\";
        QDir().mkpath("p");
        // The fixed seed makes the sequence of kill delays the same on every run.
        std::mt19937 random_delay(35);
        for (int round = 0; round < 30; ++round) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                for (;;) {
                    const int n = dateinummer_suchen(state->protordner);
                    // _exit ends the child without running the test framework's exit handlers or
                    // destructors, which belong to the parent.
                    if (n == ordner_voll)
                        ::_exit(0);
                    (void)protokoll_speichern(*state, n);
                }
            }
            ::usleep(std::uniform_int_distribution<useconds_t>(100, 15000)(random_delay));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            const QStringList file_names = QDir("p").entryList({"??.txt"}, QDir::Files);
            for (const QString& file_name : file_names) {
                const QByteArray content = folder->read("p/" + file_name);
                // A whole protocol has protokoll_zeilen CRLF line ends, and its last line names
                // the file itself, for example "p\02.txt".
                QVERIFY2(content.count("\r\n") == protokoll_zeilen && content.endsWith("p\\" + file_name.toLatin1() + "\r\n"),
                         qPrintable(file_name + ": " + QString::number(content.size()) + " bytes"));
            }
            // Once more than 90 files exist, all of them are removed, so the child does not reach
            // a full folder and stop early in later rounds.
            if (file_names.size() > 90)
                for (const QString& file_name : file_names)
                    QFile::remove("p/" + file_name);
        }
        // Temporary files left by the kills are aged, so the final store treats them as leftovers.
        // Afterwards only names of the form NN.txt may remain.
        QVERIFY(age_entries("p", "*.zorbel~*", 600));  // minutes later
        const int n = dateinummer_suchen(state->protordner);
        QCOMPARE(int(protokoll_speichern(*state, n).ergebnis), int(ablage::ausgang::gespeichert));
        for (const QString& entry : entries("p"))
            QVERIFY2(QRegularExpression("^\\d\\d\\.txt$").match(entry).hasMatch(), qPrintable(entry));
    }

    // Storing alone with the fixture exercise. The check at 410 compares the file with the fixture
    // byte for byte, and the following ones check that protordner and protdatei now hold the
    // Windows-style paths.
    void stores_35_lines_byte_for_byte()
    {
        exercise_ended(*state);
        state->schuelername = "Anna";
        state->protspeichern = true;
        recording_printer printer;
        const ablage_ergebnis r = protokoll_ablegen(*state, printer);
        QCOMPARE(int(r.ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QCOMPARE(folder->read("daten/TippNachProt/Anna/01.txt"), fixture_file("protocol/anna_01.txt"));
        QCOMPARE(QByteArray::fromStdString(state->protordner), QByteArray("daten\\TippNachProt\\Anna\\"));
        QCOMPARE(QByteArray::fromStdString(state->protdatei), QByteArray("daten\\TippNachProt\\Anna\\01.txt"));
        // protdrucken is left unset, so the printer must receive no document.
        QCOMPARE(printer.documents, 0);
    }

    // Every third line is empty and the others end in two blanks. The file must keep both the
    // empty lines and the trailing blanks.
    void stored_file_keeps_trailing_blanks_and_empty_lines()
    {
        state->protordner = "p\\";
        QDir().mkpath("p");
        for (int i = 1; i <= protokollzeilen_max; ++i)
            state->protokoll[i] = i % 3 == 0 ? std::string() : "Zeile " + std::to_string(i) + "  ";
        const ablage a = protokoll_speichern(*state, 1);
        QCOMPARE(int(a.ergebnis), int(ablage::ausgang::gespeichert));
        QByteArray expected;
        for (int i = 1; i <= 34; ++i)
            expected += (i % 3 == 0 ? QByteArray() : "Zeile " + QByteArray::number(i) + "  ") + "\r\n";
        // The file's last line is always its own path, whatever the loop above put into the later
        // lines of the protocol.
        expected += "p\\01.txt\r\n";
        QCOMPARE(folder->read("p/01.txt"), expected);
    }

    // present exists beforehand; taken_meanwhile are numbers another computer claims between the
    // search and the exclusive create. In "02 taken, 03 already there" the search finds 2, the
    // other PC takes 02, 03 already exists, so 04 is written.
    void number_taken_meanwhile_moves_on_data()
    {
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<QList<int>>("taken_meanwhile");  // numbers another computer takes first
        QTest::addColumn<int>("gespeichert");
        QTest::newRow("01 taken meanwhile") << QList<int>{} << QList<int>{1} << 2;
        QTest::newRow("02 taken, 03 already there") << QList<int>{1, 3} << QList<int>{2} << 4;
        QTest::newRow("taken twice in a row") << QList<int>{} << QList<int>{1, 2} << 3;
    }
    void number_taken_meanwhile_moves_on()
    {
        QFETCH(QList<int>, present);
        QFETCH(QList<int>, taken_meanwhile);
        QFETCH(int, gespeichert);
        exercise_ended(*state);
        create_files(*folder, "daten/TippNachProt/Anna", present);
        QList<int> still_free = taken_meanwhile;
        // The hook runs before each exclusive create and is given the pupil's folder. takeFirst
        // claims one number per call, so once the list is empty later creates are no longer
        // disturbed.
        const before_exclusive_create other_pc([&](const std::filesystem::path& pupil) {
            if (!still_free.isEmpty())
                QFile(QString::fromStdString(pupil.string()) + QString("/%1.txt").arg(still_free.takeFirst(), 2, 10, QChar('0')))
                    .open(QIODevice::WriteOnly);
        });
        state->schuelername = "Anna";
        state->protspeichern = true;
        state->protdrucken = true;
        recording_printer printer;
        QCOMPARE(int(protokoll_ablegen(*state, printer).ergebnis), int(ablage_ergebnis::ausgang::erledigt));

        // The expected file's name is padded to two digits. Its Windows path must be what
        // protdatei holds and what the file's own last line says.
        const QString name = QString("%1.txt").arg(gespeichert, 2, 10, QChar('0'));
        const QByteArray windows_path = "daten\\TippNachProt\\Anna\\" + name.toLatin1();
        QCOMPARE(QByteArray::fromStdString(state->protdatei), windows_path);
        const QByteArray file_name = folder->read("daten/TippNachProt/Anna/" + name);
        QVERIFY(file_name.startsWith("Name: Anna"));
        QVERIFY(file_name.endsWith("\r\n" + windows_path + "\r\n"));
        // The other pupils' files stay as they were: the one taken meanwhile is still empty.
        for (int n : taken_meanwhile)
            QCOMPARE(folder->read(QString("daten/TippNachProt/Anna/%1.txt").arg(n, 2, 10, QChar('0'))), QByteArray());
        // Files that were present before keep their "von vorher" content.
        for (int n : present)
            QCOMPARE(folder->read(QString("daten/TippNachProt/Anna/%1.txt").arg(n, 2, 10, QChar('0'))), QByteArray("von vorher\r\n"));
        // The printed page names the file actually written.
        QCOMPARE(QString::fromStdString(printer.page.operations.at(printer.page.operations.size() - 2)),
                 "TextOut(200,-2095," + QString::fromLatin1(windows_path) + ")");
    }

    // On its first call the hook fills all 99 numbers. The retry then finds no free number, and
    // with storing asked for, nothing is printed either.
    void every_number_taken_meanwhile_is_a_full_folder()
    {
        exercise_ended(*state);
        create_files(*folder, "daten/TippNachProt/Anna", {});
        const before_exclusive_create other_pc([&](const std::filesystem::path&) {
            QList<int> all_numbers;
            for (int n = 1; n <= 99; ++n)
                all_numbers << n;
            create_files(*folder, "daten/TippNachProt/Anna", all_numbers);
        });
        state->schuelername = "Anna";
        state->protspeichern = true;
        state->protdrucken = true;
        recording_printer printer;
        QCOMPARE(int(protokoll_ablegen(*state, printer).ergebnis), int(ablage_ergebnis::ausgang::ordner_voll));
        QCOMPARE(printer.documents, 0);
        // 01.txt still holds what the other PC wrote, so the failed attempt did not overwrite it.
        QCOMPARE(folder->read("daten/TippNachProt/Anna/01.txt"), QByteArray("von vorher\r\n"));
    }

    void full_folder_stores_and_prints_nothing_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("print");
        QTest::newRow("store and print") << true << true;
        QTest::newRow("print only") << false << true;
        QTest::newRow("store only") << true << false;
    }
    // A full folder yields ordner_voll in every combination, printing only included. Nothing is
    // printed and no entry is added.
    void full_folder_stores_and_prints_nothing()
    {
        QFETCH(bool, store);
        QFETCH(bool, print);
        exercise_ended(*state);
        QList<int> all_numbers;
        for (int n = 1; n <= 99; ++n)
            all_numbers << n;
        create_files(*folder, "daten/TippNachProt/Anna", all_numbers);
        state->schuelername = "Anna";
        state->protspeichern = store;
        state->protdrucken = print;
        recording_printer printer;
        QCOMPARE(int(protokoll_ablegen(*state, printer).ergebnis), int(ablage_ergebnis::ausgang::ordner_voll));
        QCOMPARE(printer.documents, 0);
        QCOMPARE(entries("daten/TippNachProt/Anna").size(), 99);
        // The name line has already been filled in, even though nothing was stored or printed.
        QVERIFY(state->protokoll[1].str().starts_with("Name: Anna "));
    }

    void print_only_names_a_file_it_does_not_write()
    {
        exercise_ended(*state);
        create_files(*folder, "daten/TippNachProt/Anna", {1});
        state->schuelername = "Anna";
        state->protdrucken = true;
        recording_printer printer;
        QCOMPARE(int(protokoll_ablegen(*state, printer).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QCOMPARE(entries("daten/TippNachProt/Anna"), QStringList{"01.txt"});
        QCOMPARE(state->protokoll[35].str(), std::string("daten\\TippNachProt\\Anna\\02.txt"));
        QCOMPARE(printer.documents, 1);
    }

    // Printing alone creates the pupil's folder but writes nothing into it.
    void print_only_creates_the_folder()
    {
        exercise_ended(*state);
        state->schuelername = "Neu Hier";
        state->protdrucken = true;
        recording_printer printer;
        QCOMPARE(int(protokoll_ablegen(*state, printer).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QVERIFY(QFileInfo("daten/TippNachProt/Neu Hier").isDir());
        QVERIFY(entries("daten/TippNachProt/Neu Hier").isEmpty());
    }

    // "Maximilian A" and "Maximilian B" share their first ten characters, so both go into one
    // folder, numbered 01 and 02. The second file still carries the full name.
    void names_alike_in_ten_characters_share_a_folder()
    {
        exercise_ended(*state);
        state->protspeichern = true;
        recording_printer printer;
        for (const char* name : {"Maximilian A", "Maximilian B"}) {
            state->schuelername = name;
            QCOMPARE(int(protokoll_ablegen(*state, printer).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        }
        QCOMPARE(entries("daten/TippNachProt/Maximilian"), (QStringList{"01.txt", "02.txt"}));
        QVERIFY(folder->read("daten/TippNachProt/Maximilian/02.txt").startsWith("Name: Maximilian B" + QByteArray(20, ' ')));
    }

    // A protocol that cannot be stored says so, and nothing is printed: the teacher sees at
    // once that it was not filed, and may throw it away or try again.
    void folder_that_cannot_be_made_says_so()
    {
        // A regular file standing where the protocol folder belongs blocks creating it. The result
        // is invalid_name, while protdatei still holds the path 01.txt was meant to have.
        folder->write("daten/TippNachProt", "a file where the folder should be");
        recording_printer printer;
        const ablage_ergebnis r = store_and_print("Anna", printer);
        QCOMPARE(int(r.ergebnis), int(ablage_ergebnis::ausgang::fehler));
        QCOMPARE(r.fehler.code, io_code::invalid_name);
        QCOMPARE(state->protdatei, std::string("daten\\TippNachProt\\Anna\\01.txt"));
        QCOMPARE(printer.documents, 0);
    }

    // Printing alone needs no folder.
    void folder_that_cannot_be_made_still_prints()
    {
        // In contrast to print_only_creates_the_folder, failing to create the folder does not stop
        // a print-only step.
        exercise_ended(*state);
        folder->write("daten/TippNachProt", "a file where the folder should be");
        state->schuelername = "Anna";
        state->protdrucken = true;
        recording_printer printer;
        QCOMPARE(int(protokoll_ablegen(*state, printer).ergebnis), int(ablage_ergebnis::ausgang::erledigt));
        QCOMPARE(printer.documents, 1);
    }

    // Write permission is removed with chmod 0555, and the folder is also made immutable where the
    // file system allows. Root ignores the mode bits, so without immutability the test cannot fail
    // the write and is skipped.
    void unwritable_folder_says_so()
    {
        exercise_ended(*state);
        QDir().mkpath("daten/TippNachProt/Anna");
        immutable_entry locked(folder->path() + "/daten/TippNachProt/Anna");
        ::chmod("daten/TippNachProt/Anna", 0555);
        if (!locked.held() && ::geteuid() == 0)
            QSKIP("root writes into any folder unless it is immutable, which this file system refuses");
        state->schuelername = "Anna";
        state->protspeichern = true;
        recording_printer printer;
        const ablage_ergebnis r = protokoll_ablegen(*state, printer);
        QCOMPARE(int(r.ergebnis), int(ablage_ergebnis::ausgang::fehler));
        // The failure must be reported as access_denied, with the folder left empty and nothing
        // printed.
        QCOMPARE(r.fehler.code, io_code::access_denied);
        QVERIFY(entries("daten/TippNachProt/Anna").isEmpty());
        QCOMPARE(printer.documents, 0);
        ::chmod("daten/TippNachProt/Anna", 0755);
    }

    void failed_write_ends_the_step_before_printing()
    {
        exercise_ended(*state);
        state->schuelername = "Anna";
        state->protspeichern = true;
        state->protdrucken = true;
        recording_printer printer;
        ablage_ergebnis r;
        {
            // The file size limit holds only inside these braces, so the reads afterwards are not
            // affected by it.
            file_size_limit limit(100);
            r = protokoll_ablegen(*state, printer);
        }
        QCOMPARE(int(r.ergebnis), int(ablage_ergebnis::ausgang::fehler));
        // The failed write is reported as disk_full and ends the step before printing. At most the
        // first 100 bytes can have reached the file.
        QCOMPARE(r.fehler.code, io_code::disk_full);
        QCOMPARE(printer.documents, 0);
        QVERIFY(folder->read("daten/TippNachProt/Anna/01.txt").size() <= 100);
    }

    // The printer fails at the start of the document, reported as no_default_printer. The stored
    // file, written before printing, stays identical to the fixture.
    void printer_failure_keeps_the_stored_file()
    {
        exercise_ended(*state);
        state->schuelername = "Anna";
        state->protspeichern = true;
        state->protdrucken = true;
        recording_printer printer;
        printer.fail_begin = true;
        const ablage_ergebnis r = protokoll_ablegen(*state, printer);
        QCOMPARE(int(r.ergebnis), int(ablage_ergebnis::ausgang::fehler));
        QCOMPARE(r.fehler.code, io_code::no_default_printer);
        QCOMPARE(folder->read("daten/TippNachProt/Anna/01.txt"), fixture_file("protocol/anna_01.txt"));
    }

    void printed_page()
    {
        exercise_ended(*state);
        state->schuelername = "Anna";
        state->protdrucken = true;
        recording_printer printer;
        QCOMPARE(int(protokoll_ablegen(*state, printer).ergebnis), int(ablage_ergebnis::ausgang::erledigt));

        QStringList expected{"BeginDoc()", "SetMapMode(MM_LOMETRIC)", "font_name(courier new)", "font_colour(0,0,0)",
                             "font_height(50)", "font_bold(0)"};
        // The fixture's lines end in CRLF. Splitting on \n and chopping one byte removes the \r.
        const QList<QByteArray> lines = fixture_file("protocol/anna_01.txt").split('\n');
        for (int i = 1; i <= 35; ++i)
            expected << QString("TextOut(200,%1,%2)").arg(-100 - 57 * i).arg(QString::fromLatin1(lines[i - 1].chopped(1)));
        expected << "EndDoc()";
        QCOMPARE(to_list(printer.page.operations), expected);
        QCOMPARE(expected.at(6).left(18), QString("TextOut(200,-157,N"));
        QCOMPARE(expected.at(40).left(19), QString("TextOut(200,-2095,d"));
    }

    void screen_lines()
    {
        exercise_ended(*state);
        recording_surface window;
        protokoll_zeigen(*state, window);
        QStringList expected{"SetMapMode(MM_TEXT)",   "pen_width(1)",           "pen_colour(255,255,255)",
                             "brush_colour(255,255,255)", "Rectangle(10,10,750,950)", "SetTextAlign(0)",
                             "font_name(courier new)", "font_height(24)",        "font_colour(0,0,0)",
                             "font_bold(1)"};
        for (int i = 1; i <= 33; ++i)
            expected << QString("TextOut(120,%1,%2)").arg(22 * i + 20).arg(from_cp1252(state->protokoll[i].str()));
        QCOMPARE(to_list(window.operations), expected);
        QCOMPARE(expected.at(10), QString("TextOut(120,42,Name: .......)"));
        QCOMPARE(expected.last(), QString("TextOut(120,746,)"));
    }

private:
    // "speichern und drucken" for the name, once the exercise has ended.
    ablage_ergebnis store_and_print(const std::string& name, recording_printer& printer)
    {
        // Ends the exercise itself, so callers such as folder_that_cannot_be_made_says_so need no
        // separate exercise_ended.
        exercise_ended(*state);
        state->schuelername = name;
        state->protspeichern = true;
        state->protdrucken = true;
        return protokoll_ablegen(*state, printer);
    }

    // Members are destroyed in reverse order: folder, state, clock_in_use, then clock. The
    // installed scoped_clock is therefore gone before the clock it refers to.
    std::unique_ptr<fixed_clock> clock;
    // Held in an optional so that init can emplace it for each test and cleanup can reset it.
    std::optional<scoped_clock> clock_in_use;
    std::unique_ptr<shared_state> state;
    std::unique_ptr<working_folder> folder;
};

// Runs without a GUI application, as these tests draw only to recording printers and surfaces.
QTEST_GUILESS_MAIN(tst_protocol_storage)
#include "tst_protocol_storage.moc"
