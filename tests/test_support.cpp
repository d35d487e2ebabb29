/*
 * Test helpers that change the process into a temporary folder and back, answer every message box
 * and file dialog as it is shown, swap the program's printer and clock for a scope, fill a shared
 * state as a finished exercise leaves it, and build the program's windows with their lazily built
 * controls made ahead. The two answering classes filter events on the application object, so they
 * see the Show event of every widget, and they act only while they live. The scoped swaps keep
 * what set_printer or set_clock returned and restore it, so nested ones must end in reverse order.
 */
#include "tests/test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/program.h"
#include "base/clock.h"
#include "app/shared_state.h"
#include "surface/printer_port.h"
#include "surface/qt_text.h"
#include "typing/protocol.h"

// previous_ is taken in the initializer, before the body changes folder, so the destructor returns
// to where the test started.
working_folder::working_folder() : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
}

working_folder::~working_folder() { QDir::setCurrent(previous_); }

void working_folder::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(dir_.filePath(name));
    // Parent folders are made first, so a name such as "Daten/kvt.ina" can be written in one call.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // A file that cannot be opened is skipped without a message; reading it later gives an empty
    // array.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray working_folder::read(const QString& name) const
{
    QFile file(dir_.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool wait_until_active(QWidget* window)
{
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // The offscreen platform does not tell the widgets again that a window shown anew has the
    // focus when it already had it before it was hidden; a user's click would.
    if (!QApplication::activeWindow())
        QApplication::setActiveWindow(window);
    // Polls until the application counts this window as active, and returns false when qWaitFor's
    // timeout passes first.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

error_box_recorder::error_box_recorder() { QCoreApplication::instance()->installEventFilter(this); }

error_box_recorder::~error_box_recorder() { QCoreApplication::instance()->removeEventFilter(this); }

bool error_box_recorder::eventFilter(QObject* watched, QEvent* event)
{
    // The filter always returns false, so every event still reaches its target; it only looks at
    // message boxes being shown.
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            texts << box->text();
            // Answered as a user would: once the box is up and has the keys.
            auto* answer = new QTimer(box);
            answer->setInterval(5);
            QObject::connect(answer, &QTimer::timeout, box, [box, answer, waited = 0]() mutable {
                // Ticks every 5 ms; after 200 ticks, about a second, the box is answered even if
                // it never became active.
                if (!box->isActiveWindow() && ++waited < 200)
                    return;
                answer->stop();
                box->done(QMessageBox::Ok);
            });
            answer->start();
        }
    return false;
}

file_dialog_answer::file_dialog_answer(QString file) : answer(std::move(file))
{
    QCoreApplication::instance()->installEventFilter(this);
}

file_dialog_answer::~file_dialog_answer() { QCoreApplication::instance()->removeEventFilter(this); }

bool file_dialog_answer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            QMetaObject::invokeMethod(
                dialog,
                [dialog, file = answer] {
                    if (file.isEmpty())
                        return dialog->reject();
                    // The name goes into the dialog's own file-name field, found by its object
                    // name, as if typed.
                    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
                    static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
                },
                Qt::QueuedConnection);
    return false;
}

// set_printer returns the printer it replaces, which the destructor puts back.
scoped_printer::scoped_printer(printer_port& printer) : previous_(set_printer(&printer)) {}

scoped_printer::~scoped_printer() { set_printer(previous_); }

scoped_clock::scoped_clock(const clock_source& clock) : previous_(set_clock(&clock)) {}

scoped_clock::~scoped_clock() { set_clock(previous_); }

QStringList to_list(const std::vector<std::string>& operations)
{
    QStringList list;
    for (const auto& op : operations)
        list << from_cp1252(op);
    return list;
}

void ein_hut_finished(shared_state& state)
{
    // The marks run one per character of the line: "Ein Hut " and "....<..#" both have 8.
    state.unveraendert[1] = "Ein Hut ";
    state.marken[1] = "....<..#";
    state.textzeilen = 1;
    state.soll = 7;
    state.richtig = 7;
    state.sofort = 6;
    state.falsch = 1;
    state.grossklein = 1;
}

void anna_01_finished(shared_state& state)
{
    state.datpfad = "daten\\";
    state.unveraendert[1] = "Ein Hut ";
    state.marken[1] = "....<..#";
    state.unveraendert[2] = "Der B\xE4r l\xE4" "uft. ";
    state.marken[2] = ".!z#";
    state.textzeilen = 2;
    state.veraenderung = true;
    state.textvar = 2;
    state.Satzzeichen = 1;
    state.soll = 21;
    state.richtig = 9;
    state.sofort = 7;
    state.falsch = 2;
    state.grossklein = 1;
    state.zeigen = 1;
    // time_of_day(10, 0, 0) gives 36000 / 86400, about 0.4167 of a day.
    state.startzeit = time_of_day(10, 0, 0);
    // Must come last: the protocol lines are built from the fields set above.
    protokoll_abschluss(state);
}

QByteArray fixture_file(const QString& relative_path)
{
    // ZORBEL_TEST_DATA must expand to a string literal, since it is joined with "/" inside
    // QStringLiteral.
    QFile file(QStringLiteral(ZORBEL_TEST_DATA "/") + relative_path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture file %s cannot be read", qPrintable(file.fileName()));
    return file.readAll();
}

void build_controls_ahead(programm& program)
{
    program.QMK_LS.datpfadpanel_bauen();
    build_controls_ahead(program.Boxschrift);
    build_controls_ahead(program.TNL);
    build_controls_ahead(program.TNS);
    build_controls_ahead(program.TNP);
}

void build_controls_ahead(modul_dialog& window) { window.steuerelemente_bauen(); }

program_windows::program_windows(controls_built controls)
{
    // With when_needed, the controls wait until each window first needs them.
    if (controls == controls_built::ahead)
        build_controls_ahead(record);
}

QWidget* program_windows::window(const QString& name) const
{
    // The five windows are checked in this order; the first with the name wins.
    for (QWidget* w : std::initializer_list<QWidget*>{&main, &box, &tnl, &tns, &tnp})
        if (w->objectName() == name)
            return w;
    return nullptr;
}

QRadioButton* group_item(const QWidget& window, const QString& group, int index)
{
    // For group "x" and index 2 the name looked for is "x_2".
    return find_control<QRadioButton>(window, QStringLiteral("%1_%2").arg(group).arg(index));
}
