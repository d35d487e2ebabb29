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
#include "base/clock.h"
#include "base/cp1252.h"
#include "base/textfile.h"
#include "overview/class_csv.h"
#include "overview/class_folder.h"
#include "overview/class_print.h"
#include "overview/class_table.h"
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

QByteArray ein_hut()
{
    QFile file(QStringLiteral(ZORBEL_TEST_DATA "/overview/ein_hut.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The "Ein Hut" protocol with line n (1-based) replaced.
QByteArray mit_zeile(int n, const QByteArray& text)
{
    QList<QByteArray> zeilen = ein_hut().split('\n');
    zeilen[n - 1] = text + "\r";
    return zeilen.join('\n');
}

QByteArray erste_zeilen(int n)
{
    const QList<QByteArray> zeilen = ein_hut().split('\n');
    return zeilen.mid(0, n).join('\n') + "\n";
}

protokoll_lesung lies(const QByteArray& bytes)
{
    const std::string datei = bytes.toStdString();
    return protokoll_auslesen(dateizeilen(datei));
}

QByteArray label(int zeile) { return QByteArray::fromStdString(std::string(zaehlzeilen[zeile - 25].beschriftung)); }
QByteArray nachsatz(int zeile) { return QByteArray::fromStdString(std::string(zaehlzeilen[zeile - 25].nachsatz)); }
QByteArray zeitzeile(const QByteArray& zeit) { return "Arbeitszeit:" + QByteArray(26, ' ') + zeit + " min"; }

QString q(const std::string& cp1252) { return from_cp1252(cp1252); }

}  // namespace

class tst_overview_reader : public QObject {
    Q_OBJECT
private slots:
    void lesen_data();
    void lesen();
    void vorlage_data();
    void vorlage();
    void vom_programm_geschrieben();
    void ordner_data();
    void ordner();
    void nur_lesend();
    void kennzahlen_der_klasse();
    void sortieren_data();
    void sortieren();
    void zahlen_data();
    void zahlen();
    void csv();
    void druck();
    void druck_ueber_mehrere_seiten();
    void verlauf();
    void schuelerseite_zeilen();
    void datenordner_data();
    void datenordner();
};

void tst_overview_reader::lesen_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("grund");  // empty: readable
    QTest::addColumn<QList<qint64>>("werte");  // soll richtig sofort falsch grossklein zeigen sekunden

    const QList<qint64> hut{7, 7, 6, 1, 1, 0, 187};
    QByteArray lf = ein_hut();
    lf.replace("\r\n", "\n");
    QByteArray ohne_letztes_ende = ein_hut();
    ohne_letztes_ende.chop(2);
    const QByteArray utf8 = QString::fromLatin1(ein_hut()).toUtf8();

    QTest::newRow("Ein Hut") << ein_hut() << QString() << hut;
    QTest::newRow("LF line ends") << lf << QString() << hut;
    QTest::newRow("no line end after line 35") << ohne_letztes_ende << QString() << hut;
    QTest::newRow("empty lines after line 35") << ein_hut() + "\r\n\r\n" << QString() << hut;
    QTest::newRow("count 0 required") << mit_zeile(25, label(25) + "0" + nachsatz(25)) << QString()
                                      << QList<qint64>{0, 7, 6, 1, 1, 0, 187};
    QTest::newRow("largest count") << mit_zeile(27, label(27) + "2147483647") << QString()
                                   << QList<qint64>{7, 7, 2147483647, 1, 1, 0, 187};
    QTest::newRow("working time 0:00") << mit_zeile(31, zeitzeile("0:00")) << QString() << QList<qint64>{7, 7, 6, 1, 1, 0, 0};
    QTest::newRow("working time 0:59") << mit_zeile(31, zeitzeile("0:59")) << QString() << QList<qint64>{7, 7, 6, 1, 1, 0, 59};
    QTest::newRow("working time 59:59") << mit_zeile(31, zeitzeile("59:59")) << QString()
                                        << QList<qint64>{7, 7, 6, 1, 1, 0, 3599};
    QTest::newRow("working time of hours, edited") << mit_zeile(31, zeitzeile("125:03")) << QString()
                                                   << QList<qint64>{7, 7, 6, 1, 1, 0, 7503};
    QTest::newRow("long name: no date in line 1")
        << mit_zeile(1, "Name: " + QByteArray(35, 'A') + QByteArray(20, ' ') + "TippNach") << QString() << hut;

    QTest::newRow("empty file") << QByteArray() << "leere Datei" << QList<qint64>{};
    QTest::newRow("20 lines") << erste_zeilen(20) << "nur 20 Zeilen statt 35" << QList<qint64>{};
    QTest::newRow("one line of CRs") << QByteArray("Name: A\rB\rC\r") << "nur 1 Zeilen statt 35" << QList<qint64>{};
    QTest::newRow("a 36th line") << ein_hut() + "noch etwas\r\n" << "mehr als 35 Zeilen" << QList<qint64>{};
    QTest::newRow("UTF-8") << utf8 << "UTF-8 statt Windows-1252" << QList<qint64>{};
    QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + utf8 << "UTF-8 statt Windows-1252" << QList<qint64>{};
    QTest::newRow("no head line") << mit_zeile(1, "Einkaufsliste") << "Zeile 1: kein Protokollkopf" << QList<qint64>{};
    QTest::newRow("count no number") << mit_zeile(27, label(27) + "sechs") << "Zeile 27: keine Zahl" << QList<qint64>{};
    QTest::newRow("count missing") << mit_zeile(28, label(28)) << "Zeile 28: keine Zahl" << QList<qint64>{};
    QTest::newRow("count with a blank after it") << mit_zeile(27, label(27) + "6 ") << "Zeile 27: keine Zahl" << QList<qint64>{};
    QTest::newRow("count 1.5") << mit_zeile(29, label(29) + "1.5") << "Zeile 29: keine Zahl" << QList<qint64>{};
    QTest::newRow("negative count") << mit_zeile(28, label(28) + "-1") << "Zeile 28: negative Anzahl" << QList<qint64>{};
    QTest::newRow("negative required") << mit_zeile(25, label(25) + "-7" + nachsatz(25)) << "Zeile 25: negative Anzahl"
                                       << QList<qint64>{};
    QTest::newRow("count beyond 32 bits") << mit_zeile(27, label(27) + "2147483648") << q("Zeile 27: Zahl zu gro\xDF")
                                          << QList<qint64>{};
    QTest::newRow("count of 30 digits") << mit_zeile(30, label(30) + QByteArray(30, '9') + nachsatz(30))
                                        << q("Zeile 30: Zahl zu gro\xDF") << QList<qint64>{};
    QTest::newRow("suffix missing") << mit_zeile(26, label(26) + "7") << q("Zeile 26: keine Z\xE4hlzeile") << QList<qint64>{};
    QTest::newRow("label changed") << mit_zeile(27, "sofort richtig:  6") << q("Zeile 27: keine Z\xE4hlzeile")
                                   << QList<qint64>{};
    QTest::newRow("time without seconds") << mit_zeile(31, zeitzeile("3")) << "Zeile 31: keine Arbeitszeit" << QList<qint64>{};
    QTest::newRow("time 3:7") << mit_zeile(31, zeitzeile("3:7")) << "Zeile 31: keine Arbeitszeit" << QList<qint64>{};
    QTest::newRow("time 3:60") << mit_zeile(31, zeitzeile("3:60")) << "Zeile 31: keine Arbeitszeit" << QList<qint64>{};
    QTest::newRow("time negative") << mit_zeile(31, zeitzeile("-3:07")) << "Zeile 31: keine Arbeitszeit" << QList<qint64>{};
    QTest::newRow("time empty line") << mit_zeile(31, "") << "Zeile 31: keine Arbeitszeit" << QList<qint64>{};
    QTest::newRow("unknown options") << mit_zeile(24, "Vorlage: alles anders") << "Zeile 24: unbekannte Vorlage"
                                     << QList<qint64>{};
    QTest::newRow("options in the wrong order")
        << mit_zeile(24, "Vorlage:   ohne Satzzeichen  ohne Leerzeichen") << "Zeile 24: unbekannte Vorlage" << QList<qint64>{};
}

void tst_overview_reader::lesen()
{
    QFETCH(QByteArray, datei);
    QFETCH(QString, grund);
    QFETCH(QList<qint64>, werte);
    const protokoll_lesung l = lies(datei);
    QCOMPARE(q(l.grund), grund);
    QCOMPARE(l.lesbar, grund.isEmpty());
    if (!l.lesbar)
        return;
    const protokoll_werte& w = l.werte;
    QCOMPARE((QList<qint64>{w.soll, w.richtig, w.sofort, w.falsch, w.grossklein, w.zeigen, w.sekunden}), werte);
    // The figures follow from those counts and nothing else.
    QCOMPARE(sofort_prozent(w).has_value(), w.soll > 0);
    if (w.soll > 0)
        QCOMPARE(*sofort_prozent(w), 100.0 * w.sofort / w.soll);
    QCOMPARE(richtige_pro_minute(w).has_value(), w.sekunden > 0);
    if (w.sekunden > 0)
        QCOMPARE(*richtige_pro_minute(w), w.richtig * 60.0 / w.sekunden);
}

void tst_overview_reader::vorlage_data()
{
    QTest::addColumn<QByteArray>("zeile");
    QTest::addColumn<QString>("optionen");  // u: unchanged, k: small, g: capitals, l: no blanks, s: no punctuation
    QTest::newRow("no changes") << QByteArray("Vorlage: ohne \xC4nderungen am Text") << "u";
    QTest::newRow("small letters") << QByteArray("Vorlage: nur Kleinbuchstaben") << "k";
    QTest::newRow("capitals, no punctuation") << QByteArray("Vorlage: nur Gro\xDF" "buchstaben  ohne Satzzeichen") << "gs";
    QTest::newRow("only blanks removed") << QByteArray("Vorlage:   ohne Leerzeichen") << "l";
    QTest::newRow("all three changes") << QByteArray("Vorlage: nur Kleinbuchstaben  ohne Leerzeichen  ohne Satzzeichen")
                                       << "kls";
}

void tst_overview_reader::vorlage()
{
    QFETCH(QByteArray, zeile);
    QFETCH(QString, optionen);
    const protokoll_lesung l = lies(mit_zeile(24, zeile));
    QVERIFY2(l.lesbar, l.grund.c_str());
    const protokoll_werte& w = l.werte;
    QString gelesen;
    for (auto [flag, c] : {std::pair{w.unveraendert, 'u'}, {w.kleinbuchstaben, 'k'}, {w.grossbuchstaben, 'g'},
                           {w.ohne_leerzeichen, 'l'}, {w.ohne_satzzeichen, 's'}})
        if (flag)
            gelesen += QLatin1Char(c);
    QCOMPARE(gelesen, optionen);
    QCOMPARE(QByteArray::fromStdString(vorlage_text(w)), zeile);
}

// A protocol stored by the program's own "fertig" reads back with its counts and time.
void tst_overview_reader::vom_programm_geschrieben()
{
    working_folder folder;
    fixed_clock clock(uhrzeit(10, 3, 7), "16.12.2026");
    scoped_clock clock_in_use(clock);
    auto state = std::make_unique<shared_state>();
    state->datpfad = "daten\\";
    ein_hut_beendet(*state);
    state->startzeit = 10 / 24.0;
    state->Satzzeichen = 1;
    state->veraenderung = true;
    protokoll_abschluss(*state);
    protokoll_auswertung(*state);
    protokoll_kopf(*state, "Anna");
    state->protordner = protokoll_ordner(state->datpfad, "Anna");
    create_folders(state->protordner).ok();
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
    QCOMPARE(w.zeilen[0], std::string("Ein Hut "));
    QCOMPARE(w.marken[0], std::string("....<..#"));
}

void tst_overview_reader::ordner_data()
{
    QTest::addColumn<QString>("eintrag");   // a name in the pupil's folder; a trailing "/" makes it a folder
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("grund");
    QTest::newRow("01.txt") << "01.txt" << ein_hut() << 1 << QString();
    QTest::newRow("99.txt") << "99.txt" << ein_hut() << 99 << QString();
    QTest::newRow("capital extension") << "07.TXT" << ein_hut() << 7 << QString();
    QTest::newRow("damaged 02.txt") << "02.txt" << erste_zeilen(3) << 2 << "nur 3 Zeilen statt 35";
    QTest::newRow("empty 03.txt") << "03.txt" << QByteArray() << 3 << "leere Datei";
    QTest::newRow("folder named 04.txt") << "04.txt/" << QByteArray() << 4 << "ein Ordner, keine Datei";
    QTest::newRow("100.txt") << "100.txt" << ein_hut() << 0 << q("Nummer au\xDF" "erhalb von 01 bis 99");
    QTest::newRow("00.txt") << "00.txt" << ein_hut() << 0 << q("Nummer au\xDF" "erhalb von 01 bis 99");
    QTest::newRow("5.txt") << "5.txt" << ein_hut() << 0 << "kein Protokollname";
    QTest::newRow("notes") << "Notizen.doc" << QByteArray("x") << 0 << "kein Protokollname";
    QTest::newRow("larger than a protocol can be") << "08.txt" << ein_hut() + QByteArray(64 * 1024, '\n') << 8
                                                   << q("zu gro\xDF f\xFCr ein Protokoll");
    QTest::newRow("just small enough: 64 KiB of lines")
        << "08.txt" << ein_hut() + QByteArray(64 * 1024 - ein_hut().size(), '\n') << 8 << QString();
}

void tst_overview_reader::ordner()
{
    QFETCH(QString, eintrag);
    QFETCH(QByteArray, inhalt);
    QFETCH(int, nummer);
    QFETCH(QString, grund);
    working_folder folder;
    if (eintrag.endsWith('/'))
        QVERIFY(QDir().mkpath("d/TippNachProt/Anna/" + eintrag));
    else
        folder.write("d/TippNachProt/Anna/" + eintrag, inhalt);
    folder.write("d/TippNachProt/Anna/10.txt", ein_hut());

    const klasse k = klasse_lesen("d\\");
    QCOMPARE(k.schueler.size(), std::size_t(1));
    const schueler_ordner& s = k.schueler[0];
    QCOMPARE(s.name, std::string("Anna"));
    QCOMPARE(s.eintraege.size(), std::size_t(2));
    // Protocols in order of number, then the entries that are none.
    const protokoll_eintrag& e = nummer >= 1 && nummer < 10 ? s.eintraege[0] : s.eintraege[1];
    QCOMPARE(QString::fromStdString(e.datei), eintrag.chopped(eintrag.endsWith('/') ? 1 : 0));
    QCOMPARE(e.nummer, nummer);
    QCOMPARE(q(e.lesung.grund), grund);
    QCOMPARE(lesbare_protokolle(s).size(), std::size_t(grund.isEmpty() ? 2 : 1));
    // A damaged entry is left out of every figure: the row counts only the readable protocols.
    QCOMPARE(zeile_von(s).protokolle, grund.isEmpty() ? 2 : 1);
    QCOMPARE(zeile_von(s).nicht_lesbar, grund.isEmpty() ? 0 : 1);
}

// A read-only data folder reads in full, and reading leaves every entry as it was.
void tst_overview_reader::nur_lesend()
{
    working_folder folder;
    folder.write(QString::fromUtf8("d/TippNachProt/J\xC3\xBCrgen/01.txt"), ein_hut());
    folder.write("d/TippNachProt/Anna/01.txt", ein_hut());
    folder.write("d/TippNachProt/Anna/02.txt", "kaputt");
    folder.write("d/TippNachProt/notiz.txt", "keine Schülerin");
    const QString wurzel = folder.path() + "/d";
    auto stand = [&wurzel] {
        QStringList liste;
        QDirIterator it(wurzel, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            liste << QString("%1 %2 %3 %4").arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch())
                         .arg(int(info.permissions()));
        }
        liste.sort();
        return liste;
    };
    for (const QString& p : {QString("d/TippNachProt/Anna"), QString::fromUtf8("d/TippNachProt/J\xC3\xBCrgen"),
                             QString("d/TippNachProt"), QString("d")})
        QVERIFY(::chmod(QFile::encodeName(folder.path() + "/" + p).constData(), 0555) == 0);
    const QStringList vorher = stand();

    const klasse k = klasse_lesen("d\\");
    QCOMPARE(k.schueler.size(), std::size_t(2));
    QCOMPARE(k.schueler[0].name, std::string("Anna"));
    QCOMPARE(k.schueler[1].name, std::string("J\xFCrgen"));
    QCOMPARE(lesbare_protokolle(k.schueler[1]).size(), std::size_t(1));
    QCOMPARE(stand(), vorher);

    for (const QString& p : {QString("d"), QString("d/TippNachProt"), QString("d/TippNachProt/Anna"),
                             QString::fromUtf8("d/TippNachProt/J\xC3\xBCrgen")})
        ::chmod(QFile::encodeName(folder.path() + "/" + p).constData(), 0755);
}

