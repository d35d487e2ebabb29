// The protocol overview's window driven as a teacher drives it: the class table with its
// class row, sorting by a click on a column head, a pupil's page by double click and by
// Enter, the CSV export, printing with and without a printer, and a read-only data folder
// that the whole session leaves as it found it; what the table tells a teacher at a glance
// (who is below the class, stopped exercises, damaged files, names that differ by blanks)
// and that it fits a school laptop's screen.

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

#include "overview/overview_window.h"
#include "overview/pupil_page.h"
#include "overview/table_cells.h"
#include "surface/canvas_widget.h"
#include "surface/printer_port.h"
#include "surface/qt_text.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"

namespace {

QByteArray ein_hut() { return fixture_file("overview/ein_hut.txt"); }

// The "Ein Hut" protocol with other counts in lines 25 to 27 and another working time.
// `gemacht`: the right inputs made, fewer than required when the pupil stopped; else all.
QByteArray protocol_with(int required, int at_first_try, const QByteArray& time, const QByteArray& date = "16.12.2026",
                     int made = -1)
{
    QList<QByteArray> z = ein_hut().split('\n');
    z[0] = "Name: x" + QByteArray(29, ' ') + "TippNachProtokoll, " + date + "\r";
    z[24] = "ges. Text erfordert:                  " + QByteArray::number(required) + " richtige Eingaben\r";
    z[25] = "Arbeit beendet nach der        ( # )  " + QByteArray::number(made < 0 ? required : made)
            + ". richtigen Eingabe\r";
    z[26] = "sofort richtige Eingaben:      ( . )  " + QByteArray::number(at_first_try) + "\r";
    z[30] = "Arbeitszeit:" + QByteArray(26, ' ') + time + " min\r";
    return z.join('\n');
}

QVariant cell(QTableView* t, int row, anzeige_spalte s, int role = Qt::DisplayRole)
{
    return t->model()->index(row, int(s)).data(role);
}

QString text(QTableView* t, int row, anzeige_spalte s) { return cell(t, row, s).toString(); }

QStringList names(QTableView* t)
{
    QStringList list;
    for (int i = 0; i < t->model()->rowCount(); ++i)
        list << text(t, i, anzeige_spalte::name);
    return list;
}

void click_head(QTableView* t, anzeige_spalte s)
{
    QHeaderView* head = t->horizontalHeader();
    const QPoint middle(head->sectionViewportPosition(int(s)) + head->sectionSize(int(s)) / 2, head->height() / 2);
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, middle);
}

QStringList state_of(const QString& root)
{
    QStringList list;
    QDirIterator run(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (run.hasNext()) {
        const QFileInfo file_info(run.next());
        list << QString("%1 %2 %3 %4")
                     .arg(file_info.filePath())
                     .arg(file_info.size())
                     .arg(file_info.lastModified().toMSecsSinceEpoch())
                     .arg(int(file_info.permissions()));
    }
    list.sort();
    return list;
}

// A class: Anna 90 % then 100 %, Ben 50 % with a damaged file, Jürgen 85,7 %, Cem with no
// readable protocol at all.
// Notes the sort arrow a head asks its style for.
class arrow_marker : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    mutable std::optional<QStyleOptionHeader> last;
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (e == PE_IndicatorHeaderArrow)
            if (const auto* head = qstyleoption_cast<const QStyleOptionHeader*>(o))
                last = *head;
        QProxyStyle::drawPrimitive(e, o, p, w);
    }
};

// The direction of the sort arrow the head's style draws for what the head hands it, drawn
// alone on white: "unten" for a triangle widest at its top, "oben" for one widest at its
// bottom, empty when no arrow is drawn.
QString drawn_arrow(QTableView* t)
{
    QHeaderView* head = t->horizontalHeader();
    t->scrollTo(t->model()->index(0, head->sortIndicatorSection()));
    arrow_marker marker(QStyleFactory::create("fusion"));
    head->setStyle(&marker);
    (void)head->viewport()->grab();
    head->setStyle(nullptr);
    if (!marker.last)
        return {};
    QStyleOptionHeader option = *marker.last;
    option.rect = QRect(0, 0, 24, 24);
    QImage picture(option.rect.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        marker.drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, &painter, head);
    }
    QList<int> widths;
    for (int y = 0; y < picture.height(); ++y) {
        int width = 0;
        for (int x = 0; x < picture.width(); ++x)
            width += picture.pixel(x, y) != qRgb(255, 255, 255);
        if (width)
            widths << width;
    }
    if (widths.size() < 3 || widths.first() == widths.last())
        return {};
    return widths.first() > widths.last() ? "unten" : "oben";
}

