// The protocol overview's core: reading one stored protocol back (the "Ein Hut" protocol and
// damaged variants of it), the pupil's folder, the figures of the class table, its sorting,
// the CSV bytes, the printed table as drawing operations, the progress chart and the choice of
// the data folder.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <sys/stat.h>

#include "app/shared_state.h"
#include "tests/fixed_clock.h"
#include "base/cp1252.h"
#include "base/textfile.h"
#include "overview/class_csv.h"
#include "overview/class_folder.h"
#include "overview/class_print.h"
#include "overview/class_table.h"
#include "overview/name_order.h"
#include "overview/overview_start.h"
#include "overview/progress_chart.h"
#include "overview/protocol_reader.h"
#include "overview/pupil_text.h"
#include "tests/recording_printer.h"
#include "surface/qt_text.h"
#include "surface/recording_surface.h"
#include "tests/test_support.h"
#include "typing/protocol.h"
#include "typing/protocol_storage.h"

namespace {

// Checks the overview's reading and reporting, built on one stored protocol fixture. Most cases
// change one line of that fixture through with_line, protocol_with or first_lines and read the
// bytes with read_protocol, or write a folder tree through working_folder and read it with
// klasse_lesen("d\\"). From the read class, zeile_von, gesamtzeile and tabelle_von build the rows
// whose figures, sort order, CSV bytes and printed lines are compared exactly. Printing and the
// chart draw onto recording surfaces whose operations are compared as text. Each *_data slot feeds
// the slot of the same name row by row.
QByteArray ein_hut_protocol() { return fixture_file("overview/ein_hut.txt"); }

// The "Ein Hut" protocol with line n (1-based) replaced.
QByteArray with_line(int n, const QByteArray& text)
{
    // Split on LF, each line keeps its CR; the new text gets a CR added, so the file keeps CR LF
    // throughout, and a trailing empty piece after the last line end survives the join.
    QList<QByteArray> lines = ein_hut_protocol().split('\n');
    lines[n - 1] = text + "\r";
    return lines.join('\n');
}

QByteArray first_lines(int n)
{
    const QList<QByteArray> lines = ein_hut_protocol().split('\n');
    // Each kept line keeps its CR, so the result ends in CR LF like a whole file: first_lines(20)
    // gives 20 lines.
    return lines.mid(0, n).join('\n') + "\n";
}

QByteArray label(int line) { return QByteArray::fromStdString(std::string(zaehlzeilen[line - 25].beschriftung)); }
QByteArray suffix(int line) { return QByteArray::fromStdString(std::string(zaehlzeilen[line - 25].nachsatz)); }
QByteArray time_line(const QByteArray& time) { return "Arbeitszeit:" + QByteArray(26, ' ') + time + " min"; }

// The "Ein Hut" protocol with another date and other counts: required right inputs, right
// inputs made (fewer when the pupil stopped), right at the first try, and working time.
QByteArray protocol_with(const QByteArray& date, int required = 7, int made = 7, int first_try = 6,
                         const QByteArray& time = "3:07")
{
    QList<QByteArray> z = ein_hut_protocol().split('\n');
    z[0] = "Name: Anna" + QByteArray(26, ' ') + "TippNachProtokoll, " + date + "\r";
    z[24] = label(25) + QByteArray::number(required) + suffix(25) + "\r";
    z[25] = label(26) + QByteArray::number(made) + suffix(26) + "\r";
    z[26] = label(27) + QByteArray::number(first_try) + "\r";
    z[30] = time_line(time) + "\r";
    return z.join('\n');
}

// A pupil's folder as read, from the figures of each protocol.
schueler_ordner pupil_of(const char* name, const std::vector<protokoll_werte>& protocols)
{
    schueler_ordner s;
    s.name = name;
    int number = 0;
    for (const auto& w : protocols) {
        protokoll_eintrag e;
        // Protocols are numbered from 1 in the order given, so the second is "02.txt".
        e.nummer = ++number;
        // Not "0" + std::to_string(): GCC 12 takes that concatenation, once inlined, for an
        // overlapping copy (-Wrestrict).
        char file[16];
        std::snprintf(file, sizeof file, "%02d.txt", number);
        e.datei = file;
        e.lesung.lesbar = true;
        e.lesung.werte = w;
        s.eintraege.push_back(e);
    }
    return s;
}

protokoll_werte figures(int required, int made, int first_try, int seconds)
{
    protokoll_werte w;
    // Only counts and time are set; the date and the option flags stay at their defaults.
    w.soll = required;
    w.richtig = made;
    w.sofort = first_try;
    w.sekunden = seconds;
    return w;
}

protokoll_lesung read_protocol(const QByteArray& bytes)
{
    const std::string file_bytes = bytes.toStdString();
    // dateizeilen splits the bytes into lines for protokoll_auslesen.
    return protokoll_auslesen(dateizeilen(file_bytes));
}


// Turns Windows-1252 text from the reader into a QString, so reasons with letters above ASCII
// compare with QString literals.
QString q(const std::string& cp1252) { return from_cp1252(cp1252); }

}  // namespace

class tst_overview_reader : public QObject {
    Q_OBJECT
private slots:
    // Each *_data slot declares the rows that the slot of the same name then runs once each.
    void reading_data();
    void reading();
    void options_line_data();
    void options_line();
    void written_by_the_program();
    void pupil_folder_data();
    void pupil_folder();
    void read_only();
    void figures_of_the_class();
    void sorting_data();
    void sorting();
    void names_as_a_class_list_data();
    void names_as_a_class_list();
    void numbers_data();
    void numbers();
    void csv();
    void printing();
    void printing_over_several_pages();
    void printing_damaged_files();
    void progress();
    void pupil_page_lines();
    void data_folder_data();
    void data_folder();
    void protocols_by_date_data();
    void protocols_by_date();
    void stopped_exercises_data();
    void stopped_exercises();
    void short_exercises_data();
    void short_exercises();
    void damaged_files_named();
    void names_with_blanks_data();
    void names_with_blanks();
    void below_the_class_data();
    void below_the_class();
    void missing_folders_data();
    void missing_folders();
};

