// Printer trouble through the private CUPS scheduler, as a teacher meets it: a queue whose
// default paper is Letter, a paused queue, a queue that refuses jobs, a scheduler that stops
// answering, and one that ends while a page is handed over. Every job asks for A4; every
// failure is said in German within the time limit, and the program stays usable.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/types.h>

#include "app/shared_state.h"
#include "tests/fixed_clock.h"
#include "ui/error_box.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"
#include "surface/qt_text.h"
#include "tests/cups_support.h"
#include "tests/test_support.h"
#include "typing/tnp_dialog.h"
#include "worksheet/metrics.h"
#include "worksheet/page.h"

namespace {

// The program gives up after 10 s; a little more for the worker to finish and the machine
// being shared.
constexpr qint64 time_limit_ms = 13000;

QString text_of(int code) { return from_cp1252(error_text({code})); }

// Begins a small page on the default printer: a square 1 cm wide at the printable corner.
bool begin_square_page()
{
    if (!Printer().BeginDoc().ok())
        return false;
    surface& s = Printer().Canvas();
    s.SetMapMode(map_mode::MM_LOMETRIC);
    s.set_pen_colour(colour::black);
    s.set_brush_colour(colour::black);
    s.set_pen_width(1);
    s.Rectangle(0, 0, 100, -100);
    return true;
}

// The protocol dialog of one finished exercise, in a working folder of its own. The dialog
// stands alone rather than among the program's windows: its state is finished before it exists.
struct protocol_rig {
    working_folder folder;
    fixed_clock clock{time_of_day(10, 3, 7), "16.12.2026"};
    scoped_clock clock_in_use{clock};
    shared_state state;
    error_box_recorder boxes;
    std::unique_ptr<TTNP> tnp;

    protocol_rig()
    {
        state.datpfad = "daten\\";
        anna_01_finished(state);
        tnp = std::make_unique<TTNP>(state);
        tnp->show();
        QApplication::setActiveWindow(tnp.get());
    }
    QLineEdit* name_box() const { return control<QLineEdit>(*tnp, "n_ohne"); }
    void choose_and_confirm(const char* choice, const char* name)
    {
        QTest::mouseClick(control<QPushButton>(*tnp, choice), Qt::LeftButton);
        QTest::keyClicks(name_box(), name);
        QTest::keyClick(name_box(), Qt::Key_Return);
    }
    QStringList files() const
    {
        return QDir(folder.path() + "/daten/TippNachProt/Anna").entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
};

}  // namespace

class tst_printer_trouble_cups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void letter_queue_gets_an_a4_page();
    void paused_queue_keeps_the_job_silently();
    void refusing_queue_is_reported_and_the_protocol_stored_once();
    void queue_refusing_after_the_page_was_drawn_is_reported();
    void stopped_scheduler_is_reported_within_the_time_limit();
    void page_handed_to_a_stopped_scheduler_stays_with_it();
    // Last: it ends the scheduler and starts it afresh.
    void scheduler_ending_during_the_handover_is_reported();

private:
    void use_queue(const char* name) { qputenv("PRINTER", name); }
    qint64 cupsd_ = 0;
};

void tst_printer_trouble_cups::initTestCase()
{
    QVERIFY2(!cups_output_folder().isEmpty(), "run through CTest: the CUPS fixture sets ZORBEL_CUPS_OUTPUT");
    set_printer(&system_printer());
    cupsd_ = scheduler_process();
    QVERIFY(cupsd_ > 0);
}

void tst_printer_trouble_cups::cleanup()
{
    qunsetenv("PRINTER");
    if (cupsd_ > 0)
        ::kill(pid_t(cupsd_), SIGCONT);
}