void tst_overview_reader::kennzahlen_der_klasse()
{
    working_folder folder;
    folder.write("d/TippNachProt/Anna/01.txt", ein_hut());
    // Anna's second protocol: 10 required, 9 at the first try, 1:00 min, 10 right inputs.
    QByteArray zweites = mit_zeile(25, label(25) + "10" + nachsatz(25));
    {
        QList<QByteArray> z = zweites.split('\n');
        z[0] = "Name: Anna" + QByteArray(26, ' ') + "TippNachProtokoll, 18.12.2026\r";
        z[25] = label(26) + "10" + nachsatz(26) + "\r";
        z[26] = label(27) + "9\r";
        z[27] = label(28) + "3\r";
        z[30] = zeitzeile("1:00") + "\r";
        zweites = z.join('\n');
    }
    folder.write("d/TippNachProt/Anna/02.txt", zweites);
    folder.write("d/TippNachProt/Anna/03.txt", "nicht lesbar");
    folder.write("d/TippNachProt/Ben/01.txt", mit_zeile(31, zeitzeile("0:00")));
    QVERIFY(QDir().mkpath("d/TippNachProt/Cem"));

    const klasse k = klasse_lesen("d\\");
    QCOMPARE(k.schueler.size(), std::size_t(3));
    const klassen_zeile anna = zeile_von(k.schueler[0]);
    QCOMPARE(anna.protokolle, 2);
    QCOMPARE(anna.nicht_lesbar, 1);
    QCOMPARE(anna.datum, std::string("18.12.2026"));
    QCOMPARE(*anna.letztes.wert[0], 90.0);
    QCOMPARE(*anna.letztes.wert[1], 3.0);
    QCOMPARE(*anna.letztes.wert[4], 60.0);
    QCOMPARE(*anna.letztes.wert[5], 10.0);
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

    const klassen_zeile klasse = gesamtzeile(k);
    QVERIFY(klasse.gesamt);
    QCOMPARE(klasse.protokolle, 3);
    QCOMPARE(klasse.nicht_lesbar, 1);
    QCOMPARE(klasse.datum, std::string("18.12.2026"));
    // Last protocols: Anna's second and Ben's; all protocols: three.
    QCOMPARE(*klasse.letztes.wert[0], (90.0 + 600.0 / 7) / 2);
    QCOMPARE(*klasse.mittel.wert[0], (600.0 / 7 + 90.0 + 600.0 / 7) / 3);
    QCOMPARE(*klasse.letztes.wert[5], 10.0);
    QCOMPARE(*klasse.mittel.wert[5], (7 * 60.0 / 187 + 10.0) / 2);
}