void tst_overview_reader::reading_data()
{
    QTest::addColumn<QByteArray>("file_bytes");
    QTest::addColumn<QString>("reason");  // empty: readable
    QTest::addColumn<QList<qint64>>("values");  // soll richtig sofort falsch grossklein zeigen sekunden

    // The fixture's counts in the column order above: 7 required, 7 right, 6 at the first try, 1
    // wrong at first, 1 grossklein, 0 zeigen, and 3:07 = 187 s.
    const QList<qint64> hut_values{7, 7, 6, 1, 1, 0, 187};
    QByteArray lf = ein_hut_protocol();
    // The same file with bare LF line ends must read alike.
    lf.replace("\r\n", "\n");
    QByteArray without_last_line_end = ein_hut_protocol();
    // chop(2) drops the final CR LF.
    without_last_line_end.chop(2);
    // Reading the Windows-1252 bytes as Latin-1 and writing UTF-8 turns each byte above 0x7F into
    // two, which the reader must tell apart from Windows-1252.
    const QByteArray utf8 = QString::fromLatin1(ein_hut_protocol()).toUtf8();

    QTest::newRow("Ein Hut") << ein_hut_protocol() << QString() << hut_values;
    QTest::newRow("LF line ends") << lf << QString() << hut_values;
    QTest::newRow("no line end after line 35") << without_last_line_end << QString() << hut_values;
    QTest::newRow("empty lines after line 35") << ein_hut_protocol() + "\r\n\r\n" << QString() << hut_values;
    // A required count of 0 is accepted; only negative counts are refused.
    QTest::newRow("count 0 required") << with_line(25, label(25) + "0" + suffix(25)) << QString()
                                      << QList<qint64>{0, 7, 6, 1, 1, 0, 187};
    // 2147483647, the largest 32-bit int, still reads; one more is refused as too large.
    QTest::newRow("largest count") << with_line(27, label(27) + "2147483647") << QString()
                                   << QList<qint64>{7, 7, 2147483647, 1, 1, 0, 187};
    QTest::newRow("working time 0:00") << with_line(31, time_line("0:00")) << QString() << QList<qint64>{7, 7, 6, 1, 1, 0, 0};
    QTest::newRow("working time 0:59") << with_line(31, time_line("0:59")) << QString() << QList<qint64>{7, 7, 6, 1, 1, 0, 59};
    QTest::newRow("working time 59:59") << with_line(31, time_line("59:59")) << QString()
                                        << QList<qint64>{7, 7, 6, 1, 1, 0, 3599};
    // Minutes may go past 59: 125:03 is 125 × 60 + 3 = 7503 s.
    QTest::newRow("working time of hours, edited") << with_line(31, time_line("125:03")) << QString()
                                                   << QList<qint64>{7, 7, 6, 1, 1, 0, 7503};
    QTest::newRow("long name: no date in line 1")
        << with_line(1, "Name: " + QByteArray(35, 'A') + QByteArray(20, ' ') + "TippNach") << QString() << hut_values;

    QTest::newRow("empty file") << QByteArray() << "leere Datei" << QList<qint64>{};
    QTest::newRow("20 lines") << first_lines(20) << "nur 20 Zeilen statt 35" << QList<qint64>{};
    // Bare CRs end no line, so this file is one line.
    QTest::newRow("one line of CRs") << QByteArray("Name: A\rB\rC\r") << "nur 1 Zeilen statt 35" << QList<qint64>{};
    QTest::newRow("a 36th line") << ein_hut_protocol() + "noch etwas\r\n" << "mehr als 35 Zeilen" << QList<qint64>{};
    QTest::newRow("UTF-8") << utf8 << "UTF-8 statt Windows-1252" << QList<qint64>{};
    // A UTF-8 byte order mark does not make UTF-8 acceptable.
    QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + utf8 << "UTF-8 statt Windows-1252" << QList<qint64>{};
    QTest::newRow("no head line") << with_line(1, "Einkaufsliste") << "Zeile 1: kein Protokollkopf" << QList<qint64>{};
    QTest::newRow("count no number") << with_line(27, label(27) + "sechs") << "Zeile 27: keine Zahl" << QList<qint64>{};
    QTest::newRow("count missing") << with_line(28, label(28)) << "Zeile 28: keine Zahl" << QList<qint64>{};
    // Digits only: a trailing blank, a decimal point or a word gives "keine Zahl".
    QTest::newRow("count with a blank after it") << with_line(27, label(27) + "6 ") << "Zeile 27: keine Zahl" << QList<qint64>{};
    QTest::newRow("count 1.5") << with_line(29, label(29) + "1.5") << "Zeile 29: keine Zahl" << QList<qint64>{};
    QTest::newRow("negative count") << with_line(28, label(28) + "-1") << "Zeile 28: negative Anzahl" << QList<qint64>{};
    QTest::newRow("negative required") << with_line(25, label(25) + "-7" + suffix(25)) << "Zeile 25: negative Anzahl"
                                       << QList<qint64>{};
    QTest::newRow("count beyond 32 bits") << with_line(27, label(27) + "2147483648") << q("Zeile 27: Zahl zu gro\xDF")
                                          << QList<qint64>{};
    // Thirty nines lie beyond 64 bits as well and are still reported as too large, not as no
    // number.
    QTest::newRow("count of 30 digits") << with_line(30, label(30) + QByteArray(30, '9') + suffix(30))
                                        << q("Zeile 30: Zahl zu gro\xDF") << QList<qint64>{};
    // A count without its suffix, or with a changed label, is no counting line at all.
    QTest::newRow("suffix missing") << with_line(26, label(26) + "7") << q("Zeile 26: keine Z\xE4hlzeile") << QList<qint64>{};
    QTest::newRow("label changed") << with_line(27, "sofort richtig:  6") << q("Zeile 27: keine Z\xE4hlzeile")
                                   << QList<qint64>{};
    QTest::newRow("time without seconds") << with_line(31, time_line("3")) << "Zeile 31: keine Arbeitszeit" << QList<qint64>{};
    // Seconds need two digits and must stay below 60; minutes may not be negative.
    QTest::newRow("time 3:7") << with_line(31, time_line("3:7")) << "Zeile 31: keine Arbeitszeit" << QList<qint64>{};
    QTest::newRow("time 3:60") << with_line(31, time_line("3:60")) << "Zeile 31: keine Arbeitszeit" << QList<qint64>{};
    QTest::newRow("time negative") << with_line(31, time_line("-3:07")) << "Zeile 31: keine Arbeitszeit" << QList<qint64>{};
    QTest::newRow("time empty line") << with_line(31, "") << "Zeile 31: keine Arbeitszeit" << QList<qint64>{};
    QTest::newRow("unknown options") << with_line(24, "Vorlage: alles anders") << "Zeile 24: unbekannte Vorlage"
                                     << QList<qint64>{};
    QTest::newRow("options in the wrong order")
        << with_line(24, "Vorlage:   ohne Satzzeichen  ohne Leerzeichen") << "Zeile 24: unbekannte Vorlage" << QList<qint64>{};
}

void tst_overview_reader::reading()
{
    QFETCH(QByteArray, file_bytes);
    QFETCH(QString, reason);
    QFETCH(QList<qint64>, values);
    const protokoll_lesung l = read_protocol(file_bytes);
    // grund is Windows-1252; an empty reason means the file was readable.
    QCOMPARE(q(l.grund), reason);
    QCOMPARE(l.lesbar, reason.isEmpty());
    if (!l.lesbar)
        return;
    const protokoll_werte& w = l.werte;
    QCOMPARE((QList<qint64>{w.soll, w.richtig, w.sofort, w.falsch, w.grossklein, w.zeigen, w.sekunden}), values);
    // The figures follow from those counts and nothing else.
    QCOMPARE(sofort_prozent(w).has_value(), w.soll > 0);
    if (w.soll > 0)
        QCOMPARE(*sofort_prozent(w), 100.0 * w.sofort / w.soll);
    // The rows' times are 0, 59, 187, 3599 and 7503 s, so this also checks that 59 s is long
    // enough for a speed.
    QCOMPARE(richtige_pro_minute(w).has_value(), w.sekunden > 0);
    if (w.sekunden > 0)
        QCOMPARE(*richtige_pro_minute(w), w.richtig * 60.0 / w.sekunden);
}

void tst_overview_reader::options_line_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("options");  // u: unchanged, k: small, g: capitals, l: no blanks, s: no punctuation
    QTest::newRow("no changes") << QByteArray("Vorlage: ohne \xC4nderungen am Text") << "u";
    QTest::newRow("small letters") << QByteArray("Vorlage: nur Kleinbuchstaben") << "k";
    // The literal is split after the escape because a hex escape runs on through hex letters, and
    // the following "b" would join it.
    QTest::newRow("capitals, no punctuation") << QByteArray("Vorlage: nur Gro\xDF" "buchstaben  ohne Satzzeichen") << "gs";
    QTest::newRow("only blanks removed") << QByteArray("Vorlage:   ohne Leerzeichen") << "l";
    QTest::newRow("all three changes") << QByteArray("Vorlage: nur Kleinbuchstaben  ohne Leerzeichen  ohne Satzzeichen")
                                       << "kls";
}

void tst_overview_reader::options_line()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, options);
    const protokoll_lesung l = read_protocol(with_line(24, line));
    QVERIFY2(l.lesbar, l.grund.c_str());
    const protokoll_werte& w = l.werte;
    QString read_back;
    // Collects a letter for each set flag in a fixed order, so the expected strings list them in
    // that order.
    for (auto [flag, c] : {std::pair{w.unveraendert, 'u'}, {w.kleinbuchstaben, 'k'}, {w.grossbuchstaben, 'g'},
                           {w.ohne_leerzeichen, 'l'}, {w.ohne_satzzeichen, 's'}})
        if (flag)
            read_back += QLatin1Char(c);
    QCOMPARE(read_back, options);
    // vorlage_text must rebuild the line byte for byte, blanks included.
    QCOMPARE(QByteArray::fromStdString(vorlage_text(w)), line);
}

// A protocol stored by the program's own "fertig" reads back with its counts and time.
void tst_overview_reader::written_by_the_program()
{
    working_folder folder;
    // The clock stands at 10:03:07 on 16.12.2026; with startzeit set to 10/24 of a day, which is
    // 10:00, the working time is 3:07 = 187 s.
    fixed_clock clock(time_of_day(10, 3, 7), "16.12.2026");
    scoped_clock clock_in_use(clock);
    auto state = std::make_unique<shared_state>();
    state->datpfad = "daten\\";
    ein_hut_finished(*state);
    state->startzeit = 10 / 24.0;
    // Punctuation removed and the text marked as changed; the option flags read back below check
    // exactly this.
    state->Satzzeichen = 1;
    state->veraenderung = true;
    protokoll_abschluss(*state);
    protokoll_auswertung(*state);
    protokoll_kopf(*state, "Anna");
    state->protordner = protokoll_ordner(state->datpfad, "Anna");
    create_folders(state->protordner).ok();
    // Stored as number 1 in the pupil's folder below datpfad, the folder klasse_lesen reads next.
    QCOMPARE(protokoll_speichern(*state, 1).ergebnis, ablage::ausgang::gespeichert);

    const klasse k = klasse_lesen("daten\\");
    QCOMPARE(k.schueler.size(), std::size_t(1));
    QCOMPARE(k.schueler[0].eintraege.size(), std::size_t(1));
    const protokoll_lesung l = k.schueler[0].eintraege[0].lesung;
    QVERIFY2(l.lesbar, l.grund.c_str());
    const protokoll_werte& w = l.werte;
    QCOMPARE((QList<qint64>{w.soll, w.richtig, w.sofort, w.falsch, w.grossklein, w.zeigen, w.sekunden}),
             (QList<qint64>{7, 7, 6, 1, 1, 0, 187}));
    QCOMPARE(w.datum, std::string("16.12.2026"));
    QCOMPARE(w.datum_schluessel, 20261216);
    QVERIFY(w.ohne_satzzeichen && !w.unveraendert && !w.ohne_leerzeichen);
    // The table needs the figures alone; the pupil's page reads the exercise lines as well.
    QVERIFY(w.zeilen.empty() && w.marken.empty());
    const schueler_ordner ganz = schueler_ganz_lesen("daten\\", k.schueler[0]);
    QCOMPARE(ganz.eintraege.size(), std::size_t(1));
    QCOMPARE(ganz.eintraege[0].lesung.werte.zeilen[0], std::string("Ein Hut "));
    QCOMPARE(ganz.eintraege[0].lesung.werte.marken[0], std::string("....<..#"));
    // The full read keeps the same counts as the table's lighter read.
    QCOMPARE(ganz.eintraege[0].lesung.werte.sofort, w.sofort);
}

