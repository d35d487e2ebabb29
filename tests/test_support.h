#pragma once
// Helpers shared by the tests: a fresh working folder per test, byte files, the error box.

#include <QByteArray>
#include <QLabel>
#include <QObject>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/classroom_screen.h"

#include "app/program.h"

class clock_source;
class printer_port;

// Changes into a new temporary working folder for its lifetime and back afterwards.
class working_folder {
public:
    working_folder();
    ~working_folder();
    QString path() const { return dir_.path(); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Waits until the window takes the keys as the widgets see it: its platform window has the
// focus and the application counts it as its active window, which an access key needs. A
// window closed a moment before may still count as the active one for a few events.
[[nodiscard]] bool wait_until_active(QWidget* window);

// While it lives, every message box the program raises is answered with OK as soon as it is
// up and has the keys (at most a second after it is shown), and its text collected.
class error_box_recorder : public QObject {
public:
    error_box_recorder();
    ~error_box_recorder() override;
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// While it lives, every file dialog the program opens is answered with `answer` as soon as it
// is shown: the file name typed in and accepted, or, when empty, cancelled.
class file_dialog_answer : public QObject {
public:
    explicit file_dialog_answer(QString file);
    ~file_dialog_answer() override;
    QString answer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Puts a printer in place of the program's printer while it lives, then the previous one back.
class scoped_printer {
public:
    explicit scoped_printer(printer_port& printer);
    ~scoped_printer();
    scoped_printer(const scoped_printer&) = delete;
    scoped_printer& operator=(const scoped_printer&) = delete;

private:
    printer_port* previous_;
};

// Puts a clock in place of the program's clock while it lives, then the previous one back.
class scoped_clock {
public:
    explicit scoped_clock(const clock_source& clock);
    ~scoped_clock();
    scoped_clock(const scoped_clock&) = delete;
    scoped_clock& operator=(const scoped_clock&) = delete;

private:
    const clock_source* previous_;
};

// Recorded operations as a QStringList (Windows-1252 texts shown as Unicode), so that
// QCOMPARE names the first entry that differs.
QStringList to_list(const std::vector<std::string>& operations);


// The one-line exercise "Ein Hut" typed E i n blank h H u t and ended: marks "....<..#",
// 7 right inputs required and made, 6 at the first try, 1 wrong, 1 letter-case error.
void ein_hut_finished(shared_state& state);

// The two-line exercise behind the stored protocol tests/data/protocol/anna_01.txt, with
// changes and both punctuation options, in the data folder "daten\", started at 10:00:00
// and ended (its protocol lines built; the clock at the end is the caller's).
void anna_01_finished(shared_state& state);

// The bytes of a fixture file under tests/data/, e.g. "protocol/anna_01.txt". A missing or
// unreadable fixture ends the test run with its name: no check may compare against nothing.
QByteArray fixture_file(const QString& relative_path);

// A time of day as the clock gives it: the fraction of a day.
inline double time_of_day(int h, int m, double s) { return ((h * 60.0 + m) * 60.0 + s) / 86400.0; }

class modul_dialog;

// Builds what the program's windows leave until they are first needed (the main window's
// data-folder panel, the module windows' controls), so that a test can look at every control
// by name before any showing.
void build_controls_ahead(programm& program);
void build_controls_ahead(modul_dialog& window);

// A control of a window, found by its object name among the controls of the window that
// `within` belongs to: the module windows are children of the main window and have controls
// of the same names, and a control of theirs is not one of the main window's. `within` may
// also be a panel of a window, which narrows the search to the panel. Null when there is none.
template <class T = QWidget>
T* find_control(const QWidget& within, const QString& name)
{
    static_assert(std::is_base_of_v<QWidget, T>, "a control is a widget");
    for (T* found : within.findChildren<T*>(name))
        if (found->window() == within.window())
            return found;
    return nullptr;
}

// The same, for a control the test relies on: a missing one ends the test run with the
// window's name, the control's name and the type looked for.
template <class T = QWidget>
T* control(const QWidget& within, const QString& name)
{
    T* found = find_control<T>(within, name);
    if (!found)
        qFatal("%s has no control %s of type %s", qPrintable(within.objectName()), qPrintable(name),
               T::staticMetaObject.className());
    return found;
}

// An item of a group of choices by its index; the windows name each "<group>_<index>". Null
// when the group has no such item.
QRadioButton* group_item(const QWidget& window, const QString& group, int index);

// Whether a program's windows build ahead what they otherwise build when first needed.
enum class controls_built { ahead, when_needed };

// The program's five windows over one shared state, as start-up creates them, with short
// names for the state and each window.
struct program_windows {
    explicit program_windows(controls_built controls = controls_built::ahead);
    program_windows(const program_windows&) = delete;
    program_windows& operator=(const program_windows&) = delete;

    programm record;
    shared_state& state = *record.state;
    TQMK_LS& main = record.QMK_LS;
    TBoxschrift& box = record.Boxschrift;
    TTNL& tnl = record.TNL;
    TTNS& tns = record.TNS;
    TTNP& tnp = record.TNP;

    // One of the five windows by its object name ("QMK_LS", "TNL", ...); null when none.
    QWidget* window(const QString& name) const;
};

// A fresh working folder with error boxes recorded instead of shown.
struct folder_and_boxes {
    working_folder folder;
    error_box_recorder boxes;
};

// The program's windows in a fresh working folder, error boxes recorded: the folder is the
// current one before the windows exist and the recorder catches every box they raise.
struct program_in_folder : folder_and_boxes, program_windows {
    using program_windows::program_windows;
};

// Whether a control sits where its window's table puts it. A label takes the width of its
// text, which the face it is shown in may make a few pixels wider than the table measured:
// at least the table's width, at most 3 % more.
inline bool sits_at(const QWidget& control, const QRect& where)
{
    const QRect g = control.geometry();
    if (!qobject_cast<const QLabel*>(&control))
        return g == where;
    return g.topLeft() == where.topLeft() && g.height() == where.height() && g.width() >= where.width() &&
           g.width() * 100 <= where.width() * 103;
}
