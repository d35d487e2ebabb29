// The protocol overview's window driven as a teacher drives it: the class table with its
// class row, sorting by a click on a column head, a pupil's page by double click and by
// Enter, the CSV export, printing with and without a printer, and a read-only data folder
// that the whole session leaves as it found it.

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

#include "overview/overview_window.h"
#include "overview/pupil_page.h"
#include "surface/canvas_widget.h"
#include "surface/printer_port.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"

namespace {

QByteArray ein_hut()
{
    QFile datei(QStringLiteral(ZORBEL_TEST_DATA "/overview/ein_hut.txt"));
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

// The "Ein Hut" protocol with other counts in lines 25 to 27 and another working time.
QByteArray protokoll(int soll, int sofort, const QByteArray& zeit, const QByteArray& datum = "16.12.2026")
{
    QList<QByteArray> z = ein_hut().split('\n');
    z[0] = "Name: x" + QByteArray(29, ' ') + "TippNachProtokoll, " + datum + "\r";
    z[24] = "ges. Text erfordert:                  " + QByteArray::number(soll) + " richtige Eingaben\r";
    z[25] = "Arbeit beendet nach der        ( # )  " + QByteArray::number(soll) + ". richtigen Eingabe\r";
    z[26] = "sofort richtige Eingaben:      ( . )  " + QByteArray::number(sofort) + "\r";
    z[30] = "Arbeitszeit:" + QByteArray(26, ' ') + zeit + " min\r";
    return z.join('\n');
}

QString zelle(QTableWidget* t, int zeile, spalte s) { return t->item(zeile, int(s))->text(); }

QList<int> breiten_von(QTableWidget* t)
{
    QList<int> liste;
    for (int s = 0; s < t->columnCount(); ++s)
        liste << t->columnWidth(s);
    return liste;
}

QStringList namen(QTableWidget* t)
{
    QStringList liste;
    for (int i = 0; i < t->rowCount(); ++i)
        liste << t->item(i, 0)->text();
    return liste;
}

QStringList stand_von(const QString& wurzel)
{
    QStringList liste;
    QDirIterator lauf(wurzel, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (lauf.hasNext()) {
        const QFileInfo dateiinfo(lauf.next());
        liste << QString("%1 %2 %3 %4")
                     .arg(dateiinfo.filePath())
                     .arg(dateiinfo.size())
                     .arg(dateiinfo.lastModified().toMSecsSinceEpoch())
                     .arg(int(dateiinfo.permissions()));
    }
    liste.sort();
    return liste;
}

// A class: Anna 90 % then 100 %, Ben 50 % with a damaged file, Jürgen 85,7 %, Cem with no
// readable protocol at all.
struct klasse_im_ordner {
    working_folder ordner;
    klasse_im_ordner()
    {
        ordner.write("d/TippNachProt/Anna/01.txt", protokoll(10, 9, "1:00", "01.12.2026"));
        ordner.write("d/TippNachProt/Anna/02.txt", protokoll(10, 10, "2:00", "18.12.2026"));
        ordner.write("d/TippNachProt/Ben/01.txt", protokoll(10, 5, "0:30"));
        ordner.write("d/TippNachProt/Ben/02.txt", "Name: Ben\r\n");
        ordner.write(QString::fromUtf8("d/TippNachProt/J\xC3\xBCrgen/01.txt"), ein_hut());
        ordner.write("d/TippNachProt/Cem/05.txt", QByteArray());
    }
};

// Counts the cells that go through the style's own item painting.
class zaehlender_stil : public QProxyStyle {
public:
    mutable int zellen = 0;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        zellen += element == CE_ItemViewItem;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

class tst_overview : public QObject {
    Q_OBJECT
private:
    QTemporaryDir cache_ordner;

private slots:
    // The overview keeps its figures in the user's cache folder; the tests keep theirs apart.
    void initTestCase() { qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_ordner.path())); }
    void cleanup() { set_export_name_hook({}); }

    void tabelle_mit_klassenzeile()
    {
        klasse_im_ordner k;
        TProtokolle w("d\\");
        w.show();
        QTableWidget* t = w.findChild<QTableWidget*>("tabelle");
        QCOMPARE(namen(t), (QStringList{"Anna", "Ben", "Cem", QString::fromUtf8("J\xC3\xBCrgen"), "Klasse"}));
        QCOMPARE(t->columnCount(), 15);
        QCOMPARE(t->horizontalHeaderItem(int(spalte::letztes_prozent))->text(), "sofort richtig %");
        QCOMPARE(zelle(t, 0, spalte::protokolle), "2");
        QCOMPARE(zelle(t, 0, spalte::datum), "18.12.2026");
        QCOMPARE(zelle(t, 0, spalte::letztes_prozent), "100,0");
        QCOMPARE(zelle(t, 0, spalte::mittel_prozent), "95,0");
        QCOMPARE(zelle(t, 0, spalte::mittel_zeit), "1:30");
        QCOMPARE(zelle(t, 0, spalte::letztes_tempo), "5,0");
        QCOMPARE(zelle(t, 1, spalte::protokolle), "1");
        QCOMPARE(zelle(t, 1, spalte::letztes_tempo), "20,0");
        QCOMPARE(zelle(t, 2, spalte::protokolle), "0");
        QCOMPARE(zelle(t, 2, spalte::letztes_prozent), "-");
        // The class row: 4 protocols; the mean of the last ones (100, 50, 85,7) and of all four.
        QCOMPARE(zelle(t, 4, spalte::protokolle), "4");
        QCOMPARE(zelle(t, 4, spalte::datum), "18.12.2026");
        QCOMPARE(zelle(t, 4, spalte::letztes_prozent), "78,6");
        QCOMPARE(zelle(t, 4, spalte::mittel_prozent), "81,4");
        QCOMPARE(zelle(t, 4, spalte::letztes_falsch), "1,0");
        QVERIFY(t->item(4, 0)->font().bold());
        QVERIFY(w.findChild<QLabel*>("status")->text().contains("2 nicht lesbar"));
    }

    // The overview comes up as every window of the program does: over the whole screen,
    // already at that size when it is first shown.
    void oeffnet_ueber_den_ganzen_bildschirm()
    {
        klasse_im_ordner k;
        TProtokolle w("d\\");
        w.oeffnen();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(w.geometry(), w.screen()->availableGeometry());
    }

    // A class of thirty and its class row fit on a school laptop's screen without scrolling.
    void dreissig_schueler_ohne_blaettern()
    {
        working_folder ordner;
        for (int i = 1; i <= 30; ++i)
            ordner.write(QString("d/TippNachProt/Kind %1/01.txt").arg(i), ein_hut());
        TProtokolle w("d\\");
        w.oeffnen();
        w.setWindowState(Qt::WindowNoState);
        w.setGeometry(0, 0, 1366, 768 - 40);  // below a task bar
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableWidget* t = w.findChild<QTableWidget*>("tabelle");
        QCOMPARE(t->rowCount(), 31);
        QTRY_COMPARE(t->verticalScrollBar()->maximum(), 0);
        QVERIFY(t->rowViewportPosition(30) + t->rowHeight(30) <= t->viewport()->height());
        // Still room for the letters: a row is taller than its text.
        QVERIFY(t->rowHeight(0) > t->fontMetrics().height());
    }

    // Every column takes the width of its widest text or head, never cutting a name or a
    // figure short: the same widths Qt's own measuring of every cell gives.
    void spalten_so_breit_wie_ihr_text()
    {
        klasse_im_ordner k;
        k.ordner.write("d/TippNachProt/Bartholomäus-Maximilian von Wolkenstein/01.txt", ein_hut());
        TProtokolle w("d\\");
        w.show();
        QTableWidget* t = w.findChild<QTableWidget*>("tabelle");
        const QList<int> breiten = breiten_von(t);
        t->resizeColumnsToContents();
        QCOMPARE(breiten, breiten_von(t));
        // The long name decides its column, the bold class row its own cells.
        QVERIFY(breiten[0] > t->horizontalHeader()->sectionSizeHint(0));

        // In a larger font, filled again by sorting, the widths follow the font.
        QFont gross = t->font();
        gross.setPixelSize(2 * QFontMetrics(gross).height());
        t->setFont(gross);
        w.spalteKlick(int(spalte::protokolle));
        const QList<int> neu = breiten_von(t);
        t->resizeColumnsToContents();
        QCOMPARE(neu, breiten_von(t));
        QVERIFY(neu[0] > breiten[0]);
    }

    // The table paints its cells itself, and they look exactly as Qt's own painting makes
    // them: the plain cells, the bold class row on its grey, the selected row, the cell with
    // the focus and a column too narrow for its names.
    void zellen_wie_qt_sie_malt_data()
    {
        QTest::addColumn<int>("gewaehlt");
        QTest::addColumn<int>("schmale_spalte");
        QTest::addColumn<bool>("alle_schlicht");
        QTest::newRow("wie geoeffnet") << -1 << -1 << true;
        QTest::newRow("eine Zeile gewaehlt") << 1 << -1 << false;
        QTest::newRow("die Klassenzeile gewaehlt") << 4 << -1 << false;
        QTest::newRow("Namen zu lang fuer die Spalte") << -1 << 0 << false;
        QTest::newRow("Datum zu lang fuer die Spalte") << 2 << int(spalte::datum) << false;
    }
    void zellen_wie_qt_sie_malt()
    {
        QFETCH(int, gewaehlt);
        QFETCH(int, schmale_spalte);
        QFETCH(bool, alle_schlicht);
        klasse_im_ordner k;
        k.ordner.write("d/TippNachProt/Bartholomäus-Maximilian von Wolkenstein/01.txt", ein_hut());
        TProtokolle w("d\\");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableWidget* t = w.findChild<QTableWidget*>("tabelle");
        zaehlender_stil stil;
        t->setStyle(&stil);
        if (gewaehlt >= 0) {
            t->setFocus();
            t->setCurrentCell(gewaehlt, 1);
        }
        if (schmale_spalte >= 0)
            t->setColumnWidth(schmale_spalte, t->columnWidth(schmale_spalte) / 2);

        const QImage eigen = t->viewport()->grab().toImage();
        const int von_qt_gemalt = stil.zellen;
        t->setItemDelegate(new QStyledItemDelegate(t));
        stil.zellen = 0;
        const QImage von_qt = t->viewport()->grab().toImage();
        const int zellen = stil.zellen;
        t->setStyle(nullptr);

        QCOMPARE(eigen.size(), von_qt.size());
        QVERIFY(eigen == von_qt);
        // Only what is not a plain fitting cell went Qt's way (of the cells in sight).
        QVERIFY(zellen >= 2 * t->rowCount());
        if (alle_schlicht)
            QVERIFY(von_qt_gemalt <= 1);  // the current cell, if the table has the focus
        else
            QVERIFY(von_qt_gemalt > 0 && von_qt_gemalt < zellen / 2);
    }

    // The table's heads behave as a table view's own and are measured again when their
    // font changes; widths set by hand leave their height alone.
    void spaltenkoepfe_wie_die_einer_tabelle()
    {
        klasse_im_ordner k;
        TProtokolle w("d\\");
        w.show();
        QTableWidget* t = w.findChild<QTableWidget*>("tabelle");
        QTableWidget gewoehnlich(1, t->columnCount());
        QHeaderView* eigen = t->horizontalHeader();
        QHeaderView* qt = gewoehnlich.horizontalHeader();
        QCOMPARE(eigen->sectionsClickable(), qt->sectionsClickable());
        QCOMPARE(eigen->highlightSections(), qt->highlightSections());
        QCOMPARE(eigen->defaultAlignment(), qt->defaultAlignment());
        QCOMPARE(eigen->orientation(), Qt::Horizontal);
        QVERIFY(eigen->isVisible());
        QCOMPARE(eigen->height(), eigen->sizeHint().height());

        const int hoehe = eigen->sizeHint().height();
        t->setColumnWidth(0, 300);
        QCOMPARE(eigen->sizeHint().height(), hoehe);
        for (int s = 0; s < t->columnCount(); ++s)
            QVERIFY(t->columnWidth(s) >= eigen->sectionSizeHint(s) || s == 0);
        QFont gross = t->font();
        gross.setPixelSize(3 * QFontMetrics(gross).height());
        t->setFont(gross);
        QVERIFY(eigen->sizeHint().height() > hoehe);
    }

    void sortieren_data()
    {
        QTest::addColumn<QList<int>>("klicks");
        QTest::addColumn<QStringList>("namen");
        const QString juergen = QString::fromUtf8("J\xC3\xBCrgen");
        QTest::newRow("Prozent: groesste zuerst") << QList<int>{int(spalte::letztes_prozent)}
                                                 << QStringList{"Anna", juergen, "Ben", "Cem", "Klasse"};
        QTest::newRow("Prozent zweimal: kleinste zuerst, leere weiter zuletzt")
            << QList<int>{int(spalte::letztes_prozent), int(spalte::letztes_prozent)}
            << QStringList{"Ben", juergen, "Anna", "Cem", "Klasse"};
        QTest::newRow("Tempo") << QList<int>{int(spalte::letztes_tempo)} << QStringList{"Ben", "Anna", juergen, "Cem", "Klasse"};
        QTest::newRow("Name, schon A bis Z: Z bis A") << QList<int>{int(spalte::name)}
                                            << QStringList{juergen, "Cem", "Ben", "Anna", "Klasse"};
        QTest::newRow("Protokolle") << QList<int>{int(spalte::protokolle)} << QStringList{"Anna", "Ben", juergen, "Cem", "Klasse"};
    }

    void sortieren()
    {
        QFETCH(QList<int>, klicks);
        QFETCH(QStringList, namen);
        klasse_im_ordner k;
        TProtokolle w("d\\");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableWidget* t = w.findChild<QTableWidget*>("tabelle");
        QHeaderView* kopf = t->horizontalHeader();
        for (int spalte : klicks) {
            const QPoint mitte(kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) / 2, kopf->height() / 2);
            QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, mitte);
        }
        QCOMPARE(::namen(t), namen);
        QCOMPARE(zelle(t, 4, spalte::protokolle), "4");
        // Reading anew keeps the order.
        QTest::mouseClick(w.findChild<QPushButton*>("Aktualisieren"), Qt::LeftButton);
        QCOMPARE(::namen(t), namen);
    }