void tst_overview_reader::pupil_folder_data()
{
    QTest::addColumn<QString>("entry");   // a name in the pupil's folder; a trailing "/" makes it a folder
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("reason");
    QTest::newRow("01.txt") << "01.txt" << ein_hut_protocol() << 1 << QString();
    QTest::newRow("99.txt") << "99.txt" << ein_hut_protocol() << 99 << QString();
    QTest::newRow("capital extension") << "07.TXT" << ein_hut_protocol() << 7 << QString();
    QTest::newRow("damaged 02.txt") << "02.txt" << first_lines(3) << 2 << "nur 3 Zeilen statt 35";
    QTest::newRow("empty 03.txt") << "03.txt" << QByteArray() << 3 << "leere Datei";
    QTest::newRow("folder named 04.txt") << "04.txt/" << QByteArray() << 4 << "ein Ordner, keine Datei";
    // Numbers outside 01 to 99 get number 0 and a reason.
    QTest::newRow("100.txt") << "100.txt" << ein_hut_protocol() << 0 << q("Nummer au\xDF" "erhalb von 01 bis 99");
    QTest::newRow("00.txt") << "00.txt" << ein_hut_protocol() << 0 << q("Nummer au\xDF" "erhalb von 01 bis 99");
    QTest::newRow("5.txt") << "5.txt" << ein_hut_protocol() << 0 << "kein Protokollname";
    QTest::newRow("notes") << "Notizen.doc" << QByteArray("x") << 0 << "kein Protokollname";
    // 64 KiB of line ends after a full protocol pass the size limit; the next row fills up to
    // exactly 64 KiB and still reads, the extra lines being empty.
    QTest::newRow("larger than a protocol can be") << "08.txt" << ein_hut_protocol() + QByteArray(64 * 1024, '\n') << 8
                                                   << q("zu gro\xDF f\xFCr ein Protokoll");
    QTest::newRow("just small enough: 64 KiB of lines")
        << "08.txt" << ein_hut_protocol() + QByteArray(64 * 1024 - ein_hut_protocol().size(), '\n') << 8 << QString();
}

void tst_overview_reader::pupil_folder()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, content);
    QFETCH(int, number);
    QFETCH(QString, reason);
    working_folder folder;
    if (entry.endsWith('/'))
        QVERIFY(QDir().mkpath("d/TippNachProt/Anna/" + entry));
    else
        folder.write("d/TippNachProt/Anna/" + entry, content);
    // A readable 10.txt always lies beside the entry under test, so there are two entries and the
    // tested one is found by position.
    folder.write("d/TippNachProt/Anna/10.txt", ein_hut_protocol());

    const klasse k = klasse_lesen("d\\");
    QCOMPARE(k.schueler.size(), std::size_t(1));
    const schueler_ordner& s = k.schueler[0];
    QCOMPARE(s.name, std::string("Anna"));
    QCOMPARE(s.eintraege.size(), std::size_t(2));
    // Readable protocols first (the same date: by number), then the damaged ones and the
    // entries that are none.
    const protokoll_eintrag& e = reason.isEmpty() && number >= 1 && number < 10 ? s.eintraege[0] : s.eintraege[1];
    // A folder entry is named without the slash that marked it in the data.
    QCOMPARE(QString::fromStdString(e.datei), entry.chopped(entry.endsWith('/') ? 1 : 0));
    QCOMPARE(e.nummer, number);
    QCOMPARE(q(e.lesung.grund), reason);
    QCOMPARE(lesbare_protokolle(s).size(), std::size_t(reason.isEmpty() ? 2 : 1));
    // A damaged entry is left out of every figure: the row counts only the readable protocols.
    QCOMPARE(zeile_von(s).protokolle, reason.isEmpty() ? 2 : 1);
    QCOMPARE(zeile_von(s).nicht_lesbar, reason.isEmpty() ? 0 : 1);
}

// A read-only data folder reads in full, and reading leaves every entry as it was.
void tst_overview_reader::read_only()
{
    working_folder folder;
    folder.write(QString::fromUtf8("d/TippNachProt/J\xC3\xBCrgen/01.txt"), ein_hut_protocol());
    folder.write("d/TippNachProt/Anna/01.txt", ein_hut_protocol());
    folder.write("d/TippNachProt/Anna/02.txt", "kaputt");
    folder.write("d/TippNachProt/notiz.txt", "keine Schülerin");
    const QString root = folder.path() + "/d";
    // Path, size, modification time and permissions of every entry below d, sorted, so any change
    // by the reader shows.
    auto snapshot = [&root] {
        QStringList entries;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            entries << QString("%1 %2 %3 %4").arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch())
                         .arg(int(info.permissions()));
        }
        entries.sort();
        return entries;
    };
    // All four folders lose write permission; reading must still succeed.
    for (const QString& p : {QString("d/TippNachProt/Anna"), QString::fromUtf8("d/TippNachProt/J\xC3\xBCrgen"),
                             QString("d/TippNachProt"), QString("d")})
        QVERIFY(::chmod(QFile::encodeName(folder.path() + "/" + p).constData(), 0555) == 0);
    const QStringList before = snapshot();

    const klasse k = klasse_lesen("d\\");
    QCOMPARE(k.schueler.size(), std::size_t(2));
    QCOMPARE(k.schueler[0].name, std::string("Anna"));
    // The UTF-8 folder name comes back as its Windows-1252 bytes.
    QCOMPARE(k.schueler[1].name, std::string("J\xFCrgen"));
    QCOMPARE(lesbare_protokolle(k.schueler[1]).size(), std::size_t(1));
    QCOMPARE(snapshot(), before);

    // Write permission is given back so that the temporary tree can be removed.
    for (const QString& p : {QString("d"), QString("d/TippNachProt"), QString("d/TippNachProt/Anna"),
                             QString::fromUtf8("d/TippNachProt/J\xC3\xBCrgen")})
        ::chmod(QFile::encodeName(folder.path() + "/" + p).constData(), 0755);
}

void tst_overview_reader::figures_of_the_class()
{
    working_folder folder;
    folder.write("d/TippNachProt/Anna/01.txt", ein_hut_protocol());
    // Anna's second protocol: 10 required, 9 at the first try, 1:00 min, 10 right inputs.
    QByteArray second_protocol = with_line(25, label(25) + "10" + suffix(25));
    {
        QList<QByteArray> z = second_protocol.split('\n');
        z[0] = "Name: Anna" + QByteArray(26, ' ') + "TippNachProtokoll, 18.12.2026\r";
        z[25] = label(26) + "10" + suffix(26) + "\r";
        z[26] = label(27) + "9\r";
        z[27] = label(28) + "3\r";
        z[30] = time_line("1:00") + "\r";
        second_protocol = z.join('\n');
    }
    folder.write("d/TippNachProt/Anna/02.txt", second_protocol);
    folder.write("d/TippNachProt/Anna/03.txt", "nicht lesbar");
    // The second pupil's only protocol takes 0:00.
    folder.write("d/TippNachProt/Ben/01.txt", with_line(31, time_line("0:00")));
    // A pupil folder with no files at all.
    QVERIFY(QDir().mkpath("d/TippNachProt/Cem"));

    const klasse k = klasse_lesen("d\\");
    QCOMPARE(k.schueler.size(), std::size_t(3));
    const klassen_zeile anna = zeile_von(k.schueler[0]);
    QCOMPARE(anna.protokolle, 2);
    QCOMPARE(anna.nicht_lesbar, 1);
    QCOMPARE(anna.datum, std::string("18.12.2026"));
    // The last protocol's figures: 9 / 10 = 90 %, 3 wrong at first, 60 s, and 10 right in one
    // minute.
    QCOMPARE(*anna.letztes.wert[0], 90.0);
    QCOMPARE(*anna.letztes.wert[1], 3.0);
    QCOMPARE(*anna.letztes.wert[4], 60.0);
    QCOMPARE(*anna.letztes.wert[5], 10.0);
    // Means over both protocols: (600/7 + 90) / 2 for the share, (1 + 3) / 2 wrong at first, (187
    // + 60) / 2 s, and 7 × 60 / 187 = 2.25 per minute averaged with 10.
    QCOMPARE(*anna.mittel.wert[0], (600.0 / 7 + 90.0) / 2);
    QCOMPARE(*anna.mittel.wert[1], 2.0);
    QCOMPARE(*anna.mittel.wert[4], (187.0 + 60.0) / 2);
    QCOMPARE(*anna.mittel.wert[5], (7 * 60.0 / 187 + 10.0) / 2);

    // A working time of 0:00 has no speed: it stays out of the speed's mean, not out of the rest.
    const klassen_zeile ben = zeile_von(k.schueler[1]);
    QVERIFY(!ben.letztes.wert[5]);
    QCOMPARE(*ben.letztes.wert[4], 0.0);
    const klassen_zeile cem = zeile_von(k.schueler[2]);
    QCOMPARE(cem.protokolle, 0);
    QVERIFY(!cem.letztes.wert[0] && !cem.mittel.wert[0] && cem.datum.empty());

    const klassen_zeile class_row = gesamtzeile(k);
    QVERIFY(class_row.gesamt);
    // Readable protocols of all pupils: 2 + 1; the damaged file counts once.
    QCOMPARE(class_row.protokolle, 3);
    QCOMPARE(class_row.nicht_lesbar, 1);
    QCOMPARE(class_row.datum, std::string("18.12.2026"));
    // Last protocols: Anna's second and Ben's; all protocols: three.
    QCOMPARE(*class_row.letztes.wert[0], (90.0 + 600.0 / 7) / 2);
    // The class mean runs over all three protocols, not over the pupils' means: (85.7 + 90 + 85.7)
    // / 3 = 87.1, where the mean of the pupils' means would be 86.8.
    QCOMPARE(*class_row.mittel.wert[0], (600.0 / 7 + 90.0 + 600.0 / 7) / 3);
    // The second pupil has no speed, so the class's last speed is the first pupil's 10 alone, and
    // the mean speed runs over her two protocols.
    QCOMPARE(*class_row.letztes.wert[5], 10.0);
    QCOMPARE(*class_row.mittel.wert[5], (7 * 60.0 / 187 + 10.0) / 2);
}