void tst_overview_reader::sortieren_data()
{
    QTest::addColumn<int>("spalte");
    QTest::addColumn<bool>("absteigend");
    QTest::addColumn<QStringList>("namen");
    QTest::newRow("name A-Z") << int(spalte::name) << false << QStringList{"anna", "Ben", "Cem", "Dora"};
    QTest::newRow("name Z-A") << int(spalte::name) << true << QStringList{"Dora", "Cem", "Ben", "anna"};
    QTest::newRow("per cent, largest first, empty last") << int(spalte::letztes_prozent) << true
                                                         << QStringList{"Ben", "Dora", "anna", "Cem"};
    QTest::newRow("per cent, smallest first, empty last") << int(spalte::letztes_prozent) << false
                                                          << QStringList{"anna", "Dora", "Ben", "Cem"};
    QTest::newRow("protocols, equal ones keep their order") << int(spalte::protokolle) << false
                                                            << QStringList{"Cem", "Ben", "Dora", "anna"};
    QTest::newRow("date") << int(spalte::datum) << true << QStringList{"Dora", "anna", "Ben", "Cem"};
}

void tst_overview_reader::sortieren()
{
    QFETCH(int, spalte);
    QFETCH(bool, absteigend);
    QFETCH(QStringList, namen);
    auto zeile = [](const char* name, int protokolle, std::optional<double> prozent, int datum) {
        klassen_zeile z;
        z.name = name;
        z.protokolle = protokolle;
        z.letztes.wert[0] = prozent;
        z.datum_schluessel = datum;
        return z;
    };
    std::vector<klassen_zeile> zeilen{zeile("Cem", 0, std::nullopt, 0), zeile("Ben", 2, 95.0, 20261201),
                                      zeile("Dora", 2, 80.0, 20261218), zeile("anna", 3, 50.0, 20261216)};
    zeilen_sortieren(zeilen, static_cast<::spalte>(spalte), absteigend);
    QStringList gelesen;
    for (const auto& z : zeilen)
        gelesen << QString::fromStdString(z.name);
    QCOMPARE(gelesen, namen);
}