struct class_in_folder {
    working_folder folder;
    class_in_folder()
    {
        folder.write("d/TippNachProt/Anna/01.txt", protocol_with(10, 9, "1:00", "01.12.2026"));
        folder.write("d/TippNachProt/Anna/02.txt", protocol_with(10, 10, "2:00", "18.12.2026"));
        folder.write("d/TippNachProt/Ben/01.txt", protocol_with(10, 5, "0:30"));
        folder.write("d/TippNachProt/Ben/02.txt", "Name: Ben\r\n");
        folder.write(QString::fromUtf8("d/TippNachProt/J\xC3\xBCrgen/01.txt"), ein_hut());
        folder.write("d/TippNachProt/Cem/05.txt", QByteArray());
    }
};

}  // namespace

class tst_overview : public QObject {
    Q_OBJECT
private:
    QTemporaryDir cache_folder;

private slots:
    // The overview keeps its figures in the user's cache folder; the tests keep theirs apart.
    void initTestCase() { qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_folder.path())); }

    void table_with_a_class_row()
    {
        class_in_folder k;
        TProtokolle w("d\\");
        w.show();
        QTableView* t = control<QTableView>(w, "tabelle");
        QCOMPARE(names(t), (QStringList{"Anna", "Ben", "Cem", QString::fromUtf8("J\xC3\xBCrgen"), "Klasse"}));
        QCOMPARE(t->model()->columnCount(), anzeige_spaltenzahl);
        QCOMPARE(text(t, 0, anzeige_spalte::protokolle), "2");
        QCOMPARE(text(t, 0, anzeige_spalte::datum), "18.12.2026");
        QCOMPARE(text(t, 0, anzeige_spalte::letztes_prozent), "100,0");
        QCOMPARE(text(t, 0, anzeige_spalte::beendet), "beendet");
        QCOMPARE(text(t, 0, anzeige_spalte::mittel_prozent), "95,0");
        QCOMPARE(text(t, 0, anzeige_spalte::mittel_zeit), "1:30");
        QCOMPARE(text(t, 0, anzeige_spalte::letztes_tempo), "5,0");
        QCOMPARE(text(t, 0, anzeige_spalte::nicht_lesbar), "");
        QCOMPARE(text(t, 1, anzeige_spalte::protokolle), "1");
        QCOMPARE(text(t, 1, anzeige_spalte::letztes_tempo), "20,0");
        QCOMPARE(text(t, 2, anzeige_spalte::protokolle), "0");
        QCOMPARE(text(t, 2, anzeige_spalte::letztes_prozent), "-");
        QCOMPARE(text(t, 2, anzeige_spalte::beendet), "");
        // The class row: 4 protocols; the mean of the last ones (100, 50, 85,7) and of all four.
        QCOMPARE(text(t, 4, anzeige_spalte::protokolle), "4");
        QCOMPARE(text(t, 4, anzeige_spalte::datum), "18.12.2026");
        QCOMPARE(text(t, 4, anzeige_spalte::letztes_prozent), "78,6");
        QCOMPARE(text(t, 4, anzeige_spalte::mittel_prozent), "81,4");
        QCOMPARE(text(t, 4, anzeige_spalte::letztes_falsch), "1,0");
        QCOMPARE(text(t, 4, anzeige_spalte::nicht_lesbar), "2");
        QVERIFY(cell(t, 4, anzeige_spalte::name, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!cell(t, 0, anzeige_spalte::name, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(w.zeilen().size(), std::size_t(4));
    }

    // The heads say which group a figure belongs to, on screen as on paper, and explain
    // themselves on a pointer's rest; a legend under the table explains the short words.
    void headings_and_legend_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("Name") << int(anzeige_spalte::name) << "\nName" << QString::fromUtf8("Name des Schülerordners");
        QTest::newRow("letztes sof.%") << int(anzeige_spalte::letztes_prozent) << "letztes\nsof.%"
                                       << "letztes Protokoll: sofort richtig in % der getippten richtigen Eingaben";
        QTest::newRow("letztes r/min") << int(anzeige_spalte::letztes_tempo) << "letztes\nr/min"
                                       << "letztes Protokoll: richtige Eingaben pro Minute";
        QTest::newRow("beendet") << int(anzeige_spalte::beendet) << "letztes\nbeendet"
                                 << "ob das letzte Protokoll bis zum Ende getippt oder vorher abgebrochen wurde";
        QTest::newRow("Mittel gr/kl") << int(anzeige_spalte::mittel_grossklein) << QString::fromUtf8("Ø alle\ngr/kl")
                                      << QString::fromUtf8("Mittel aller Protokolle: groß/klein-Fehler");
        QTest::newRow("Mittel zeig.") << int(anzeige_spalte::mittel_zeigen) << QString::fromUtf8("Ø alle\nzeig.")
                                      << QString::fromUtf8("Mittel aller Protokolle: Zeigetaste gedrückt");
        QTest::newRow("nicht lesbar") << int(anzeige_spalte::nicht_lesbar) << "\nnicht lesbar"
                                      << "Dateien im Ordner, die kein Protokoll sind, mit dem Grund";
    }
    void headings_and_legend()
    {
        QFETCH(int, column);
        QFETCH(QString, head);
        QFETCH(QString, explanation);
        class_in_folder k;
        TProtokolle w("d\\");
        w.show();
        QAbstractItemModel* m = control<QTableView>(w, "tabelle")->model();
        QCOMPARE(m->headerData(column, Qt::Horizontal).toString(), head);
        QCOMPARE(m->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(), explanation);
        const QString legend = control<QLabel>(w, "legende")->text();
        for (const char* word : {"letztes: das neueste Protokoll", "alle: Mittel aller Protokolle", "sof.%:", "gr/kl:",
                                 "zeig.:", "r/min:", "unter 5 s Arbeitszeit nicht gez", "Orange hinterlegt: deutlich unter der Klasse"})
            QVERIFY2(legend.contains(QString::fromUtf8(word)), word);
        QVERIFY(control<QLabel>(w, "legende")->isVisible());
    }

    // The overview comes up as every window of the program does: over the whole screen,
    // already at that size when it is first shown.
    void opens_over_the_whole_screen()
    {
        class_in_folder k;
        TProtokolle w("d\\");
        w.oeffnen();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(w.geometry(), w.screen()->availableGeometry());
    }

    // A class of thirty and its class row fit on a school laptop's screen without scrolling,
    // in the table's own font (one the program's packages install), whatever the machine's
    // default font is.
    void thirty_pupils_without_scrolling_data()
    {
        QTest::addColumn<QString>("default_font");
        QTest::newRow("the desktop's default") << QString();
        QTest::newRow("a large default font") << "DejaVu Serif 16";
    }
    void thirty_pupils_without_scrolling()
    {
        QFETCH(QString, default_font);
        const QFont before = QApplication::font();
        if (!default_font.isEmpty()) {
            QFont f;
            f.fromString(default_font);
            QApplication::setFont(f);
        }
        working_folder folder;
        for (int i = 1; i <= 30; ++i)
            folder.write(QString("d/TippNachProt/Kind %1/01.txt").arg(i), ein_hut());
        TProtokolle w("d\\");
        w.oeffnen();
        w.setWindowState(Qt::WindowNoState);
        w.setGeometry(0, 0, 1366, 768 - 40);  // below a task bar
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView* t = control<QTableView>(w, "tabelle");
        QCOMPARE(QFontInfo(t->font()).family(), "Liberation Sans");
        QCOMPARE(t->model()->rowCount(), 31);
        QTRY_COMPARE(t->verticalScrollBar()->maximum(), 0);
        QVERIFY(t->rowViewportPosition(30) + t->rowHeight(30) <= t->viewport()->height());
        // Still room for the letters: a row is taller than its text.
        QVERIFY(t->rowHeight(0) > t->fontMetrics().height());
        QApplication::setFont(before);
    }

    // On a school laptop's 1366 pixels every column stays in sight, however long a name or
    // the list of damaged files; what is cut of them, the tooltip shows whole.
    void fits_on_1366_pixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("damaged");
        QTest::addColumn<int>("sorted");
        QTest::newRow("plain class") << "Anna" << 0 << int(anzeige_spalte::letztes_prozent);
        QTest::newRow("a long name") << QString::fromUtf8("Bartholomäus-Maximilian von Wolkenstein zu Trostburg") << 0
                                     << int(anzeige_spalte::mittel_zeigen);
        QTest::newRow("many damaged files") << "Ben" << 12 << int(anzeige_spalte::protokolle);
        QTest::newRow("both") << QString::fromUtf8("Bartholomäus-Maximilian von Wolkenstein") << 12
                              << int(anzeige_spalte::beendet);
    }
    void fits_on_1366_pixels()
    {
        QFETCH(QString, name);
        QFETCH(int, damaged);
        QFETCH(int, sorted);
        const auto sorted_by = anzeige_spalte(sorted);
        class_in_folder k;
        k.folder.write("d/TippNachProt/" + name + "/01.txt", protocol_with(72, 30, "5:40"));
        k.folder.write("d/TippNachProt/" + name + "/02.txt", protocol_with(72, 30, "5:40"));
        for (int i = 0; i < damaged; ++i)
            k.folder.write(QString("d/TippNachProt/%1/%2.txt").arg(name).arg(10 + i), "kaputt\r\n");
        TProtokolle w("d\\");
        w.oeffnen();
        w.setWindowState(Qt::WindowNoState);
        w.setGeometry(0, 0, 1366, 768 - 40);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView* t = control<QTableView>(w, "tabelle");
        QTRY_COMPARE(t->horizontalScrollBar()->maximum(), 0);
        const int row = names(t).indexOf(name);
        QVERIFY(row >= 0);
        QCOMPARE(cell(t, row, anzeige_spalte::name, Qt::ToolTipRole).toString().section('\n', 0, 0),
                 QString::fromUtf8("Ordner „") + name + QString::fromUtf8("“"));
        if (damaged)
            QVERIFY(cell(t, row, anzeige_spalte::nicht_lesbar, Qt::ToolTipRole).toString().startsWith("10.txt: nur 1 Zeilen statt 35; 11.txt:"));
        // The figure columns are as wide as Qt measures their texts and heads; the sorted
        // one has room for the arrow beside its head, and keeps the screen's width too.
        click_head(t, sorted_by);
        QTRY_COMPARE(t->horizontalScrollBar()->maximum(), 0);
        QHeaderView* head = t->horizontalHeader();
        QCOMPARE(t->columnWidth(int(sorted_by)), head->sectionSizeHint(int(sorted_by)));
        QList<int> widths;
        for (int s = int(anzeige_spalte::protokolle); s < int(anzeige_spalte::nicht_lesbar); ++s)
            widths << t->columnWidth(s);
        head->setSortIndicatorShown(false);
        t->resizeColumnsToContents();
        for (int s = int(anzeige_spalte::protokolle); s < int(anzeige_spalte::nicht_lesbar); ++s)
            if (s != int(sorted_by))
                QCOMPARE(t->columnWidth(s), widths[s - int(anzeige_spalte::protokolle)]);
            else
                QVERIFY(t->columnWidth(s) < widths[s - int(anzeige_spalte::protokolle)]);
    }

    // A pupil whose last figures are clearly below the class stands out, and says by which
    // figure; the others do not.
    void marked_below_the_class_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");  // empty: not marked
        // Last protocols: Anna 100 % and 5,0/min, Ben 50 % and 20,0/min, Jürgen 85,7 % and
        // 2,2/min; the class 78,6 % and 9,1/min.
        QTest::newRow("Anna, slow") << "Anna" << "deutlich unter der Klasse: richtige/min";
        QTest::newRow("Ben, many errors") << "Ben" << "deutlich unter der Klasse: sofort richtig";
        QTest::newRow("Jürgen, slow") << QString::fromUtf8("Jürgen") << "deutlich unter der Klasse: richtige/min";
        QTest::newRow("Cem, no protocol") << "Cem" << QString();
    }
    void marked_below_the_class()
    {
        QFETCH(QString, name);
        QFETCH(QString, why);
        class_in_folder k;
        TProtokolle w("d\\");
        w.show();
        QTableView* t = control<QTableView>(w, "tabelle");
        const int row = names(t).indexOf(name);
        for (int s = 0; s < anzeige_spaltenzahl; ++s)
            QCOMPARE(cell(t, row, anzeige_spalte(s), Qt::BackgroundRole).isValid(), !why.isEmpty());
        QCOMPARE(cell(t, row, anzeige_spalte::name, Qt::ToolTipRole).toString().section('\n', 1), why);
        // The class row keeps its grey.
        QCOMPARE(cell(t, 4, anzeige_spalte::name, Qt::BackgroundRole).value<QBrush>().color(), QColor(230, 230, 230));
    }

    // What the row tells of a pupil's folder: a stopped last exercise, damaged files with
    // their reasons, blanks at the end of a folder's name.
    void what_a_row_says_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("file01");
        QTest::addColumn<QByteArray>("file02");
        QTest::addColumn<QString>("name_shown");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("stopped") << "Mia" << protocol_with(72, 36, "2:00", "16.12.2026", 36) << QByteArray("-") << "Mia"
                                 << int(anzeige_spalte::beendet) << "abgebrochen 36/72"
                                 << QString::fromUtf8("abgebrochen nach 36 von 72 richtigen Eingaben; sofort richtig % zählt nur den getippten Teil");
        QTest::newRow("stopped: accuracy of what was typed")
            << "Mia" << protocol_with(72, 36, "2:00", "16.12.2026", 36) << QByteArray("-") << "Mia" << int(anzeige_spalte::letztes_prozent)
            << "100,0" << QString();
        QTest::newRow("damaged file named") << "Mia" << protocol_with(10, 9, "1:00") << QByteArray() << "Mia"
                                            << int(anzeige_spalte::nicht_lesbar) << "02.txt" << "02.txt: leere Datei";
        QTest::newRow("trailing blank") << "Mia " << protocol_with(10, 9, "1:00") << QByteArray("-") << QString::fromUtf8("Mia·")
                                        << int(anzeige_spalte::name) << QString::fromUtf8("Mia·")
                                        << QString::fromUtf8("Ordner „Mia “, mit 1 Leerzeichen am Rand (als · gezeigt)");
        QTest::newRow("one second: no speed")
            << "Mia" << protocol_with(10, 10, "0:01") << QByteArray("-") << "Mia" << int(anzeige_spalte::letztes_tempo) << "-"
            << QString::fromUtf8("1 Protokoll(e) unter 5 s Arbeitszeit nicht gezählt");
    }
    void what_a_row_says()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, file01);
        QFETCH(QByteArray, file02);
        QFETCH(QString, name_shown);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        working_folder o;
        // "Mia" beside the pupil under test: a folder whose name differs only by blanks.
        o.write("d/TippNachProt/Mia/01.txt", protocol_with(10, 10, "1:00"));
        o.write("d/TippNachProt/" + folder + "/01.txt", file01);
        if (file02 != "-")
            o.write("d/TippNachProt/" + folder + "/02.txt", file02);
        TProtokolle w("d\\");
        w.show();
        QTableView* t = control<QTableView>(w, "tabelle");
        const int row = names(t).indexOf(name_shown);
        QVERIFY(row >= 0);
        QCOMPARE(names(t).removeDuplicates(), 0);
        QCOMPARE(::text(t, row, anzeige_spalte(column)), text);
        QCOMPARE(cell(t, row, anzeige_spalte(column), Qt::ToolTipRole).toString(), tooltip);
    }

    // The status names the damaged files, so that the teacher can look for them.
    void status_names_damaged_files_data()
    {
        QTest::addColumn<int>("damaged");
        QTest::addColumn<QString>("status");
        QTest::newRow("none") << 0 << "1 Sch\u00FCler, 1 Protokoll";
        QTest::newRow("one") << 1 << "1 nicht lesbar: Anna\\10.txt";
        QTest::newRow("four") << 4 << "4 nicht lesbar: Anna\\10.txt, Anna\\11.txt, Anna\\12.txt, Anna\\13.txt";
        QTest::newRow("six") << 6 << "6 nicht lesbar: Anna\\10.txt, Anna\\11.txt, Anna\\12.txt, Anna\\13.txt und 2 weitere";
    }
    void status_names_damaged_files()
    {
        QFETCH(int, damaged);
        QFETCH(QString, status);
        working_folder o;
        o.write("d/TippNachProt/Anna/01.txt", ein_hut());
        for (int i = 0; i < damaged; ++i)
            o.write(QString("d/TippNachProt/Anna/%1.txt").arg(10 + i), "x\r\n");
        TProtokolle w("d\\");
        const QString text = control<QLabel>(w, "status")->text();
        QVERIFY2(text.endsWith(status), qPrintable(text));
    }

    // A click on a figure's head puts the weakest pupils first (the lowest accuracy and
    // speed, the most errors, the oldest last protocol); a second click turns the order round.
    // Empty cells stay last and the class row at the bottom.
    void sorting_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("arrow");  // the order the head shows
        const QString juergen = QString::fromUtf8("J\xC3\xBCrgen");
        QTest::newRow("sof.%: weakest first") << QList<int>{int(anzeige_spalte::letztes_prozent)}
                                              << QStringList{"Ben", juergen, "Anna", "Cem", "Klasse"} << int(Qt::AscendingOrder);
        QTest::newRow("sof.% twice: best first, empty still last")
            << QList<int>{int(anzeige_spalte::letztes_prozent), int(anzeige_spalte::letztes_prozent)}
            << QStringList{"Anna", juergen, "Ben", "Cem", "Klasse"} << int(Qt::DescendingOrder);
        QTest::newRow("r/min: slowest first") << QList<int>{int(anzeige_spalte::letztes_tempo)}
                                              << QStringList{juergen, "Anna", "Ben", "Cem", "Klasse"} << int(Qt::AscendingOrder);
        QTest::newRow("Ø sof.%: weakest first") << QList<int>{int(anzeige_spalte::mittel_prozent)}
                                                 << QStringList{"Ben", juergen, "Anna", "Cem", "Klasse"} << int(Qt::AscendingOrder);
        QTest::newRow("Zeit: longest first") << QList<int>{int(anzeige_spalte::letztes_zeit)}
                                             << QStringList{juergen, "Anna", "Ben", "Cem", "Klasse"} << int(Qt::DescendingOrder);
        QTest::newRow("letztes am: longest ago first") << QList<int>{int(anzeige_spalte::datum)}
                                                       << QStringList{"Ben", juergen, "Anna", "Cem", "Klasse"} << int(Qt::AscendingOrder);
        QTest::newRow("Name, already A to Z: Z to A") << QList<int>{int(anzeige_spalte::name)}
                                                      << QStringList{juergen, "Cem", "Ben", "Anna", "Klasse"} << int(Qt::DescendingOrder);
        QTest::newRow("Prot.: fewest first") << QList<int>{int(anzeige_spalte::protokolle)}
                                             << QStringList{"Cem", "Ben", juergen, "Anna", "Klasse"} << int(Qt::AscendingOrder);
        QTest::newRow("nicht lesbar: most first") << QList<int>{int(anzeige_spalte::nicht_lesbar)}
                                                  << QStringList{"Ben", "Cem", "Anna", juergen, "Klasse"} << int(Qt::DescendingOrder);
    }

    void sorting()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, names);
        QFETCH(int, arrow);
        class_in_folder k;
        TProtokolle w("d\\");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView* t = control<QTableView>(w, "tabelle");
        for (int column : clicks)
            click_head(t, anzeige_spalte(column));
        QCOMPARE(::names(t), names);
        QCOMPARE(int(t->horizontalHeader()->sortIndicatorOrder()), arrow);
        // The arrow is the one the desktop's style draws for that order, never one of the
        // overview's own: with Fusion on Linux (the style of a bare X server and of the GNOME
        // platform theme) small to large points down, the way the values grow down the table,
        // large to small up, whichever order a first click chose.
        QCOMPARE(drawn_arrow(t), arrow == Qt::AscendingOrder ? "unten" : "oben");
        QCOMPARE(text(t, 4, anzeige_spalte::protokolle), "4");
        // The rows the exports and the printout take are in the same order.
        QCOMPARE(from_cp1252(w.zeilen().front().name), names.front());
        // Reading anew keeps the order.
        QTest::mouseClick(control<QPushButton>(w, "Aktualisieren"), Qt::LeftButton);
        QCOMPARE(::names(t), names);
    }

    // A stopped exercise sorts by how far the pupil got.
    void sorting_by_finished()
    {
        working_folder o;
        o.write("d/TippNachProt/Anna/01.txt", protocol_with(72, 70, "2:00"));
        o.write("d/TippNachProt/Ben/01.txt", protocol_with(72, 10, "2:00"));
        o.write("d/TippNachProt/Cem/01.txt", protocol_with(72, 30, "2:00", "16.12.2026", 36));
        o.write("d/TippNachProt/Dora/01.txt", ein_hut());
        TProtokolle w("d\\");
        w.show();
        QTableView* t = control<QTableView>(w, "tabelle");
        click_head(t, anzeige_spalte::beendet);
        QCOMPARE(names(t), (QStringList{"Cem", "Anna", "Ben", "Dora", "Klasse"}));
        QCOMPARE(text(t, 0, anzeige_spalte::beendet), "abgebrochen 36/72");
        QCOMPARE(text(t, 0, anzeige_spalte::letztes_prozent), "83,3");
    }

    void pupil_page()
    {
        class_in_folder k;
        k.folder.write("d/TippNachProt/Anna/03.txt", "kaputt\r\n");
        TProtokolle w("d\\");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView* t = control<QTableView>(w, "tabelle");
        const QRect row = t->visualRect(t->model()->index(0, 0));
        // A double click as the system delivers it: a click, then the second press.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, row.center());
        TSchuelerseite* page = w.schuelerseite();
        QVERIFY(page);
        QVERIFY(page->isVisible());
        QCOMPARE(control<QLabel>(*page, "titel")->text(), "Anna: 2 Protokolle, 1 nicht lesbar");

        QTextDocument* document = control<QTextEdit>(*page, "protokolle")->document();
        QStringList blocks;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
            blocks << b.text();
        // The newest protocol first.
        QCOMPARE(blocks.value(0), QString::fromLatin1("02.txt   18.12.2026   Vorlage: ohne \xC4nderungen am Text"));
        QCOMPARE(blocks.value(4), "         ....<..#");
        QCOMPARE(blocks.value(6), QString::fromLatin1("01.txt   01.12.2026   Vorlage: ohne \xC4nderungen am Text"));
        QCOMPARE(blocks.value(12), "03.txt   nicht lesbar: nur 1 Zeilen statt 35");
        QVERIFY(QFontInfo(document->defaultFont()).fixedPitch());

        // The marks in their colours: four right, one letter-case error, two right, the end.
        const QTextBlock marks_block = document->findBlockByNumber(4);
        auto colour_at = [&](int column) {
            QTextCursor c(marks_block);
            c.setPosition(marks_block.position() + column + 1);
            return c.charFormat().foreground().color();
        };
        QCOMPARE(colour_at(9), QColor(0, 128, 0));
        QCOMPARE(colour_at(13), QColor(255, 0, 0));
        QCOMPARE(colour_at(14), QColor(0, 128, 0));
        QCOMPARE(colour_at(16), QColor(0, 0, 255));

        // The chart: two points of first-try accuracy in green, of speed in blue.
        QImage picture = control<canvas_widget>(*page, "verlauf")->drawing();
        QVERIFY(!picture.isNull());
        int green = 0, blue = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                green += c == QColor(0, 128, 0);
                blue += c == QColor(0, 0, 255);
            }
        QVERIFY2(green > 50 && blue > 50, qPrintable(QString("%1 %2").arg(green).arg(blue)));

        QTest::keyClick(page, Qt::Key_Escape);
        QVERIFY(!page->isVisible());

        // Enter on a selected row opens that pupil's page.
        t->setFocus();
        t->setCurrentIndex(t->model()->index(1, 0));
        QTest::keyClick(t, Qt::Key_Return);
        QVERIFY(w.schuelerseite()->isVisible());
        QVERIFY(control<QLabel>(*w.schuelerseite(), "titel")->text().startsWith("Ben: 1 Protokoll,"));
        // The class row has no page.
        w.schuelerseite()->close();
        t->setCurrentIndex(t->model()->index(4, 0));
        QTest::keyClick(t, Qt::Key_Return);
        QVERIFY(!w.schuelerseite()->isVisible());
    }

    void export_csv()
    {
        class_in_folder k;
        QTemporaryDir target;
        const QString file = target.filePath("klasse.csv");
        file_dialog_answer dialog(file);
        TProtokolle w("d\\");
        w.show();
        QTest::mouseClick(control<QPushButton>(w, "Export"), Qt::LeftButton);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = f.readAll().split('\n');
        QCOMPARE(rows.size(), 7);
        QVERIFY(rows[0].startsWith("\xEF\xBB\xBFName;Protokolle;letztes am;sofort richtig % der getippten;"));
        QCOMPARE(rows[1], QByteArray("Anna;2;18.12.2026;\"100,0\";\"100,0\";beendet;1;1;0;\"2,00\";\"5,0\";\"95,0\";"
                                       "\"95,0\";0;\"1,0\";\"1,0\";\"0,0\";\"1,50\";\"7,5\";\r"));
        QCOMPARE(rows[3], QByteArray("Cem;0;;;;;;;;;;;;;;;;;;05.txt: leere Datei\r"));
        QVERIFY(rows[4].startsWith("J\xC3\xBCrgen;1;16.12.2026;\"85,7\";\"85,7\";beendet;1;1;0;\"3,12\";"));
        QVERIFY(rows[5].startsWith("Klasse;4;18.12.2026;\"78,6\";"));
        QCOMPARE(rows[6], QByteArray());
        QVERIFY(control<QLabel>(w, "status")->text().contains("klasse.csv"));

        // A file that cannot be written: the standard error box, and nothing is left behind.
        error_box_recorder messages;
        dialog.answer = target.filePath("fehlt/klasse.csv");
        QTest::mouseClick(control<QPushButton>(w, "Export"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QString::fromLatin1("Ung\xFCltiger Dateiname.")});
        // Cancelled: nothing happens.
        dialog.answer.clear();
        QTest::mouseClick(control<QPushButton>(w, "Export"), Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
    }

    // The spreadsheet file: written where the teacher chose, reported in the status line.
    void export_xlsx()
    {
        class_in_folder k;
        QTemporaryDir target;
        const QString file = target.filePath("klasse.xlsx");
        file_dialog_answer dialog(file);
        TProtokolle w("d\\");
        w.show();
        QTest::mouseClick(control<QPushButton>(w, "Xlsx"), Qt::LeftButton);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("PK\x03\x04"));
        QVERIFY(control<QLabel>(w, "status")->text().contains("klasse.xlsx"));

        error_box_recorder messages;
        dialog.answer = target.filePath("fehlt/klasse.xlsx");
        QTest::mouseClick(control<QPushButton>(w, "Xlsx"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QString::fromLatin1("Ung\xFCltiger Dateiname.")});
    }

    void printing()
    {
        class_in_folder k;
        recording_printer printer;
        scoped_printer printer_in_use(printer);
        error_box_recorder messages;
        TProtokolle w("d\\");
        w.show();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(printer.documents, 1);
        QVERIFY(messages.texts.isEmpty());
        QStringList texts;
        for (const QString& command : to_list(printer.page.operations))
            if (command.startsWith("TextOut(100,-") && !command.startsWith("TextOut(100,-50,") && !command.startsWith("TextOut(100,-150,")
                && !command.startsWith("TextOut(100,-190,"))
                texts << command.section(',', 2).section(' ', 0, 0);
        // The class row, then the files that are no protocols, by pupil.
        QCOMPARE(texts, (QStringList{"Anna", "Ben", "Cem", QString::fromUtf8("J\xC3\xBCrgen"), "Klasse", "nicht", "Ben",
                                     "Cem"}));
        QVERIFY(to_list(printer.page.operations)
                    .contains("TextOut(100,-559,Ben          02.txt     nur 1 Zeilen statt 35)"));

        printer.fail_begin = true;
        QTest::mouseClick(control<QPushButton>(w, "Drucken"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QString::fromLatin1("Zur Zeit ist kein Standarddrucker gew\xE4hlt.")});
    }

    // Everything the window offers, on a data folder nobody may write to: nothing in it changes.
    void read_only()
    {
        class_in_folder k;
        const QString root = k.folder.path() + "/d";
        QStringList folder_list{root};
        QDirIterator run(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (run.hasNext())
            folder_list << run.next();
        for (const QString& o : folder_list)
            QVERIFY(::chmod(QFile::encodeName(o).constData(), 0555) == 0);
        const QStringList before = state_of(root);

        QTemporaryDir target;
        file_dialog_answer dialog(target.filePath("k.csv"));
        recording_printer printer;
        scoped_printer printer_in_use(printer);
        {
            TProtokolle w("d\\");
            w.show();
            QCOMPARE(control<QTableView>(w, "tabelle")->model()->rowCount(), 5);
            QTest::mouseClick(control<QPushButton>(w, "Export"), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(w, "Drucken"), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(w, "Aktualisieren"), Qt::LeftButton);
            QTableView* t = control<QTableView>(w, "tabelle");
            t->setCurrentIndex(t->model()->index(0, 0));
            QTest::mouseClick(control<QPushButton>(w, "Schueler"), Qt::LeftButton);
            QVERIFY(w.schuelerseite()->isVisible());
        }
        QCOMPARE(state_of(root), before);
        for (const QString& o : folder_list)
            ::chmod(QFile::encodeName(o).constData(), 0755);
    }

    // A data folder that cannot be found reads as such, not as a class without protocols;
    // nothing is created.
    void without_a_folder_data()
    {
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("status");
        QTest::newRow("no data folder") << QString()
                                        << "Datenordner nicht gefunden: leer\\   (Laufwerk nicht angeschlossen, Netzwerk getrennt oder Pfad falsch?)   0 Sch\u00FCler, 0 Protokolle";
        QTest::newRow("no TippNachProt yet") << "leer"
                                             << "Datenordner: leer\\   (noch kein Ordner TippNachProt)   0 Sch\u00FCler, 0 Protokolle";
    }
    void without_a_folder()
    {
        QFETCH(QString, create);
        QFETCH(QString, status);
        working_folder folder;
        if (!create.isEmpty())
            QVERIFY(QDir().mkpath(create));
        TProtokolle w("leer\\");
        QCOMPARE(control<QTableView>(w, "tabelle")->model()->rowCount(), 1);
        QCOMPARE(control<QLabel>(w, "status")->text(), status);
        QCOMPARE(QFileInfo::exists("leer"), !create.isEmpty());
        QVERIFY(!QFileInfo::exists("leer/TippNachProt"));
    }

    void esc_ends()
    {
        working_folder folder;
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
    QApplication application(argc, argv);
    tst_overview check;
    return QTest::qExec(&check, argc, argv);
}
#include "tst_overview.moc"