void tst_overview_reader::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("names");
    // Names sort without regard to case, so "anna" comes first; per cent, count and date sort by
    // value.
    QTest::newRow("name A-Z") << int(spalte::name) << false << QStringList{"anna", "Ben", "Cem", "Dora"};
    QTest::newRow("name Z-A") << int(spalte::name) << true << QStringList{"Dora", "Cem", "Ben", "anna"};
    // Per cent descending gives 95, 80, 50, then the empty one; ascending keeps the empty one last
    // too.
    QTest::newRow("per cent, largest first, empty last") << int(spalte::letztes_prozent) << true
                                                         << QStringList{"Ben", "Dora", "anna", "Cem"};
    QTest::newRow("per cent, smallest first, empty last") << int(spalte::letztes_prozent) << false
                                                          << QStringList{"anna", "Dora", "Ben", "Cem"};
    // Two rows with 2 protocols each keep their input order, Ben before Dora: the sort is stable.
    QTest::newRow("protocols, equal ones keep their order") << int(spalte::protokolle) << false
                                                            << QStringList{"Cem", "Ben", "Dora", "anna"};
    // Date keys descending: 20261218, 20261216, 20261201, then 0.
    QTest::newRow("date") << int(spalte::datum) << true << QStringList{"Dora", "anna", "Ben", "Cem"};
}

void tst_overview_reader::sorting()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QStringList, names);
    auto line = [](const char* name, int protocols, std::optional<double> per_cent, int date_key) {
        klassen_zeile z;
        z.name = name;
        z.protokolle = protocols;
        z.letztes.wert[0] = per_cent;
        z.datum_schluessel = date_key;
        return z;
    };
    std::vector<klassen_zeile> lines{line("Cem", 0, std::nullopt, 0), line("Ben", 2, 95.0, 20261201),
                                      line("Dora", 2, 80.0, 20261218), line("anna", 3, 50.0, 20261216)};
    zeilen_sortieren(lines, static_cast<::spalte>(column), descending);
    QStringList read_back;
    for (const auto& z : lines)
        read_back << QString::fromStdString(z.name);
    QCOMPARE(read_back, names);
}

void tst_overview_reader::names_as_a_class_list_data()
{
    QTest::addColumn<QByteArrayList>("names");  // Windows-1252, in the order a class list has them
    // Each row lists names in the order a class list has them; the slot feeds them in reverse.
    QTest::newRow("umlaut as its vowel") << QByteArrayList{"Anna", "\xC4rger", "Zoe"};
    QTest::newRow("\xFC between u and v") << QByteArrayList{"Julia", "J\xFCrgen", "Justus"};
    // Digit runs compare by value, so 2 comes before 10, and "Kind 010b" follows "Kind 10".
    QTest::newRow("numbers by value") << QByteArrayList{"Kind 1", "Kind 2", "Kind 10", "Kind 010b"};
    QTest::newRow("leading zeros") << QByteArrayList{"01 Ben", "2 Anna", "10 Cem"};
    QTest::newRow("ue, u, \xFC") << QByteArrayList{"Mueller", "Muller", "M\xFCller", "Myller"};
    QTest::newRow("\xDF as ss") << QByteArrayList{"Straub", "Strauss", "Strau\xDF", "Strauz"};
    // Case decides only between names otherwise equal, the capital first.
    QTest::newRow("case last") << QByteArrayList{"Anna", "anna", "Ben", "ben"};
    QTest::newRow("accents") << QByteArrayList{"Andr\xE9", "Andrea", "\xC9mile", "Emma", "Fran\xE7ois", "Frank"};
    // A name that is the start of another comes first, and the hyphen sorts before a letter.
    QTest::newRow("short before long") << QByteArrayList{"Jan", "Jan-Ole", "Jana"};
}

void tst_overview_reader::names_as_a_class_list()
{
    QFETCH(QByteArrayList, names);
    std::vector<klassen_zeile> lines;
    // Filled in reverse order, so the sort has to move every name.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        klassen_zeile z;
        z.name = it->toStdString();
        lines.push_back(z);
    }
    for (const bool descending : {false, true}) {
        zeilen_sortieren(lines, spalte::name, descending);
        QByteArrayList read_back;
        for (const auto& z : lines)
            read_back << QByteArray::fromStdString(z.name);
        QByteArrayList expected = names;
        if (descending)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(read_back, expected);
    }
    // A strict order: no two different names are equal in it.
    for (const QByteArray& a : names)
        for (const QByteArray& b : names)
            QCOMPARE(name_vor(a.toStdString(), b.toStdString()) || name_vor(b.toStdString(), a.toStdString()), a != b);
}

void tst_overview_reader::numbers_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("total");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 600 / 7 = 85.714 shows one decimal, with a comma.
    QTest::newRow("per cent") << int(spalte::letztes_prozent) << false << 600.0 / 7 << "85,7";
    QTest::newRow("per cent 100") << int(spalte::mittel_prozent) << false << 100.0 << "100,0";
    // A single protocol's count has no decimals; a mean count such as 4/3 has one, "1,3".
    QTest::newRow("count of the last") << int(spalte::letztes_falsch) << false << 3.0 << "3";
    QTest::newRow("mean count") << int(spalte::mittel_falsch) << false << 4.0 / 3 << "1,3";
    // A count in the class row is a mean and keeps one decimal: 0.5 is "0,5".
    QTest::newRow("class row count") << int(spalte::letztes_zeigen) << true << 0.5 << "0,5";
    // Times are minutes and seconds, and minutes do not roll into hours: 7503.4 s is 125:03.
    QTest::newRow("time 3:07") << int(spalte::letztes_zeit) << false << 187.0 << "3:07";
    QTest::newRow("time 0:00") << int(spalte::letztes_zeit) << false << 0.0 << "0:00";
    QTest::newRow("time of hours") << int(spalte::mittel_zeit) << false << 7503.4 << "125:03";
    // Rounding to whole seconds comes before the split, so 59.5 s is 1:00 and not 0:60.
    QTest::newRow("mean time rounds") << int(spalte::mittel_zeit) << false << 59.5 << "1:00";
    QTest::newRow("speed") << int(spalte::letztes_tempo) << false << 7 * 60.0 / 187 << "2,2";
    // 2147483647 × 60 = 128849018820 shows in full, with no exponent.
    QTest::newRow("huge speed") << int(spalte::letztes_tempo) << false << 2147483647.0 * 60 << "128849018820,0";
}

void tst_overview_reader::numbers()
{
    QFETCH(int, column);
    QFETCH(bool, total);
    QFETCH(double, value);
    QFETCH(QString, text);
    klassen_zeile z;
    z.gesamt = total;
    // The figure columns after letztes_prozent come in two runs of kennzahlen_zahl, the last
    // protocol's first and then the means', so i picks the run and i % kennzahlen_zahl the figure.
    const int i = column - int(spalte::letztes_prozent);
    (i < kennzahlen_zahl ? z.letztes : z.mittel).wert[i % kennzahlen_zahl] = value;
    QCOMPARE(QString::fromStdString(zellen_text(z, static_cast<::spalte>(column))), text);
    // A row with no figures shows "-" in every figure column.
    klassen_zeile empty;
    QCOMPARE(QString::fromStdString(zellen_text(empty, static_cast<::spalte>(column))), "-");
}