void tst_overview_reader::zahlen_data()
{
    QTest::addColumn<int>("spalte");
    QTest::addColumn<bool>("gesamt");
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("text");
    QTest::newRow("per cent") << int(spalte::letztes_prozent) << false << 600.0 / 7 << "85,7";
    QTest::newRow("per cent 100") << int(spalte::mittel_prozent) << false << 100.0 << "100,0";
    QTest::newRow("count of the last") << int(spalte::letztes_falsch) << false << 3.0 << "3";
    QTest::newRow("mean count") << int(spalte::mittel_falsch) << false << 4.0 / 3 << "1,3";
    QTest::newRow("class row count") << int(spalte::letztes_zeigen) << true << 0.5 << "0,5";
    QTest::newRow("time 3:07") << int(spalte::letztes_zeit) << false << 187.0 << "3:07";
    QTest::newRow("time 0:00") << int(spalte::letztes_zeit) << false << 0.0 << "0:00";
    QTest::newRow("time of hours") << int(spalte::mittel_zeit) << false << 7503.4 << "125:03";
    QTest::newRow("mean time rounds") << int(spalte::mittel_zeit) << false << 59.5 << "1:00";
    QTest::newRow("speed") << int(spalte::letztes_tempo) << false << 7 * 60.0 / 187 << "2,2";
    QTest::newRow("huge speed") << int(spalte::letztes_tempo) << false << 2147483647.0 * 60 << "128849018820,0";
}