void tst_printer_trouble_cups::letter_queue_gets_an_a4_page()
{
    // At 15 mm the ninth line's base line lies 276 mm below the printable corner: on a Letter
    // sheet (279.4 mm) that begins 3.5 mm down it would be cut off.
    use_queue("zorbel-letter");
    cups_output output;
    error_box_recorder boxes;
    shared_state state;
    state.Groesse = 1;
    state.obendruck = 1;
    state.bpunkte = 1;
    (void)masse_setzen(state);
    QCOMPARE(state.seitenzeilen, 9);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(Printer().BeginDoc().ok());
    arbeitsblatt_zeichnen(state, Printer().Canvas(), std::vector<std::string>(9, "Hallo"));
    QVERIFY(Printer().EndDoc().ok());
    qInfo("a worksheet handed to the scheduler in %lld ms", clock.elapsed());
    QVERIFY(boxes.texts.isEmpty());

    const QString pdf = output.next_pdf();
    QVERIFY2(!pdf.isEmpty(), qPrintable(output.failure()));
    const pdf_facts facts = pdf_info(pdf);
    QVERIFY2(std::abs(facts.page_mm.width() - 210) < 1 && std::abs(facts.page_mm.height() - 297) < 1,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(facts.page_mm.width()).arg(facts.page_mm.height())));
    const QImage page = rasterise(pdf);
    QVERIFY(!page.isNull());
    const QPoint origin = printable_origin();
    const int base_line = -grundlinie_der_zeile(9, 1);
    QVERIFY2(base_line > 2700, qPrintable(QString::number(base_line)));
    // "Hallo" from its ascender line down to its base line, whole.
    const QRect ninth = dark_box(page, QRect(origin.x(), origin.y() + base_line - 200, 1500, 260), 200);
    QVERIFY2(!ninth.isNull(), "the ninth line is missing");
    QVERIFY2(std::abs(ninth.bottom() - origin.y() - base_line) <= 3 && ninth.height() > 90,
             qPrintable(box_text(ninth.translated(-origin))));
}

void tst_printer_trouble_cups::paused_queue_keeps_the_job_silently()
{
    use_queue("zorbel-paused");
    QVERIFY(cups_command("cupsdisable", {"zorbel-paused"}));
    cups_output output;
    error_box_recorder boxes;
    QVERIFY(begin_square_page());
    const io_result ended = Printer().EndDoc();
    QVERIFY(cups_command("cupsenable", {"zorbel-paused"}));
    QCOMPARE(ended.code, io_code::ok);
    QVERIFY(boxes.texts.isEmpty());
    // Resumed, the queue prints the page it kept.
    const QString pdf = output.next_pdf();
    QVERIFY2(!pdf.isEmpty(), qPrintable(output.failure()));
}

void tst_printer_trouble_cups::refusing_queue_is_reported_and_the_protocol_stored_once()
{
    use_queue("zorbel-reject");
    protocol_rig r;
    r.choose_and_confirm("Button6", "Anna");
    const QString refused = text_of(io_code::printer_not_accepting);
    QCOMPARE(refused, QString::fromUtf8("Die Seite wurde nicht gedruckt: Der Drucker nimmt zur Zeit keine Auftr\u00e4ge an."));
    QCOMPARE(r.boxes.texts, QStringList{refused});
    QVERIFY(r.tnp->isVisible());
    QCOMPARE(r.files(), QStringList{"01.txt"});
    // Trying again prints again, and stores nothing more.
    QTest::mouseClick(control<QPushButton>(*r.tnp, "Button8"), Qt::LeftButton);
    QCOMPARE(r.boxes.texts, (QStringList{refused, refused}));
    QVERIFY(r.tnp->isVisible());
    QCOMPARE(r.files(), QStringList{"01.txt"});
}

void tst_printer_trouble_cups::queue_refusing_after_the_page_was_drawn_is_reported()
{
    use_queue("zorbel-paused");
    QVERIFY(begin_square_page());
    QVERIFY(cups_command("cupsreject", {"zorbel-paused"}));
    const io_result ended = Printer().EndDoc();
    QVERIFY(cups_command("cupsaccept", {"zorbel-paused"}));
    QCOMPARE(ended.code, io_code::printer_not_accepting);
}

