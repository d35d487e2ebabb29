// The error picture as a teacher meets it: on a pupil's page the keyboard, the weakest
// characters and practice words that one button copies for "Tipp nach", for all or the newest
// protocols; a missing word list and a pupil without errors said plainly; the class's picture
// from the overview's table; the sheet printed into a real PDF and measured.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QtTest>

#include "overview/class_errors.h"
#include "overview/fehler_druck.h"
#include "overview/fehler_widget.h"
#include "overview/overview_window.h"
#include "overview/pupil_page.h"
#include "overview/tastatur_bild.h"
#include "overview/uebungswoerter.h"
#include "surface/canvas_widget.h"
#include "surface/qt_text.h"
#include "surface/recording_surface.h"
#include "tests/cups_support.h"
#include "tests/pdf_printer.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"

namespace {

const std::string word_list = ZORBEL_TEST_DATA "/overview/woerter.txt";

// A stored protocol of one exercise line with its marks, on a date.
QByteArray protocol(const QByteArray& date, const QByteArray& line, const QByteArray& marks)
{
    QList<QByteArray> z = fixture_file("overview/ein_hut.txt").split('\n');
    z[0] = "Name: Ben" + QByteArray(27, ' ') + "TippNachProtokoll, " + date + "\r";
    z[2] = line + "\r";
    z[3] = marks + "\r";
    return z.join('\n');
}

// Ben: an old protocol with every error on x, y and z, then five weak on capital B (typed
// small) and on ä. Mia: all right.
void create_class(const working_folder& folder)
{
    folder.write("d/TippNachProt/Ben/01.txt", protocol("01.12.2026", "xyz ", "!!!#"));
    for (int i = 2; i <= 6; ++i)
        folder.write(QString("d/TippNachProt/Ben/0%1.txt").arg(i),
                     i % 2 ? protocol("0" + QByteArray::number(i) + ".12.2026", "B\xE4r B\xE4lle Bank ", "<!..<!....<...#")
                           : protocol("0" + QByteArray::number(i) + ".12.2026", "K\xE4se und B\xE4ume ", ".!.......<....#"));
    folder.write("d/TippNachProt/Mia/01.txt", protocol("01.12.2026", "Mia mag Tee ", "...........#"));
}

schueler_ordner read_pupil(const QString& name)
{
    const klasse k = klasse_lesen("d\\");
    for (const auto& s : k.schueler)
        if (from_cp1252(s.name) == name)
            return schueler_ganz_lesen("d\\", s);
    return {};
}

QStringList lines_of(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines)
        out << from_cp1252(l);
    return out;
}

QString brush_of_key(const recording_surface& s, const QString& rectangle)
{
    const QStringList ops = to_list(s.operations);
    for (int j = ops.indexOf(rectangle) - 1; j >= 0; --j)
        if (ops[j].startsWith("brush_colour("))
            return ops[j];
    return {};
}

// The ä key and the x key on a keyboard drawn at its own size (the widget's size may differ,
// so the test draws the widget's counts again).
QString ae_key_brush(const fehlerbild& b)
{
    recording_surface s;
    tastatur_zeichnen(s, b, tastatur_breite, tastatur_hoehe);
    return brush_of_key(s, "Rectangle(472,82,508,118)");
}

}  // namespace