void tst_overview_reader::zahlen()
{
    QFETCH(int, spalte);
    QFETCH(bool, gesamt);
    QFETCH(double, wert);
    QFETCH(QString, text);
    klassen_zeile z;
    z.gesamt = gesamt;
    const int i = spalte - int(spalte::letztes_prozent);
    (i < kennzahlen_zahl ? z.letztes : z.mittel).wert[i % kennzahlen_zahl] = wert;
    QCOMPARE(QString::fromStdString(zellen_text(z, static_cast<::spalte>(spalte))), text);
    klassen_zeile leer;
    QCOMPARE(QString::fromStdString(zellen_text(leer, static_cast<::spalte>(spalte))), "-");
}

// UTF-8 with a byte order mark, semicolons, decimal commas, CR LF; empty cells for figures
// that cannot be had; a name with a semicolon quoted.
void tst_overview_reader::csv()
{
    klassen_zeile juergen;
    juergen.name = "J\xFCrgen";
    juergen.protokolle = 2;
    juergen.datum = "16.12.2026";
    juergen.letztes.wert = {600.0 / 7, 1, 1, 0, 187, 7 * 60.0 / 187};
    juergen.mittel.wert = {90.0, 1.5, 0.5, 0, 123.5, std::nullopt};
    klassen_zeile seltsam;
    seltsam.name = "a;b\"c";
    klassen_zeile klasse;
    klasse.name = "Klasse";
    klasse.gesamt = true;
    klasse.protokolle = 2;
    klasse.datum = "16.12.2026";
    klasse.letztes.wert = juergen.letztes.wert;
    klasse.mittel.wert = juergen.mittel.wert;

    const std::string bytes = klasse_csv({juergen, seltsam}, klasse);
    const std::string erwartet =
        "\xEF\xBB\xBF"
        "Name;Protokolle;letztes am;sofort richtig %;falsch;gro\xC3\x9F/klein;Text zeigen;Arbeitszeit in min;"
        "richtige/min;\xC3\x98 sofort richtig %;\xC3\x98 falsch;\xC3\x98 gro\xC3\x9F/klein;\xC3\x98 Text zeigen;"
        "\xC3\x98 Arbeitszeit in min;\xC3\x98 richtige/min\r\n"
        "J\xC3\xBCrgen;2;16.12.2026;85,7;1;1;0;3,12;2,2;90,0;1,5;0,5;0,0;2,06;\r\n"
        "\"a;b\"\"c\";0;;;;;;;;;;;;;\r\n"
        "Klasse;2;16.12.2026;85,7;1,0;1,0;0,0;3,12;2,2;90,0;1,5;0,5;0,0;2,06;\r\n";
    QCOMPARE(QByteArray::fromStdString(bytes), QByteArray::fromStdString(erwartet));
}