void tst_printer_trouble_cups::stopped_scheduler_is_reported_within_the_time_limit()
{
    use_queue("zorbel-pdf");
    protocol_rig r;
    // The windows keep their event loop while the program waits for the printer.
    bool ticked = false;
    QTimer::singleShot(1000, [&ticked] { ticked = true; });
    QVERIFY(::kill(pid_t(cupsd_), SIGSTOP) == 0);
    QElapsedTimer clock;
    clock.start();
    r.choose_and_confirm("Button2", "Anna");
    const qint64 waited = clock.elapsed();
    ::kill(pid_t(cupsd_), SIGCONT);
    qInfo("the program waited %lld ms for the stopped scheduler", waited);

    QVERIFY2(waited < time_limit_ms, qPrintable(QStringLiteral("%1 ms").arg(waited)));
    QVERIFY(ticked);
    QCOMPARE(r.boxes.texts, QStringList{text_of(io_code::printer_not_answering)});
    QCOMPARE(r.boxes.texts.at(0), QStringLiteral("Die Seite wurde nicht gedruckt: Der Drucker antwortet nicht."));
    // The dialog stays, and answers the next key.
    QVERIFY(r.tnp->isVisible());
    QTest::keyClick(r.name_box(), 'x');
    QCOMPARE(r.name_box()->text(), QStringLiteral("Annax"));
    // Awake again, the scheduler prints the next page at once.
    error_box_recorder boxes;
    cups_output output;
    QTest::keyClick(r.name_box(), Qt::Key_Return);
    QVERIFY(!r.tnp->isVisible());
    QVERIFY(boxes.texts.isEmpty());
    const QString pdf = output.next_pdf();
    QVERIFY2(!pdf.isEmpty(), qPrintable(output.failure()));
}

void tst_printer_trouble_cups::page_handed_to_a_stopped_scheduler_stays_with_it()
{
    use_queue("zorbel-pdf");
    cups_output output;
    QVERIFY(begin_square_page());
    QVERIFY(::kill(pid_t(cupsd_), SIGSTOP) == 0);
    QElapsedTimer clock;
    clock.start();
    const io_result ended = Printer().EndDoc();
    const qint64 waited = clock.elapsed();
    ::kill(pid_t(cupsd_), SIGCONT);
    qInfo("the program waited %lld ms for the stopped scheduler", waited);
    QVERIFY2(waited < time_limit_ms, qPrintable(QStringLiteral("%1 ms").arg(waited)));
    QCOMPARE(ended.code, io_code::printer_not_answering_during_job);
    QCOMPARE(text_of(ended.code), QStringLiteral("Der Drucker antwortet nicht. Ob die Seite noch gedruckt wird, ist unklar."));
    // The whole job lay with the scheduler: awake, it prints the page.
    const QString pdf = output.next_pdf();
    QVERIFY2(!pdf.isEmpty(), qPrintable(output.failure()));
}

void tst_printer_trouble_cups::scheduler_ending_during_the_handover_is_reported()
{
    use_queue("zorbel-pdf");
    QVERIFY(begin_square_page());
    // Stopped, the scheduler takes the job without answering; ended then, it breaks off.
    QVERIFY(::kill(pid_t(cupsd_), SIGSTOP) == 0);
    const pid_t cupsd = pid_t(cupsd_);
    QTimer::singleShot(2000, [cupsd] { ::kill(cupsd, SIGKILL); });
    const io_result ended = Printer().EndDoc();
    cupsd_ = 0;
    QCOMPARE(ended.code, io_code::printer_unreachable);
    QCOMPARE(text_of(ended.code), QStringLiteral("Die Seite wurde nicht gedruckt: Der Drucker ist nicht erreichbar."));

    // The other tests need their scheduler back.
    for (int i = 0; i < 50 && scheduler_process() > 0; ++i)
        QTest::qWait(100);
    QVERIFY(restart_scheduler());
    cupsd_ = scheduler_process();
    QVERIFY(cupsd_ > 0);
    cups_output output;
    QVERIFY(begin_square_page());
    QVERIFY(Printer().EndDoc().ok());
    const QString pdf = output.next_pdf();
    QVERIFY2(!pdf.isEmpty(), qPrintable(output.failure()));
}

QTEST_MAIN(tst_printer_trouble_cups)
#include "tst_printer_trouble_cups.moc"