class tst_error_picture : public QObject {
    Q_OBJECT
private slots:
    void pupil_page_shows_the_picture()
    {
        working_folder folder;
        create_class(folder);
        TSchuelerseite page(read_pupil("Ben"), nullptr, word_list);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.ansichten->setCurrentWidget(page.fehler);
        fehlerbild_widget& f = *page.fehler;
        QVERIFY(f.isVisible());

        // All six protocols: x, y and z of the oldest count.
        QCOMPARE(f.letzte(), int(alle_protokolle));
        QCOMPARE(f.bild().protokolle, 6);
        QCOMPARE(f.schwaechen->text(), QString::fromUtf8("Die meisten Fehler beim ersten Versuch:\n"
                                                         "B/b: 9 Groß-/Kleinfehler\n"
                                                         "ä: 7 von 10 falsch\n"
                                                         "x: 1 von 1 falsch\n"
                                                         "y: 1 von 1 falsch\n"
                                                         "z: 1 von 1 falsch"));
        QCOMPARE(ae_key_brush(f.bild()), "brush_colour(235,80,70)");  // 7 of 10: at least half

        // The newest five: the old errors drop out.
        QTest::keyClick(f.auswahl, Qt::Key_Down);
        QCOMPARE(f.letzte(), 5);
        QCOMPARE(f.bild().protokolle, 5);
        QVERIFY(!f.schwaechen->text().contains("x:"));
        QVERIFY(f.schwaechen->text().contains(QString::fromUtf8("B/b: 9 Groß-/Kleinfehler")));

        // Practice words from the small list, weak ä and B first; one button copies them.
        const std::vector<std::string> expected = uebungszeilen_von(f.bild(), *woerter_lesen(word_list));
        QCOMPARE(lines_of(f.uebungszeilen()), lines_of(expected));
        QCOMPARE(f.woerter->toPlainText().split('\n').first(), QString::fromUtf8("Bälle Bänke Bäume Zähne Blatt"));
        for (const QString& l : f.woerter->toPlainText().split('\n'))
            QVERIFY(l.size() <= 31);
        QVERIFY(f.kopieren->isEnabled());
        QApplication::clipboard()->clear();
        QTest::mouseClick(f.kopieren, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), lines_of(expected).join('\n') + '\n');
    }

    // The keyboard on the page is drawn again for the protocols chosen.
    void keyboard_follows_the_choice()
    {
        working_folder folder;
        create_class(folder);
        TSchuelerseite page(read_pupil("Ben"), nullptr, word_list);
        page.show();
        page.ansichten->setCurrentWidget(page.fehler);
        recording_surface recorded;
        page.fehler->tastatur->set_recorder(&recorded);
        page.fehler->auswahl->setCurrentIndex(1);
        page.fehler->tastatur->set_recorder(nullptr);
        const QStringList ops = to_list(recorded.operations);
        QVERIFY(ops.size() > 100);
        // x, y and z went wrong only in the oldest protocol: among the newest five just the ä
        // and B keys are red (and the legend's field); with all six, their three keys too.
        QCOMPARE(ops.filter("brush_colour(235,80,70)").size(), 3);
        recorded.clear();
        page.fehler->tastatur->set_recorder(&recorded);
        page.fehler->auswahl->setCurrentIndex(0);
        page.fehler->tastatur->set_recorder(nullptr);
        QCOMPARE(to_list(recorded.operations).filter("brush_colour(235,80,70)").size(), 6);
    }

    void what_cannot_be_offered_data()
    {
        QTest::addColumn<QString>("pupil");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("words");
        QTest::newRow("no word list") << "Ben" << "/nonexistent/ngerman" << "Wortliste nicht gefunden: /nonexistent/ngerman";
        QTest::newRow("no errors") << "Mia" << QString::fromStdString(word_list) << QString::fromUtf8("Kein Buchstabe mit Fehlern: nichts Besonderes zu üben.");
        QTest::newRow("no protocols") << "Nobody" << QString::fromStdString(word_list) << QString::fromUtf8("Kein Buchstabe mit Fehlern: nichts Besonderes zu üben.");
    }
    void what_cannot_be_offered()
    {
        QFETCH(QString, pupil);
        QFETCH(QString, list);
        QFETCH(QString, words);
        working_folder folder;
        create_class(folder);
        schueler_ordner s = read_pupil(pupil);
        s.name = pupil.toStdString();
        TSchuelerseite page(s, nullptr, list.toStdString());
        page.show();
        page.ansichten->setCurrentWidget(page.fehler);
        QCOMPARE(page.fehler->woerter->toPlainText(), words);
        QVERIFY(!page.fehler->kopieren->isEnabled());
        QVERIFY(page.fehler->uebungszeilen().empty());
    }

    void class_picture_from_the_table()
    {
        working_folder folder;
        create_class(folder);
        TProtokolle w("d\\");
        w.show();
        QTest::mouseClick(w.Fehlerbild, Qt::LeftButton);
        TKlassenfehler* bild = w.klassenfehler();
        QVERIFY(bild);
        QTRY_VERIFY(bild->isVisible());
        // Ben's six and Mia's one.
        QCOMPARE(bild->fehler->bild().protokolle, 7);
        QCOMPARE(bild->fehler->bild().von('M').vorkommen, 1);
        QCOMPARE(bild->fehler->bild().von('\xE4').falsch, 7);

        recording_printer printer;
        scoped_printer in_use(printer);
        error_box_recorder boxes;
        bild->fehler->auswahl->setCurrentIndex(1);
        QTest::mouseClick(bild->drucken, Qt::LeftButton);
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(printer.documents, 1);
        const QStringList ops = to_list(printer.page.operations);
        QVERIFY(ops.contains(QString::fromLatin1("TextOut(100,-50,Klasse d\\   Fehler je Zeichen, die letzten 5 Protokolle jedes Sch\xFClers)")));
        QVERIFY(ops.contains(QString::fromLatin1("TextOut(100,-1056,B/b: 9 Gro\xDF-/Kleinfehler)")));
        QVERIFY(ops.contains(QString::fromLatin1("TextOut(1150,-1056,") + from_cp1252(bild->fehler->uebungszeilen().front()) + ")"));

        printer.fail_begin = true;
        QTest::mouseClick(bild->drucken, Qt::LeftButton);
        QCOMPARE(boxes.texts.size(), 1);
    }

    // Esc presses the closing button of each overview window wherever the focus is, as in
    // every window of the program: the class picture, then the table itself.
    void escape_closes_wherever_the_focus_is()
    {
        working_folder folder;
        create_class(folder);
        TProtokolle w("d\\");
        w.show();
        QApplication::setActiveWindow(&w);
        QTest::mouseClick(w.Fehlerbild, Qt::LeftButton);
        TKlassenfehler* bild = w.klassenfehler();
        QVERIFY(bild);
        QTRY_VERIFY(bild->isVisible());
        bild->fehler->auswahl->setFocus();
        QTest::keyClick(bild->fehler->auswahl, Qt::Key_Escape);
        QVERIFY(!bild->isVisible());

        auto* table = w.findChild<QTableView*>();
        QVERIFY(table);
        table->setFocus();
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The sheet through the printer's own drawing into a PDF: the title, the ä key in the
    // colour of at least half wrong, an untyped key grey, the list under the keyboard.
    void printed_sheet_in_a_pdf()
    {
        working_folder folder;
        create_class(folder);
        QTemporaryDir dir;
        pdf_printer printer(dir.filePath("fehler.pdf"), 5.0);
        scoped_printer in_use(printer);
        error_box_recorder boxes;
        const schueler_ordner ben = read_pupil("Ben");
        const fehlerseite error_page{"Ben: Fehler je Zeichen", fehlerbild_von(ben), {"B\xE4lle B\xE4nke"}};
        QVERIFY(fehlerseite_drucken(Printer(), error_page).ok());
        const pdf_facts facts = pdf_info(printer.file_name());
        QCOMPARE(facts.pages, 1);
        QVERIFY(std::abs(facts.page_mm.width() - 210) < 1 && std::abs(facts.page_mm.height() - 297) < 1);
        const QImage page = rasterise(printer.file_name());
        QVERIFY(!page.isNull());
        const QPoint o(50, 50);
        using namespace fehlerdruck;
        const QRect title = dark_box(page, QRect(o + QPoint(0, 30), QSize(2000, 70))).translated(-o);
        QVERIFY(title.left() >= links && title.left() < links + 20);
        // Keys at 0.3 mm a unit: ä from (1516, 376) to (1624, 484), q from (286, 256) to (394, 364).
        const int ae = grey(page, o.x() + 1610, o.y() + 470), q = grey(page, o.x() + 385, o.y() + 355);
        QVERIFY2(std::abs(ae - 130) < 20, qPrintable(QString::number(ae)));  // red (235,80,70)
        QVERIFY2(std::abs(q - 205) < 12, qPrintable(QString::number(q)));
        QVERIFY2(grey(page, o.x() + 1570, o.y() + 500) > 240, "white between the rows of keys");
        // The key's outline, 0.3 mm dark grey, at its left edge.
        QVERIFY(!dark_box(page, QRect(o + QPoint(1512, 400), QSize(8, 60))).isNull());
        // The list and the words under the keyboard, nothing below the eleventh line.
        QVERIFY(!dark_box(page, QRect(o + QPoint(links, -spalten_oben), QSize(900, zeilen_hoehe))).isNull());
        QVERIFY(!dark_box(page, QRect(o + QPoint(woerter_links, -spalten_oben + 2 * zeilen_abstand), QSize(600, zeilen_hoehe))).isNull());
        QVERIFY(dark_box(page, QRect(o + QPoint(0, -spalten_oben + 14 * zeilen_abstand), QSize(2000, 1200))).isNull());
    }
};

int main(int argc, char* argv[])
{
    use_classroom_screen();
    QApplication app(argc, argv);
    tst_error_picture test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_error_picture.moc"