// UTF-8 with a byte order mark, semicolons, decimal commas in quotes, CR LF; empty cells for
// figures that cannot be had; a name with a semicolon quoted.
void tst_overview_reader::csv()
{
    klassen_zeile juergen;
    juergen.name = "J\xFCrgen";
    juergen.protokolle = 2;
    juergen.datum = "16.12.2026";
    // Last protocol: 6 of 7, 1 wrong at first, 1 grossklein, 0 zeigen, 187 s, and 7 × 60 / 187 =
    // 2.25 per minute; the means have no speed.
    juergen.letztes.wert = {600.0 / 7, 1, 1, 0, 187, 7 * 60.0 / 187};
    juergen.mittel.wert = {90.0, 1.5, 0.5, 0, 123.5, std::nullopt};
    // A stopped exercise's text share: 6 right at first of 14 required is 42.9 % of the text.
    juergen.letztes_text_prozent = 300.0 / 7;
    juergen.mittel_text_prozent = 60.0;
    juergen.letztes_richtig = 7;
    juergen.letztes_soll = 14;
    juergen.letztes_abgebrochen = true;
    juergen.abgebrochene = 1;
    klassen_zeile odd;
    // A name with a separator and a quote must be quoted, with its quote doubled.
    odd.name = "a;b\"c";
    klassen_zeile class_row;
    class_row.name = "Klasse";
    class_row.gesamt = true;
    class_row.protokolle = 2;
    class_row.datum = "16.12.2026";
    class_row.letztes.wert = juergen.letztes.wert;
    class_row.mittel.wert = juergen.mittel.wert;
    class_row.abgebrochene = 1;

    const std::string bytes = klasse_csv(export_von({juergen, odd}, class_row));
    // Expected: empty mean speed and damaged-file fields; the class row leaves both text shares
    // and the exercise column empty and writes its counts with a decimal, as means; 187 s is
    // "3,12" min and 123.5 s "2,06".
    const std::string expected =
        "\xEF\xBB\xBF"
        "Name;Protokolle;letztes am;sofort richtig % der getippten;sofort richtig % des ganzen Textes;\xC3\x9C" "bung;"
        "zun\xC3\xA4" "chst falsch;gro\xC3\x9F/klein;Text zeigen;Arbeitszeit in min;richtige/min;"
        "\xC3\x98 sofort richtig % der getippten;\xC3\x98 sofort richtig % des ganzen Textes;"
        "abgebrochene \xC3\x9C" "bungen;\xC3\x98 zun\xC3\xA4" "chst falsch;\xC3\x98 gro\xC3\x9F/klein;"
        "\xC3\x98 Text zeigen;\xC3\x98 Arbeitszeit in min;\xC3\x98 richtige/min;nicht lesbar\r\n"
        "J\xC3\xBCrgen;2;16.12.2026;\"85,7\";\"42,9\";abgebrochen nach 7 von 14;1;1;0;\"3,12\";\"2,2\";"
        "\"90,0\";\"60,0\";1;\"1,5\";\"0,5\";\"0,0\";\"2,06\";;\r\n"
        "\"a;b\"\"c\";0;;;;;;;;;;;;;;;;;;\r\n"
        "Klasse;2;16.12.2026;\"85,7\";;;\"1,0\";\"1,0\";\"0,0\";\"3,12\";\"2,2\";\"90,0\";;1;\"1,5\";\"0,5\";\"0,0\";"
        "\"2,06\";;\r\n";
    QCOMPARE(QByteArray::fromStdString(bytes), QByteArray::fromStdString(expected));
}

void tst_overview_reader::printing()
{
    klassen_zeile anna;
    anna.name = "Anna";
    anna.protokolle = 1;
    anna.datum = "16.12.2026";
    anna.letztes.wert = {600.0 / 7, 1, 1, 0, 187, 7 * 60.0 / 187};
    anna.mittel.wert = anna.letztes.wert;
    klassen_zeile class_row = anna;
    class_row.name = "Klasse";
    class_row.gesamt = true;

    recording_printer printer;
    QVERIFY(klasse_drucken(printer, "Protokoll\xFC" "bersicht  d\\", {anna}, class_row).ok());
    const QStringList ops = to_list(printer.page.operations);
    // Name 12, protocols 5, date 10, then per group two blanks and six figures of 6, 6, 6, 6, 7
    // and 6 characters, each after a blank: 119 characters.
    const QString head = "Name        " " Prot." " letztes am" "  " "  sof.% falsch  gr/kl  zeig.    Zeit  r/min"
                         "  " "  sof.% falsch  gr/kl  zeig.    Zeit  r/min";
    const QString line = "Anna        " "     1" " 16.12.2026" "  " "   85,7      1      1      0    3:07    2,2"
                          "  " "   85,7    1,0    1,0    0,0    3:07    2,2";
    const QString total = "Klasse      " "     1" " 16.12.2026" "  " "   85,7    1,0    1,0    0,0    3:07    2,2"
                           "  " "   85,7    1,0    1,0    0,0    3:07    2,2";
    QCOMPARE(head.size(), 119);
    // In 0.1 mm units with y growing up: the title at -50 in height 40, group titles at -150,
    // heads at -190 with a rule at -235, the pupil at -250, a rule at -297 and the bold class row
    // at -307.
    QCOMPARE(ops, (QStringList{
                      "BeginDoc()", "SetMapMode(MM_LOMETRIC)", "SetTextAlign(0)", "brush_colour(255,255,255)",
                      "pen_colour(0,0,0)", "pen_width(3)",
                      "font_name(courier new)", "font_height(40)", "font_colour(0,0,0)", "font_bold(1)",
                      QString::fromLatin1("TextOut(100,-50,Protokoll\xFC" "bersicht  d\\)"),
                      "font_name(courier new)", "font_height(28)", "font_colour(0,0,0)", "font_bold(1)",
                      "TextOut(100,-150," + QString(32, ' ') + "letztes Protokoll" + QString(28, ' ')
                          + "Mittel aller Protokolle)",
                      "TextOut(100,-190," + head + ")",
                      "MoveTo(100,-235)", "LineTo(1870,-235)",
                      "font_name(courier new)", "font_height(28)", "font_colour(0,0,0)", "font_bold(0)",
                      "TextOut(100,-250," + line + ")",
                      "MoveTo(100,-297)", "LineTo(1870,-297)",
                      "font_name(courier new)", "font_height(28)", "font_colour(0,0,0)", "font_bold(1)",
                      "TextOut(100,-307," + total + ")",
                      "EndDoc()"}));

    recording_printer no_printer;
    no_printer.fail_begin = true;
    // When the printer cannot start a document, the error is no_default_printer.
    QCOMPARE(klasse_drucken(no_printer, "x", {anna}, class_row).code, io_code::no_default_printer);
}

// 60 pupils: 55 rows on the first page, 5 and the class row on the second, each page with
// its column heads.
void tst_overview_reader::printing_over_several_pages()
{
    std::vector<klassen_zeile> lines(60);
    for (int i = 0; i < 60; ++i)
        lines[i].name = std::to_string(i).insert(0, 1, 'S');
    klassen_zeile class_row;
    class_row.name = "Klasse";
    class_row.gesamt = true;
    recording_printer printer;
    QVERIFY(klasse_drucken(printer, "t", lines, class_row).ok());
    QCOMPARE(printer.documents, 2);
    QStringList head_lines;
    int page = 0;
    QList<int> per_page{0, 0};
    for (const std::string& op : printer.page.operations) {
        // Each page is its own document, counted at BeginDoc.
        if (op == "BeginDoc()")
            ++page;
        if (op.starts_with("TextOut(100,-190,Name"))
            head_lines << "kopf";
        if (op.starts_with("TextOut(100,") && op.find(",S") != std::string::npos)
            ++per_page[page - 1];
    }
    QCOMPARE(per_page, (QList<int>{55, 5}));
    QCOMPARE(head_lines.size(), 2);
    // The class row closes the last page before EndDoc: five pupil rows from -250, 42 apart, end
    // at -418, and the class row comes 57 lower, at -475.
    QVERIFY(printer.page.operations[printer.page.operations.size() - 2].starts_with("TextOut(100,-475,Klasse"));
}

// The files that are no protocols under the class row, by pupil, with their reasons; a list
// longer than the page's room continues on a page of its own.
void tst_overview_reader::printing_damaged_files()
{
    schueler_ordner ben{"Ben", "Ben", {}};
    ben.eintraege.push_back({"01.txt", 1, read_protocol(ein_hut_protocol()), {}, false});
    ben.eintraege.push_back({"02.txt", 2, read_protocol(QByteArray()), {}, false});
    ben.eintraege.push_back({"notiz.doc", 0, {false, "kein Protokollname", {}}, {}, false});
    const std::vector<std::string> lines = unlesbare_zeilen({zeile_von(ben)});
    // Name padded to 12 and a blank, file name padded to 10 and a blank, then the reason.
    QCOMPARE(lines, (std::vector<std::string>{"Ben          02.txt     leere Datei",
                                              "Ben          notiz.doc  kein Protokollname"}));

    klassen_zeile class_row;
    class_row.name = "Klasse";
    class_row.gesamt = true;
    recording_printer printer;
    QVERIFY(klasse_drucken(printer, "t", {zeile_von(ben)}, class_row, lines).ok());
    QCOMPARE(printer.documents, 1);
    const QStringList ops = to_list(printer.page.operations);
    // The class row at -307 as ever, the heading two rows below, the files under it.
    const int heading = ops.indexOf("TextOut(100,-391,nicht lesbar:)");
    QVERIFY(heading > 0);
    QVERIFY(ops.indexOf("TextOut(100,-307," + q(druckzeile(class_row)) + ")") < heading);
    // The files follow in plain type, 42 apart.
    QCOMPARE(ops.mid(heading + 1, 7), (QStringList{"font_name(courier new)", "font_height(28)", "font_colour(0,0,0)",
                                                    "font_bold(0)", "TextOut(100,-433,Ben          02.txt     leere Datei)",
                                                    "TextOut(100,-475,Ben          notiz.doc  kein Protokollname)",
                                                    "EndDoc()"}));

    // 54 pupils fill the first page with the class row; 60 damaged files follow on two more.
    std::vector<klassen_zeile> pupils(54);
    std::vector<std::string> many(60, "x");
    recording_printer long_printer;
    QVERIFY(klasse_drucken(long_printer, "t", pupils, class_row, many).ok());
    QCOMPARE(long_printer.documents, 3);
    int listed = 0, headings = 0;
    for (const std::string& op : long_printer.page.operations) {
        // Counted by their endings: all 60 lines must be printed, with a heading on each of the
        // two extra pages.
        listed += op.ends_with(",x)");
        headings += op.ends_with(",nicht lesbar:)");
    }
    QCOMPARE(listed, 60);
    QCOMPARE(headings, 2);
}