    void schuelerseite()
    {
        klasse_im_ordner k;
        k.ordner.write("d/TippNachProt/Anna/03.txt", "kaputt\r\n");
        TProtokolle w("d\\");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableWidget* t = w.findChild<QTableWidget*>("tabelle");
        const QRect zeile = t->visualRect(t->model()->index(0, 0));
        // A double click as the system delivers it: a click, then the second press.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, zeile.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, zeile.center());
        TSchuelerseite* seite = w.schuelerseite();
        QVERIFY(seite);
        QVERIFY(seite->isVisible());
        QCOMPARE(seite->findChild<QLabel*>("titel")->text(), "Anna: 2 Protokolle, 1 nicht lesbar");

        QTextDocument* dokument = seite->findChild<QTextEdit*>("protokolle")->document();
        QStringList bloecke;
        for (QTextBlock b = dokument->begin(); b.isValid(); b = b.next())
            bloecke << b.text();
        // The newest protocol first.
        QCOMPARE(bloecke.value(0), QString::fromLatin1("02.txt   18.12.2026   Vorlage: ohne \xC4nderungen am Text"));
        QCOMPARE(bloecke.value(4), "         ....<..#");
        QCOMPARE(bloecke.value(6), QString::fromLatin1("01.txt   01.12.2026   Vorlage: ohne \xC4nderungen am Text"));
        QCOMPARE(bloecke.value(12), "03.txt   nicht lesbar: nur 1 Zeilen statt 35");
        QVERIFY(QFontInfo(dokument->defaultFont()).fixedPitch());

        // The marks in their colours: four right, one letter-case error, two right, the end.
        const QTextBlock marken = dokument->findBlockByNumber(4);
        auto farbe_an = [&](int spalte) {
            QTextCursor c(marken);
            c.setPosition(marken.position() + spalte + 1);
            return c.charFormat().foreground().color();
        };
        QCOMPARE(farbe_an(9), QColor(0, 128, 0));
        QCOMPARE(farbe_an(13), QColor(255, 0, 0));
        QCOMPARE(farbe_an(14), QColor(0, 128, 0));
        QCOMPARE(farbe_an(16), QColor(0, 0, 255));

        // The chart: two points of first-try accuracy in green, of speed in blue.
        QImage bild = seite->findChild<canvas_widget*>("verlauf")->drawing();
        QVERIFY(!bild.isNull());
        int gruen = 0, blau = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                gruen += c == QColor(0, 128, 0);
                blau += c == QColor(0, 0, 255);
            }
        QVERIFY2(gruen > 50 && blau > 50, qPrintable(QString("%1 %2").arg(gruen).arg(blau)));