void tst_overview_reader::druck()
{
    klassen_zeile anna;
    anna.name = "Anna";
    anna.protokolle = 1;
    anna.datum = "16.12.2026";
    anna.letztes.wert = {600.0 / 7, 1, 1, 0, 187, 7 * 60.0 / 187};
    anna.mittel.wert = anna.letztes.wert;
    klassen_zeile klasse = anna;
    klasse.name = "Klasse";
    klasse.gesamt = true;

    recording_printer drucker;
    QVERIFY(klasse_drucken(drucker, "Protokoll\xFC" "bersicht  d\\", {anna}, klasse).ok());
    const QStringList ops = to_list(drucker.page.operations);
    // Name 12, protocols 5, date 10, then per group two blanks and six figures of 6, 6, 6, 6, 7
    // and 6 characters, each after a blank: 119 characters.
    const QString kopf = "Name        " " Prot." " letztes am" "  " "  sof.% falsch  gr/kl  zeig.    Zeit  r/min"
                         "  " "  sof.% falsch  gr/kl  zeig.    Zeit  r/min";
    const QString zeile = "Anna        " "     1" " 16.12.2026" "  " "   85,7      1      1      0    3:07    2,2"
                          "  " "   85,7    1,0    1,0    0,0    3:07    2,2";
    const QString gesamt = "Klasse      " "     1" " 16.12.2026" "  " "   85,7    1,0    1,0    0,0    3:07    2,2"
                           "  " "   85,7    1,0    1,0    0,0    3:07    2,2";
    QCOMPARE(kopf.size(), 119);
    QCOMPARE(ops, (QStringList{
                      "BeginDoc()", "SetMapMode(MM_LOMETRIC)", "SetTextAlign(0)", "brush_colour(255,255,255)",
                      "pen_colour(0,0,0)", "pen_width(3)",
                      "font_name(courier new)", "font_height(40)", "font_colour(0,0,0)", "font_bold(1)",
                      QString::fromLatin1("TextOut(100,-50,Protokoll\xFC" "bersicht  d\\)"),
                      "font_name(courier new)", "font_height(28)", "font_colour(0,0,0)", "font_bold(1)",
                      "TextOut(100,-150," + QString(32, ' ') + "letztes Protokoll" + QString(28, ' ')
                          + "Mittel aller Protokolle)",
                      "TextOut(100,-190," + kopf + ")",
                      "MoveTo(100,-235)", "LineTo(1870,-235)",
                      "font_name(courier new)", "font_height(28)", "font_colour(0,0,0)", "font_bold(0)",
                      "TextOut(100,-250," + zeile + ")",
                      "MoveTo(100,-297)", "LineTo(1870,-297)",
                      "font_name(courier new)", "font_height(28)", "font_colour(0,0,0)", "font_bold(1)",
                      "TextOut(100,-307," + gesamt + ")",
                      "EndDoc()"}));

    recording_printer kein_drucker;
    kein_drucker.fail_begin = true;
    QCOMPARE(klasse_drucken(kein_drucker, "x", {anna}, klasse).code, io_code::no_default_printer);
}