// Lines drawn in one colour and width, as "x1,y1-x2,y2".
QStringList lines_in(const QStringList& ops, const QString& colour, int width)
{
    QStringList lines;
    QString pen, pen_width, from;
    // Remembers the last pen colour, pen width and MoveTo point; a LineTo drawn with the asked pen
    // becomes one segment, and a MoveTo without LineTo adds nothing.
    for (const QString& op : ops) {
        if (op.startsWith("pen_colour("))
            pen = op;
        else if (op.startsWith("pen_width("))
            pen_width = op;
        else if (op.startsWith("MoveTo("))
            from = op.mid(7).chopped(1);
        else if (op.startsWith("LineTo(") && pen == "pen_colour(" + colour + ")"
                 && pen_width == QString("pen_width(%1)").arg(width))
            lines << from + "-" + op.mid(7).chopped(1);
    }
    return lines;
}

void tst_overview_reader::progress()
{
    recording_surface s;
    // Three points: the second has neither date nor per cent, and the third has no speed.
    const std::vector<verlauf_punkt> points{
        {"01.12.2026", 1, 50.0, 20.0}, {"", 2, std::nullopt, 10.0}, {"16.12.2026", 3, 100.0, std::nullopt}};
    verlauf_zeichnen(s, points, 400, 200);
    const QStringList ops = to_list(s.operations);
    QCOMPARE(ops.mid(0, 6), (QStringList{"SetMapMode(MM_TEXT)", "SetTextAlign(0)", "pen_width(1)",
                                          "pen_colour(255,255,255)", "brush_colour(255,255,255)", "Rectangle(0,0,400,200)"}));
    // Plot area 46..354 × 30..156: per cent on 0..100, speed on 0..20, oldest left.
    const int green = ops.indexOf("pen_width(2)") - 1;
    // The per-cent line breaks at the missing value, so two MoveTo calls and no LineTo; each point
    // is then a dot of width 7. 50 % lies halfway, at 156 - 63 = 93; 100 % at 30.
    QCOMPARE(ops.mid(green, 11),
             (QStringList{"pen_colour(0,128,0)", "pen_width(2)", "MoveTo(46,93)", "MoveTo(354,30)", "pen_colour(0,128,0)",
                          "pen_width(7)", "MoveTo(46,93)", "LineTo(46,93)", "MoveTo(354,30)", "LineTo(354,30)",
                          "pen_colour(0,0,255)"}));
    // The speed line joins only the first two points: 20 per minute at the top and 10 halfway
    // down, at x 200 in the middle.
    QCOMPARE(ops.mid(green + 11, 3), (QStringList{"pen_width(2)", "MoveTo(46,30)", "LineTo(200,93)"}));

    // The grid is the per-cent scale's alone, at 25, 50, 75 and 100 %; the speed scale has
    // marks on its own axis only, so no line across the chart reads as a speed.
    QCOMPARE(lines_in(ops, "200,230,200", 1), (QStringList{"46,124-354,124", "46,93-354,93", "46,61-354,61", "46,30-354,30"}));
    // Speed marks every 5 from 0 to 20, 5 long on the right edge, plus the axis itself; a half
    // position such as 124.5 for 25 % is drawn at 124.
    QCOMPARE(lines_in(ops, "0,0,255", 1),
             (QStringList{"354,156-359,156", "354,124-359,124", "354,93-359,93", "354,61-359,61", "354,30-359,30",
                          "354,30-354,156"}));
    for (const char* label : {"TextOut(362,149,0)", "TextOut(362,117,5)", "TextOut(362,23,20)",
                                 "TextOut(29,149,0)", "TextOut(14,23,100)"})
        QVERIFY2(ops.contains(label), label);
    // Axis titles, and dates under the points; a lost date names the file.
    for (const char* label : {"TextOut(4,4,sofort richtig in % der getippten)", "TextOut(307,4,richtige/min)",
                                 "TextOut(24,160,01.12.)", "TextOut(182,160,Nr. 2)", "TextOut(332,160,16.12.)",
                                 "TextOut(181,178,Datum)"})
        QVERIFY2(ops.contains(label), label);

    // The scale's top: 0.5 gives 10, 31 gives 40, and 1e300 stops at 1000000000.
    QCOMPARE(tempo_skala({{"", 1, 0.0, 0.5}}), 10);
    QCOMPARE(tempo_skala({{"", 1, 0.0, 31.0}}), 40);
    QCOMPARE(tempo_skala({{"", 1, 0.0, 1e300}}), 1000000000);
    QCOMPARE(tempo_schritt(10), 5);
    QCOMPARE(tempo_schritt(40), 10);
    QCOMPARE(tempo_schritt(70), 20);
    QCOMPARE(tempo_schritt(1000000000), 200000000);
    // A scale that is no multiple of its step ends on the next mark: 70 on steps of 20 ends at 80.
    recording_surface seventy;
    verlauf_zeichnen(seventy, {{"", 1, 0.0, 65.0}}, 400, 200);
    QVERIFY(to_list(seventy.operations).contains("TextOut(362,23,80)"));

    recording_surface empty;
    // Text may land outside a window smaller than the margins; the message is still drawn.
    verlauf_zeichnen(empty, {}, 10, 10);  // no points, a window smaller than the margins
    QVERIFY(to_list(empty.operations).contains("TextOut(-31,53,noch keine Protokolle)"));

    // On paper: the same chart in 0.2 mm steps below (100, -130), y growing upwards.
    recording_surface page;
    // Drawn at twice the size: the screen margins double, so the plot runs from x 192 to 1808 and
    // from y -190 (100 %) down to -682 (0 %), putting 50 % at -436; the pen of 2 becomes 4.
    verlauf_drucken(page, points, 100, -130, 1800, 640, 2);
    const QStringList page_ops = to_list(page.operations);
    QVERIFY(page_ops.contains("font_height(28)"));
    QVERIFY(page_ops.contains("pen_width(4)"));
    const int page_green = page_ops.indexOf("pen_width(4)");
    QCOMPARE(page_ops.mid(page_green + 1, 2), (QStringList{"MoveTo(192,-436)", "MoveTo(1808,-190)"}));
    QVERIFY(page_ops.contains("TextOut(108,-138,sofort richtig in % der getippten)"));
}

void tst_overview_reader::pupil_page_lines()
{
    schueler_ordner s;
    s.name = "Anna";
    s.eintraege.push_back({"01.txt", 1, read_protocol(ein_hut_protocol()), {}, false});
    s.eintraege.push_back({"02.txt", 2, read_protocol(QByteArray()), {}, false});
    // Stopped after 3 of 7, every key right, two days later: it comes first.
    QByteArray stopped = with_line(1, "Name: Anna                          TippNachProtokoll, 18.12.2026");
    // Made becomes 3 of the 7 required, and the counts 6, 1 and 1 become 3, 0 and 0.
    stopped.replace("7. richtigen Eingabe", "3. richtigen Eingabe");
    stopped.replace("( . )  6", "( . )  3").replace("( ! )  1", "( ! )  0").replace("( > < ) 1", "( > < ) 0");
    s.eintraege.push_back({"03.txt", 3, read_protocol(stopped), {}, false});
    QVERIFY(s.eintraege[2].lesung.lesbar);
    using art = seiten_zeile::art;
    const auto lines = schuelerseite(s);
    // Fourteen lines: six for each readable protocol, starting at 0 and 6, then the damaged file
    // at 12.
    QCOMPARE(lines.size(), std::size_t(14));
    QCOMPARE(lines[0].was, art::kopf);
    QCOMPARE(q(lines[0].text), q("03.txt   18.12.2026   Vorlage: ohne \xC4nderungen am Text"));
    // Stopped: 3 of 3 typed is 100 %, and 3 of 7 required is 42.9 % of the text, given in brackets
    // for a stopped exercise only.
    QCOMPARE(q(lines[1].text), q("         sofort richtig 100,0 % der getippten (42,9 % des Textes)   "
                                  "abgebrochen nach 3 von 7"));
    QCOMPARE(q(lines[6].text), q("01.txt   16.12.2026   Vorlage: ohne \xC4nderungen am Text"));
    QCOMPARE(q(lines[7].text), q("         sofort richtig 85,7 %   beendet"));
    QCOMPARE(q(lines[8].text), q("         zun\xE4" "chst falsch 1  gro\xDF/klein 1  Text zeigen 0  "
                                  "Arbeitszeit 3:07  richtige/min 2,2"));
    QCOMPARE(lines[9].text, std::string("         Ein Hut "));
    QCOMPARE(lines[10].was, art::marken);
    QCOMPARE(lines[10].text, std::string("         ....<..#"));
    QCOMPARE(lines[12].was, art::nicht_lesbar);
    QCOMPARE(lines[12].text, std::string("02.txt   nicht lesbar: leere Datei"));
    // Only readable files count as protocols in the title.
    QCOMPARE(seiten_titel(s), std::string("Anna: 2 Protokolle, 1 nicht lesbar"));

    // The chart's points, oldest first.
    const auto points = verlauf_von(s);
    QCOMPARE(points.size(), std::size_t(2));
    QCOMPARE(points[0].datum, std::string("16.12.2026"));
    QCOMPARE(points[1].nummer, 3);
    QCOMPARE(*points[1].prozent, 100.0);

    // A pupil without protocols.
    schueler_ordner none;
    none.name = "Cem";
    const auto empty = schuelerseite(none);
    QCOMPARE(empty.size(), std::size_t(2));
    QCOMPARE(empty[0].text, std::string("noch keine Protokolle"));

    // Mark colours: '.' green, the error marks red, '#' blue, a blank black.
    QCOMPARE(marken_farbe('.'), colour::green);
    for (char c : {'>', '<', '!', 'z'})
        QCOMPARE(marken_farbe(c), colour::red);
    QCOMPARE(marken_farbe('#'), colour::blue);
    QCOMPARE(marken_farbe(' '), colour::black);
}

