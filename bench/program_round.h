#pragma once
// What the benchmarks that run the whole program in a round of their own share: a working
// folder as after the first-run set-up (so no window stops at an error box), pages recorded
// instead of printed, the program's five windows, and a watch for a window's first paint.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/program.h"
#include "surface/printer_port.h"
#include "tests/recording_printer.h"

// Creates the folder with dateipfad.ina and the data folder's kvt.ina; entered() changes into
// it for the rest of the process.
class set_up_working_folder {
public:
    set_up_working_folder()
    {
        std::ofstream(folder_.filePath("dateipfad.ina").toStdString(), std::ios::binary) << "Daten\\\r\n";
        std::filesystem::create_directory(folder_.filePath("Daten").toStdString());
        std::ofstream(folder_.filePath("Daten/kvt.ina").toStdString(), std::ios::binary)
            << "lok\r\n0 0 0 0\r\ntn\r\n0 0 0\r\n";
    }
    [[nodiscard]] bool entered() const { return ::chdir(folder_.path().toLocal8Bit().constData()) == 0; }

private:
    QTemporaryDir folder_;
};

// Installed on the application: notes the first paint of the watched window.
class paint_watch : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A window covered by an opaque child (the typing window's drawing area) is painted
        // through that child alone.
        if (event->type() == QEvent::Paint && object->isWidgetType())
            if (object == watched || watched->isAncestorOf(static_cast<QWidget*>(object)))
                painted = true;
        return false;
    }
    QWidget* watched = nullptr;
    bool painted = false;
};

// Create after the application.
struct program_round {
    set_up_working_folder folder;
    bool entered = folder.entered();
    recording_printer printer;
    programm program;
    paint_watch watch;

    program_round()
    {
        set_printer(&printer);
        QCoreApplication::instance()->installEventFilter(&watch);
    }
    ~program_round() { set_printer(nullptr); }
    program_round(const program_round&) = delete;
    program_round& operator=(const program_round&) = delete;

    // Call before showing the window; then wait_for_paint().
    void watch_for(QWidget& window)
    {
        watch.watched = &window;
        watch.painted = false;
    }
    void wait_for_paint() const
    {
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};