// 60 pupils: 55 rows on the first page, 5 and the class row on the second, each page with
// its column heads.
void tst_overview_reader::druck_ueber_mehrere_seiten()
{
    std::vector<klassen_zeile> zeilen(60);
    for (int i = 0; i < 60; ++i)
        zeilen[i].name = std::to_string(i).insert(0, 1, 'S');
    klassen_zeile klasse;
    klasse.name = "Klasse";
    klasse.gesamt = true;
    recording_printer drucker;
    QVERIFY(klasse_drucken(drucker, "t", zeilen, klasse).ok());
    QCOMPARE(drucker.documents, 2);
    QStringList zeilen_texte;
    int seite = 0;
    QList<int> je_seite{0, 0};
    for (const std::string& op : drucker.page.operations) {
        if (op == "BeginDoc()")
            ++seite;
        if (op.starts_with("TextOut(100,-190,Name"))
            zeilen_texte << "kopf";
        if (op.starts_with("TextOut(100,") && op.find(",S") != std::string::npos)
            ++je_seite[seite - 1];
    }
    QCOMPARE(je_seite, (QList<int>{55, 5}));
    QCOMPARE(zeilen_texte.size(), 2);
    QVERIFY(drucker.page.operations[drucker.page.operations.size() - 2].starts_with("TextOut(100,-475,Klasse"));
}

void tst_overview_reader::verlauf()
{
    recording_surface s;
    verlauf_zeichnen(s, {{1, 50.0, 20.0}, {2, std::nullopt, 10.0}, {3, 100.0, std::nullopt}}, 400, 200);
    const QStringList ops = to_list(s.operations);
    QCOMPARE(ops.mid(0, 6), (QStringList{"SetMapMode(MM_TEXT)", "SetTextAlign(0)", "pen_width(1)",
                                          "pen_colour(255,255,255)", "brush_colour(255,255,255)", "Rectangle(0,0,400,200)"}));
    // Plot area 50..350 × 30..170: per cent on 0..100, speed on 0..20.
    const int gruen = ops.indexOf("pen_colour(0,128,0)");
    QVERIFY(gruen > 0);
    QCOMPARE(ops.mid(gruen, 10), (QStringList{"pen_colour(0,128,0)", "pen_width(2)", "MoveTo(50,100)",
                                               "MoveTo(350,30)", "pen_width(7)", "MoveTo(50,100)", "LineTo(50,100)",
                                               "MoveTo(350,30)", "LineTo(350,30)", "pen_colour(0,0,255)"}));
    QCOMPARE(ops.mid(gruen + 10, 4), (QStringList{"pen_width(2)", "MoveTo(50,30)", "LineTo(200,100)", "pen_width(7)"}));
    QVERIFY(ops.contains("TextOut(356,23,20)"));
    QCOMPARE(tempo_skala({{1, 0.0, 0.5}}), 10);
    QCOMPARE(tempo_skala({{1, 0.0, 31.0}}), 40);
    QCOMPARE(tempo_skala({{1, 0.0, 1e300}}), 1000000000);
    recording_surface leer;
    verlauf_zeichnen(leer, {}, 10, 10);  // no points, a window smaller than the margins
    QVERIFY(!leer.operations.empty());
}