void tst_overview_reader::data_folder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("path_file");  // "-": no dateipfad.ina
    QTest::addColumn<QByteArray>("datpfad");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("erststart");
    QTest::newRow("dateipfad.ina names the folder") << QStringList{} << QByteArray("Daten\\Klasse 3\\\r\n")
                                                    << QByteArray("Daten\\Klasse 3\\") << 0 << false;
    // Only the first line is used, without its CR LF.
    QTest::newRow("only the first line counts") << QStringList{} << QByteArray("C:\\D\\\r\nanderes\r\n")
                                                << QByteArray("C:\\D\\") << 0 << false;
    // A missing file is an error; an empty one gives an empty path and no error.
    QTest::newRow("dateipfad.ina missing") << QStringList{} << QByteArray("-") << QByteArray() << io_code::file_not_found
                                           << false;
    QTest::newRow("empty dateipfad.ina") << QStringList{} << QByteArray() << QByteArray() << 0 << false;
    // A lone lowercase "x" marks a first run, while "X" is taken as a folder name.
    QTest::newRow("first-run mark") << QStringList{} << QByteArray("x\r\n") << QByteArray() << 0 << true;
    QTest::newRow("capital X is a folder") << QStringList{} << QByteArray("X\r\n") << QByteArray("X") << 0 << false;
    // A command-line folder overrides the file and gets a backslash added; one ending in "/" is
    // kept as given, and a UTF-8 argument becomes Windows-1252.
    QTest::newRow("argument wins") << QStringList{"/srv/klasse"} << QByteArray("x\r\n") << QByteArray("/srv/klasse\\") << 0
                                   << false;
    QTest::newRow("argument with separator") << QStringList{"klasse/"} << QByteArray("-") << QByteArray("klasse/") << 0
                                             << false;
    QTest::newRow("argument with umlaut") << QStringList{QString::fromUtf8("Gr\xC3\xBCn")} << QByteArray("-")
                                          << QByteArray("Gr\xFCn\\") << 0 << false;
}

void tst_overview_reader::data_folder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, path_file);
    QFETCH(QByteArray, datpfad);
    QFETCH(int, error);
    QFETCH(bool, erststart);
    working_folder folder;
    // "-" stands for no dateipfad.ina at all.
    if (path_file != "-")
        folder.write("dateipfad.ina", path_file);
    std::vector<std::string> args;
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    const uebersicht_start start = datenordner_bestimmen(args);
    QCOMPARE(QByteArray::fromStdString(start.datpfad), datpfad);
    QCOMPARE(start.fehler.code, error);
    QCOMPARE(start.erststart, erststart);
    // What the window's status says instead of a data folder: the file and where it was
    // looked for when it is missing.
    const QString hint = q(start_hinweis(start));
    if (error) {
        QVERIFY2(hint.startsWith("dateipfad.ina im Arbeitsordner " + QDir::currentPath() + ": Datei nicht gefunden."),
                 qPrintable(hint));
    } else if (erststart) {
        QVERIFY(hint.startsWith("Noch kein Datenordner eingerichtet"));
    } else {
        QVERIFY(hint.isEmpty());
    }
}

// A pupil's protocols go by their stored date, whatever their numbers: the program fills gaps
// in the numbering, so a new protocol may take a low number.
void tst_overview_reader::protocols_by_date_data()
{
    QTest::addColumn<QStringList>("files");  // "NN date", or "NN -" for a damaged file
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("last_date");
    // The expected order is oldest first by stored date, so 05 comes after 06.
    QTest::newRow("gap filled: 05 is the newest")
        << QStringList{"01 01.12.2026", "02 03.12.2026", "03 05.12.2026", "04 10.12.2026", "06 12.12.2026",
                       "05 15.12.2026"}
        << QStringList{"01", "02", "03", "04", "06", "05"} << "15.12.2026";
    QTest::newRow("the same date: by number") << QStringList{"02 10.12.2026", "01 10.12.2026", "03 09.12.2026"}
                                              << QStringList{"03", "01", "02"} << "10.12.2026";
    QTest::newRow("into a new year") << QStringList{"01 03.01.2027", "02 20.12.2026"} << QStringList{"02", "01"}
                                     << "03.01.2027";
    // Dates compare by year, month and day: 30.11. is older than 01.12. though its day is larger.
    QTest::newRow("month before day") << QStringList{"01 02.11.2026", "02 01.12.2026", "03 30.11.2026"}
                                      << QStringList{"01", "03", "02"} << "01.12.2026";
    // A date that cannot be read sorts before every date.
    QTest::newRow("a date that cannot be read goes first")
        << QStringList{"01 01.12.2026", "02 gestern"} << QStringList{"02", "01"} << "01.12.2026";
    QTest::newRow("a damaged file after the protocols") << QStringList{"01 -", "02 01.12.2026"}
                                                        << QStringList{"02", "01"} << "01.12.2026";
}

void tst_overview_reader::protocols_by_date()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, order);
    QFETCH(QString, last_date);
    working_folder folder;
    for (const QString& f : files) {
        // Each file line is "NN date"; a "-" writes a damaged file.
        const QString date = f.section(' ', 1);
        folder.write("d/TippNachProt/Anna/" + f.section(' ', 0, 0) + ".txt",
                     date == "-" ? QByteArray("kaputt\r\n") : protocol_with(date.toLatin1()));
    }
    // A one-element list keeps the read class in a scope of its own.
    for (const klasse& k : {klasse_lesen("d\\")}) {
        QStringList read_back;
        for (const auto& e : k.schueler.at(0).eintraege)
            read_back << QString::fromStdString(e.datei).left(2);
        QCOMPARE(read_back, order);
        // The row's "letztes" is the newest, and so is the last point of the pupil's page.
        QCOMPARE(QString::fromStdString(zeile_von(k.schueler[0]).datum), last_date);
        QCOMPARE(QString::fromStdString(lesbare_protokolle(k.schueler[0]).back()->datum), last_date);
        QCOMPARE(QString::fromStdString(gesamtzeile(k).datum), last_date);
    }
    // The pupil's page reads the folder again, in the same order.
    const schueler_ordner ganz = schueler_ganz_lesen("d\\", klasse_lesen("d\\").schueler.at(0));
    QStringList page;
    for (const auto& e : ganz.eintraege)
        page << QString::fromStdString(e.datei).left(2);
    QCOMPARE(page, order);
}

// Stopping early is no bad score: first-try accuracy counts against what was typed, and the
// row says that the exercise was stopped.
void tst_overview_reader::stopped_exercises_data()
{
    QTest::addColumn<int>("required");
    QTest::addColumn<int>("made");
    QTest::addColumn<int>("first_try");
    QTest::addColumn<double>("per_cent");  // -1: none
    QTest::addColumn<QString>("finished");
    // 54 of 72 is 75 %; 36 of 36 is 100 % though only half the text was done; 27 of 36 is 75 %.
    QTest::newRow("finished") << 72 << 72 << 54 << 75.0 << "beendet";
    QTest::newRow("stopped half way, every key right") << 72 << 36 << 36 << 100.0 << "abgebrochen nach 36 von 72";
    QTest::newRow("stopped with errors") << 72 << 36 << 27 << 75.0 << "abgebrochen nach 36 von 72";
    QTest::newRow("stopped at once") << 72 << 0 << 0 << -1.0 << "abgebrochen nach 0 von 72";
    // Nothing required: no share and no stop, as 0 made is not fewer than 0.
    QTest::newRow("nothing required") << 0 << 0 << 0 << -1.0 << "beendet";
    // Made beyond required is no stop, and the share is 10 of 10 = 100 %.
    QTest::newRow("more made than required (edited)") << 10 << 12 << 10 << 100.0 << "beendet";
}

void tst_overview_reader::stopped_exercises()
{
    QFETCH(int, required);
    QFETCH(int, made);
    QFETCH(int, first_try);
    QFETCH(double, per_cent);
    QFETCH(QString, finished);
    working_folder folder;
    folder.write("d/TippNachProt/Anna/01.txt", protocol_with("01.12.2026", required, made, first_try));
    const klasse k = klasse_lesen("d\\");
    const protokoll_werte& w = k.schueler.at(0).eintraege.at(0).lesung.werte;
    // Stopped means fewer made than required.
    QCOMPARE(abgebrochen(w), made < required);
    QCOMPARE(sofort_prozent(w).has_value(), per_cent >= 0);
    if (per_cent >= 0)
        QCOMPARE(*sofort_prozent(w), per_cent);
    const klassen_zeile z = zeile_von(k.schueler[0]);
    QCOMPARE(z.letztes_richtig, made);
    QCOMPARE(z.letztes_soll, required);
    QCOMPARE(z.letztes_abgebrochen, made < required);
    QCOMPARE(q(beendet_text(z)), finished);
    // The class row has no ending text.
    QVERIFY(beendet_text(gesamtzeile(k)).empty());
}

// A protocol of a few seconds says nothing of a pupil's speed: it is left out of the rates
// (and of their means), not out of the other figures.
void tst_overview_reader::short_exercises_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("counted");
    QTest::newRow("0:00") << 0 << false;
    QTest::newRow("0:01, 8 right inputs: 480/min") << 1 << false;
    QTest::newRow("just under the limit") << int(kuerzeste_arbeitszeit) - 1 << false;
    QTest::newRow("at the limit") << int(kuerzeste_arbeitszeit) << true;
    QTest::newRow("a minute") << 60 << true;
}