        QTest::keyClick(seite, Qt::Key_Escape);
        QVERIFY(!seite->isVisible());

        // Enter on a selected row opens that pupil's page.
        t->setFocus();
        t->setCurrentCell(1, 0);
        QTest::keyClick(t, Qt::Key_Return);
        QVERIFY(w.schuelerseite()->isVisible());
        QVERIFY(w.schuelerseite()->findChild<QLabel*>("titel")->text().startsWith("Ben: 1 Protokolle"));
        // The class row has no page.
        w.schuelerseite()->close();
        t->setCurrentCell(4, 0);
        QTest::keyClick(t, Qt::Key_Return);
        QVERIFY(!w.schuelerseite()->isVisible());
    }

    void export_csv()
    {
        klasse_im_ordner k;
        QTemporaryDir ziel;
        const QString datei = ziel.filePath("klasse.csv");
        set_export_name_hook([&datei] { return datei; });
        TProtokolle w("d\\");
        w.show();
        QTest::mouseClick(w.findChild<QPushButton*>("Export"), Qt::LeftButton);
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> zeilen = f.readAll().split('\n');
        QCOMPARE(zeilen.size(), 7);
        QVERIFY(zeilen[0].startsWith("\xEF\xBB\xBFName;Protokolle;letztes am;sofort richtig % der getippten;"));
        QCOMPARE(zeilen[1], QByteArray("Anna;2;18.12.2026;\"100,0\";\"100,0\";beendet;1;1;0;\"2,00\";\"5,0\";\"95,0\";"
                                       "\"95,0\";0;\"1,0\";\"1,0\";\"0,0\";\"1,50\";\"7,5\";\r"));
        QCOMPARE(zeilen[3], QByteArray("Cem;0;;;;;;;;;;;;;;;;;;05.txt: leere Datei\r"));
        QVERIFY(zeilen[4].startsWith("J\xC3\xBCrgen;1;16.12.2026;\"85,7\";\"85,7\";beendet;1;1;0;\"3,12\";"));
        QVERIFY(zeilen[5].startsWith("Klasse;4;18.12.2026;\"78,6\";"));
        QCOMPARE(zeilen[6], QByteArray());
        QVERIFY(w.findChild<QLabel*>("status")->text().contains("klasse.csv"));

        // A file that cannot be written: the standard error box, and nothing is left behind.
        error_box_recorder meldungen;
        set_export_name_hook([&ziel] { return ziel.filePath("fehlt/klasse.csv"); });
        QTest::mouseClick(w.findChild<QPushButton*>("Export"), Qt::LeftButton);
        QCOMPARE(meldungen.texts, QStringList{QString::fromLatin1("Ung\xFCltiger Dateiname.")});
        // Cancelled: nothing happens.
        set_export_name_hook([] { return QString(); });
        QTest::mouseClick(w.findChild<QPushButton*>("Export"), Qt::LeftButton);
        QCOMPARE(meldungen.texts.size(), 1);
    }

    // The spreadsheet file: written where the teacher chose, reported in the status line.
    void export_xlsx()
    {
        klasse_im_ordner k;
        QTemporaryDir ziel;
        const QString datei = ziel.filePath("klasse.xlsx");
        set_export_name_hook([&datei] { return datei; });
        TProtokolle w("d\\");
        w.show();
        QTest::mouseClick(w.findChild<QPushButton*>("Xlsx"), Qt::LeftButton);
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("PK\x03\x04"));
        QVERIFY(w.findChild<QLabel*>("status")->text().contains("klasse.xlsx"));

        error_box_recorder meldungen;
        set_export_name_hook([&ziel] { return ziel.filePath("fehlt/klasse.xlsx"); });
        QTest::mouseClick(w.findChild<QPushButton*>("Xlsx"), Qt::LeftButton);
        QCOMPARE(meldungen.texts, QStringList{QString::fromLatin1("Ung\xFCltiger Dateiname.")});
    }

    void drucken()
    {
        klasse_im_ordner k;
        recording_printer drucker;
        scoped_printer drucker_gilt(drucker);
        error_box_recorder meldungen;
        TProtokolle w("d\\");
        w.show();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(drucker.documents, 1);
        QVERIFY(meldungen.texts.isEmpty());
        QStringList texte;
        for (const QString& befehl : to_list(drucker.page.operations))
            if (befehl.startsWith("TextOut(100,-") && !befehl.startsWith("TextOut(100,-50,") && !befehl.startsWith("TextOut(100,-150,")
                && !befehl.startsWith("TextOut(100,-190,"))
                texte << befehl.section(',', 2).section(' ', 0, 0);
        // The class row, then the files that are no protocols, by pupil.
        QCOMPARE(texte, (QStringList{"Anna", "Ben", "Cem", QString::fromUtf8("J\xC3\xBCrgen"), "Klasse", "nicht", "Ben",
                                     "Cem"}));
        QVERIFY(to_list(drucker.page.operations)
                    .contains("TextOut(100,-559,Ben          02.txt     nur 1 Zeilen statt 35)"));

        drucker.fail_begin = true;
        QTest::mouseClick(w.findChild<QPushButton*>("Drucken"), Qt::LeftButton);
        QCOMPARE(meldungen.texts, QStringList{QString::fromLatin1("Zur Zeit ist kein Standarddrucker gew\xE4hlt.")});
    }

    // Everything the window offers, on a data folder nobody may write to: nothing in it changes.
    void nur_lesend()
    {
        klasse_im_ordner k;
        const QString wurzel = k.ordner.path() + "/d";
        QStringList ordnerliste{wurzel};
        QDirIterator lauf(wurzel, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (lauf.hasNext())
            ordnerliste << lauf.next();
        for (const QString& o : ordnerliste)
            QVERIFY(::chmod(QFile::encodeName(o).constData(), 0555) == 0);
        const QStringList vorher = stand_von(wurzel);

        QTemporaryDir ziel;
        set_export_name_hook([&ziel] { return ziel.filePath("k.csv"); });
        recording_printer drucker;
        scoped_printer drucker_gilt(drucker);
        {
            TProtokolle w("d\\");
            w.show();
            QCOMPARE(w.findChild<QTableWidget*>("tabelle")->rowCount(), 5);
            QTest::mouseClick(w.findChild<QPushButton*>("Export"), Qt::LeftButton);
            QTest::mouseClick(w.findChild<QPushButton*>("Drucken"), Qt::LeftButton);
            QTest::mouseClick(w.findChild<QPushButton*>("Aktualisieren"), Qt::LeftButton);
            w.findChild<QTableWidget*>("tabelle")->setCurrentCell(0, 0);
            QTest::mouseClick(w.findChild<QPushButton*>("Schueler"), Qt::LeftButton);
            QVERIFY(w.schuelerseite()->isVisible());
        }
        QCOMPARE(stand_von(wurzel), vorher);
        for (const QString& o : ordnerliste)
            ::chmod(QFile::encodeName(o).constData(), 0755);
    }

    void ohne_protokollordner()
    {
        working_folder ordner;
        TProtokolle w("leer\\");
        QCOMPARE(w.findChild<QTableWidget*>("tabelle")->rowCount(), 1);
        QVERIFY(w.findChild<QLabel*>("status")->text().contains("noch kein Ordner TippNachProt"));
        QVERIFY(!QFileInfo::exists("leer"));
    }

    void esc_beendet()
    {
        working_folder ordner;
        TProtokolle w("d\\");
        w.show();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
};

int main(int argc, char* argv[])
{
    use_classroom_screen();
    QApplication anwendung(argc, argv);
    tst_overview pruefung;
    return QTest::qExec(&pruefung, argc, argv);
}
#include "tst_overview.moc"