void tst_overview_reader::schuelerseite_zeilen()
{
    schueler_ordner s;
    s.name = "Anna";
    s.eintraege.push_back({"01.txt", 1, lies(ein_hut())});
    s.eintraege.push_back({"02.txt", 2, lies(QByteArray())});
    using art = seiten_zeile::art;
    const auto zeilen = schuelerseite(s);
    QCOMPARE(zeilen.size(), std::size_t(7));
    QCOMPARE(zeilen[0].was, art::kopf);
    QCOMPARE(q(zeilen[0].text), q("01.txt   16.12.2026   Vorlage: ohne \xC4nderungen am Text"));
    QCOMPARE(q(zeilen[1].text), q("         sofort richtig 85,7 %   falsch 1   gro\xDF/klein 1   Text zeigen 0   "
                                  "Arbeitszeit 3:07   richtige/min 2,2"));
    QCOMPARE(zeilen[2].text, std::string("         Ein Hut "));
    QCOMPARE(zeilen[3].was, art::marken);
    QCOMPARE(zeilen[3].text, std::string("         ....<..#"));
    QCOMPARE(zeilen[5].was, art::nicht_lesbar);
    QCOMPARE(zeilen[5].text, std::string("02.txt   nicht lesbar: leere Datei"));
    QCOMPARE(marken_farbe('.'), colour::green);
    for (char c : {'>', '<', '!', 'z'})
        QCOMPARE(marken_farbe(c), colour::red);
    QCOMPARE(marken_farbe('#'), colour::blue);
    QCOMPARE(marken_farbe(' '), colour::black);
}

void tst_overview_reader::datenordner_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QByteArray>("dateipfad");  // "-": no dateipfad.ina
    QTest::addColumn<QByteArray>("datpfad");
    QTest::addColumn<int>("fehler");
    QTest::addColumn<bool>("erststart");
    QTest::newRow("dateipfad.ina names the folder") << QStringList{} << QByteArray("Daten\\Klasse 3\\\r\n")
                                                    << QByteArray("Daten\\Klasse 3\\") << 0 << false;
    QTest::newRow("only the first line counts") << QStringList{} << QByteArray("C:\\D\\\r\nanderes\r\n")
                                                << QByteArray("C:\\D\\") << 0 << false;
    QTest::newRow("dateipfad.ina missing") << QStringList{} << QByteArray("-") << QByteArray() << io_code::file_not_found
                                           << false;
    QTest::newRow("empty dateipfad.ina") << QStringList{} << QByteArray() << QByteArray() << 0 << false;
    QTest::newRow("first-run mark") << QStringList{} << QByteArray("x\r\n") << QByteArray() << 0 << true;
    QTest::newRow("capital X is a folder") << QStringList{} << QByteArray("X\r\n") << QByteArray("X") << 0 << false;
    QTest::newRow("argument wins") << QStringList{"/srv/klasse"} << QByteArray("x\r\n") << QByteArray("/srv/klasse\\") << 0
                                   << false;
    QTest::newRow("argument with separator") << QStringList{"klasse/"} << QByteArray("-") << QByteArray("klasse/") << 0
                                             << false;
    QTest::newRow("argument with umlaut") << QStringList{QString::fromUtf8("Gr\xC3\xBCn")} << QByteArray("-")
                                          << QByteArray("Gr\xFCn\\") << 0 << false;
}

void tst_overview_reader::datenordner()
{
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, dateipfad);
    QFETCH(QByteArray, datpfad);
    QFETCH(int, fehler);
    QFETCH(bool, erststart);
    working_folder folder;
    if (dateipfad != "-")
        folder.write("dateipfad.ina", dateipfad);
    std::vector<std::string> args;
    for (const QString& a : argumente)
        args.push_back(a.toStdString());
    const uebersicht_start start = datenordner_bestimmen(args);
    QCOMPARE(QByteArray::fromStdString(start.datpfad), datpfad);
    QCOMPARE(start.fehler.code, fehler);
    QCOMPARE(start.erststart, erststart);
}

QTEST_MAIN(tst_overview_reader)
#include "tst_overview_reader.moc"