void tst_overview_reader::short_exercises()
{
    QFETCH(int, seconds);
    QFETCH(bool, counted);
    // 8 required, 8 made, all at the first try.
    const protokoll_werte short_run = figures(8, 8, 8, seconds);
    QCOMPARE(richtige_pro_minute(short_run).has_value(), counted);
    if (counted)
        QCOMPARE(*richtige_pro_minute(short_run), 8 * 60.0 / seconds);

    // Two pupils at 44/min; a third whose only protocol is the short one.
    klasse k;
    k.schueler = {pupil_of("Anna", {figures(44, 44, 40, 60)}), pupil_of("Ben", {figures(88, 88, 80, 120)}),
                  pupil_of("Cem", {short_run})};
    const klassen_tabelle t = tabelle_von(std::move(k));
    // std::max keeps the expected value finite for 0 s; it is used only when the run counts.
    const double with_short = (44.0 + 44.0 + 8 * 60.0 / std::max(seconds, 1)) / 3;
    // Without the short run the class speed is the mean of 44 and 88 × 60 / 120 = 44, so 44.
    QCOMPARE(*t.gesamt.letztes.wert[5], counted ? with_short : 44.0);
    QCOMPARE(*t.gesamt.mittel.wert[5], counted ? with_short : 44.0);
    // zu_kurz counts the protocols left out of the rates, for the pupil and for the class.
    QCOMPARE(t.zeilen[2].zu_kurz, counted ? 0 : 1);
    QCOMPARE(t.gesamt.zu_kurz, counted ? 0 : 1);
    // The other figures of the short protocol still count.
    QCOMPARE(*t.zeilen[2].letztes.wert[0], 100.0);
    QCOMPARE(*t.zeilen[2].letztes.wert[4], double(seconds));
}

// A damaged file is named in its pupil's row, with why it is no protocol.
void tst_overview_reader::damaged_files_named()
{
    working_folder folder;
    folder.write("d/TippNachProt/Ben/01.txt", protocol_with("01.12.2026"));
    // A file of a single line.
    folder.write("d/TippNachProt/Ben/02.txt", "Name: Ben\r\n");
    folder.write("d/TippNachProt/Ben/05.txt", QByteArray());
    folder.write("d/TippNachProt/Ben/Notizen.doc", "x");
    folder.write("d/TippNachProt/Cem/01.txt", protocol_with("01.12.2026"));
    const klasse k = klasse_lesen("d\\");
    const klassen_zeile ben = zeile_von(k.schueler.at(0));
    // 02.txt with one line, the empty 05.txt and Notizen.doc: three reasons, joined with "; ".
    QCOMPARE(ben.nicht_lesbar, 3);
    QCOMPARE(int(ben.nicht_lesbare.size()), 3);
    QCOMPARE(q(nicht_lesbar_text(ben)),
             "02.txt: nur 1 Zeilen statt 35; 05.txt: leere Datei; Notizen.doc: kein Protokollname");
    const klassen_zeile cem = zeile_von(k.schueler.at(1));
    QVERIFY(cem.nicht_lesbare.empty());
    QVERIFY(nicht_lesbar_text(cem).empty());
}

// Folders whose names differ only by blanks at an end stay apart on screen.
void tst_overview_reader::names_with_blanks_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("plain") << QByteArray("Mia") << QByteArray("Mia");
    QTest::newRow("a blank inside stays") << QByteArray("Ali Can") << QByteArray("Ali Can");
    // Each blank at either end becomes a 0xB7 byte, one for one; inner blanks stay.
    QTest::newRow("trailing blank") << QByteArray("Mia ") << QByteArray("Mia\xB7");
    QTest::newRow("two trailing blanks") << QByteArray("Mia  ") << QByteArray("Mia\xB7\xB7");
    QTest::newRow("leading blank") << QByteArray(" Mia") << QByteArray("\xB7Mia");
    QTest::newRow("only blanks") << QByteArray("  ") << QByteArray("\xB7\xB7");
    QTest::newRow("umlaut") << QByteArray("J\xFCrgen ") << QByteArray("J\xFCrgen\xB7");
}

void tst_overview_reader::names_with_blanks()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(name_sichtbar(name.toStdString())), shown);

    // On paper and on the pupil's page the name reads as in the table, so that "Mia" and
    // "Mia " stay two pupils there too.
    schueler_ordner s{name.toStdString(), name.toStdString(), {}};
    s.eintraege.push_back({"01.txt", 1, read_protocol(ein_hut_protocol()), {}, false});
    s.eintraege.push_back({"02.txt", 2, read_protocol(QByteArray()), {}, false});
    const klassen_zeile row = zeile_von(s);
    // The print column is 12 wide, padded with blanks.
    const QByteArray in_column = shown + QByteArray(12 - shown.size(), ' ');
    // Then one blank separates it from the next column.
    QCOMPARE(QByteArray::fromStdString(druckzeile(row)).left(13), in_column + ' ');
    QCOMPARE(unlesbare_zeilen({row}), (std::vector<std::string>{(in_column + " 02.txt     leere Datei").toStdString()}));
    // One readable file gives "1 Protokoll", in the singular.
    QCOMPARE(QByteArray::fromStdString(seiten_titel(s)), shown + ": 1 Protokoll, 1 nicht lesbar");
}

// Who needs help: a pupil whose last figures lie clearly below the class's mean of last
// protocols is marked, by accuracy and by speed separately.
void tst_overview_reader::below_the_class_data()
{
    QTest::addColumn<int>("first_try");  // of 100 required
    QTest::addColumn<int>("seconds");    // for 100 right inputs
    QTest::addColumn<bool>("low_accuracy");
    QTest::addColumn<bool>("low_speed");
    // Three classmates at 90 % and 50/min set the mean with the pupil.
    QTest::newRow("like the class") << 90 << 120 << false << false;
    QTest::newRow("a little below") << 85 << 130 << false << false;
    // Accuracy: the mean of last protocols with the pupil is (3 × 90 + 70) / 4 = 85, and 70 lies
    // 15 points under it; at 85 the mean is 88.75, only 3.75 points away.
    QTest::newRow("accuracy clearly below") << 70 << 120 << true << false;
    // Speed: 100 right in 240 s is 25 per minute against a mean of (3 × 50 + 25) / 4 = 43.75, more
    // than a quarter less; 130 s gives 46.2 against 49.0.
    QTest::newRow("speed clearly below") << 90 << 240 << false << true;
    QTest::newRow("both") << 50 << 300 << true << true;
}

void tst_overview_reader::below_the_class()
{
    QFETCH(int, first_try);
    QFETCH(int, seconds);
    QFETCH(bool, low_accuracy);
    QFETCH(bool, low_speed);
    klasse k;
    for (const char* name : {"Anna", "Ben", "Cem"})
        k.schueler.push_back(pupil_of(name, {figures(100, 100, 90, 120)}));
    // Dora was weak once; her last protocol counts.
    k.schueler.push_back(pupil_of("Dora", {figures(100, 100, 10, 900), figures(100, 100, first_try, seconds)}));
    // A pupil with no protocols, who must never be flagged.
    k.schueler.push_back(pupil_of("Emil", {}));
    const klassen_tabelle t = tabelle_von(std::move(k));
    QCOMPARE(t.zeilen[3].unter_klasse_prozent, low_accuracy);
    QCOMPARE(t.zeilen[3].unter_klasse_tempo, low_speed);
    QCOMPARE(t.zeilen[3].unter_klasse(), low_accuracy || low_speed);
    for (int i : {0, 1, 2, 4})
        QVERIFY(!t.zeilen[i].unter_klasse());
    QVERIFY(!t.gesamt.unter_klasse());
    // The rule's text names both of its limits.
    QVERIFY(q(unter_klasse_regel()).contains("10 Prozentpunkte"));
    QVERIFY(q(unter_klasse_regel()).contains("25 %"));
}

// A data folder that is not there (an unplugged drive, a mistyped path) is told apart from
// one where no pupil has stored a protocol yet.
void tst_overview_reader::missing_folders_data()
{
    QTest::addColumn<QString>("create");  // "" nothing, "d/" a folder, "d" a file
    QTest::addColumn<bool>("protocol_folder_missing");
    QTest::addColumn<bool>("data_folder_missing");
    QTest::newRow("no data folder") << "" << true << true;
    // A plain file where the data folder should be counts as no data folder.
    QTest::newRow("a file in the data folder's place") << "d" << true << true;
    QTest::newRow("data folder without TippNachProt") << "d/" << true << false;
    QTest::newRow("TippNachProt without pupils") << "d/TippNachProt/" << false << false;
}

void tst_overview_reader::missing_folders()
{
    QFETCH(QString, create);
    QFETCH(bool, protocol_folder_missing);
    QFETCH(bool, data_folder_missing);
    working_folder folder;
    // QDir().mkpath works from the current folder, where klasse_lesen("d\\") is expected to find
    // the tree, as in the other folder tests.
    if (create.endsWith('/'))
        QVERIFY(QDir().mkpath(create));
    else if (!create.isEmpty())
        folder.write(create, "x");
    const klasse k = klasse_lesen("d\\");
    QCOMPARE(k.ordner_fehlt, protocol_folder_missing);
    QCOMPARE(k.datenordner_fehlt, data_folder_missing);
    // No pupils in any of these cases.
    QVERIFY(k.schueler.empty());
}

QTEST_MAIN(tst_overview_reader)
#include "tst_overview_reader.moc"
