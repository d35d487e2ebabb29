// What the five windows show as a user sees them: the character height of their controls'
// fonts, the fixed-pitch version label, where the exercise text box wraps its lines, and
// where each window stands on the screen.

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/program.h"
#include "ui/display_lines.h"
#include "ui/module_dialog.h"
#include "ui/qt_german.h"
#include "surface/qt_text.h"
#include "tests/test_support.h"
#include "typing/preparation.h"

namespace {

// TNL as the teacher sees it: shown, so that its text box has its final size.
bool show_tnl(program_in_folder& p)
{
    p.tnl.show();
    return QTest::qWaitForWindowExposed(&p.tnl);
}

// The display lines of TNL's text box for a text, as the exercise takes them.
QStringList tnl_display_lines(program_in_folder& p, const QString& text)
{
    auto* memo = control<QTextEdit>(p.tnl, "Memo1");
    memo->setPlainText(text);
    QStringList lines;
    for (const std::string& line : display_lines(*memo))
        lines << from_cp1252(line);
    return lines;
}

// What a user can see of a window's own controls (place, visibility, state, font, text), the
// control that has the focus and the order Tab takes through them.
QStringList what_shows(QWidget& window)
{
    QStringList seen;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text() + (button->isChecked() ? " [x]" : "");
        else if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            text = edit->text();
        else if (auto* memo = qobject_cast<QTextEdit*>(w))
            text = memo->toPlainText();
        const QRect g = w->geometry();
        const QFontInfo font(w->font());
        seen << QString("%1 %2 %3,%4 %5x%6 %7 %8 %9 %10 %11")
                    .arg(w->objectName(), w->metaObject()->className())
                    .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                    .arg(w->isVisibleTo(&window) ? "shown" : "hidden", w->isEnabled() ? "enabled" : "disabled",
                         font.family())
                    .arg(font.pixelSize())
                    .arg(text);
    }
    seen << "focus " + (window.focusWidget() ? window.focusWidget()->objectName() : QString("-"));
    QStringList tab;
    QWidget* w = window.nextInFocusChain();
    for (int steps = 0; w && w != &window && steps < 1000; ++steps, w = w->nextInFocusChain())
        if (w->window() == &window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window))
            tab << w->objectName();
    seen << "tab " + tab.join(' ');
    return seen;
}

// Shows a window of the program as the main window or a module button shows it, without
// blocking, and returns what it shows once it is up.
QStringList show_and_look(QWidget& window)
{
    if (auto* main = qobject_cast<TQMK_LS*>(&window))
        main->zeigen();
    else
        window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {"not exposed"};
    QCoreApplication::processEvents();
    return what_shows(window);
}

// Shows a window and makes it the active one, as a user's click would.
bool show_active(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return wait_until_active(window);
}

QWidget* window_named(programm& p, const QString& name)
{
    for (QWidget* w : std::initializer_list<QWidget*>{&p.QMK_LS, &p.Boxschrift, &p.TNL, &p.TNS, &p.TNP})
        if (w->objectName() == name)
            return w;
    return nullptr;
}

}  // namespace

class tst_windows : public QObject {
    Q_OBJECT
private slots:
    // The character height (em, Qt's pixel size) of chosen controls, as the windows' tables
    // give them; the face the Windows name resolves to.
    void character_heights_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("em");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        const QString sans("Liberation Sans"), mono("Liberation Mono");
        QTest::newRow("main Button1") << "QMK_LS" << "Button1" << 19 << sans << false;
        QTest::newRow("main Button3") << "QMK_LS" << "Button3" << 19 << sans << false;
        QTest::newRow("main Label1") << "QMK_LS" << "Label1" << 16 << sans << false;
        QTest::newRow("main Label2, fixed pitch") << "QMK_LS" << "Label2" << 16 << mono << false;
        QTest::newRow("data panel Memo1") << "QMK_LS" << "Memo1" << 19 << sans << false;
        QTest::newRow("data panel Edit2") << "QMK_LS" << "Edit2" << 24 << sans << false;
        QTest::newRow("data panel ok") << "QMK_LS" << "datpfad_ok" << 21 << sans << false;
        QTest::newRow("data panel Memo2") << "QMK_LS" << "Memo2" << 11 << sans << false;
        QTest::newRow("worksheet Button1") << "Boxschrift" << "Button1" << 19 << sans << false;
        QTest::newRow("worksheet Label1") << "Boxschrift" << "Label1" << 19 << sans << false;
        QTest::newRow("worksheet Schrift item") << "Boxschrift" << "Schrift_0" << 19 << sans << false;
        QTest::newRow("worksheet Groesse") << "Boxschrift" << "Groesse" << 19 << sans << false;
        QTest::newRow("worksheet Label2") << "Boxschrift" << "Label2" << 24 << sans << false;
        QTest::newRow("worksheet Button2") << "Boxschrift" << "Button2" << 19 << sans << false;
        QTest::newRow("set-up Button1") << "TNL" << "Button1" << 19 << sans << false;
        QTest::newRow("set-up Memo1") << "TNL" << "Memo1" << 35 << mono << false;
        QTest::newRow("set-up Memo2") << "TNL" << "Memo2" << 24 << sans << false;
        QTest::newRow("set-up Label2") << "TNL" << "Label2" << 19 << sans << false;
        QTest::newRow("set-up Button3") << "TNL" << "Button3" << 19 << sans << false;
        QTest::newRow("set-up textvar item") << "TNL" << "textvar_1" << 19 << sans << false;
        QTest::newRow("typing ZB") << "TNS" << "ZB" << 19 << sans << false;
        QTest::newRow("typing Protbutton") << "TNS" << "Protbutton" << 19 << sans << false;
        QTest::newRow("protocol Button6") << "TNP" << "Button6" << 19 << sans << false;
        QTest::newRow("protocol Label1") << "TNP" << "Label1" << 19 << sans << false;
        QTest::newRow("protocol n_ohne") << "TNP" << "n_ohne" << 19 << sans << false;
        QTest::newRow("protocol fertig") << "TNP" << "Button8" << 16 << sans << true;
        QTest::newRow("protocol Label18") << "TNP" << "Label18" << 19 << sans << false;
    }
    void character_heights()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, em);
        QFETCH(QString, family);
        QFETCH(bool, bold);
        program_in_folder p;
        QWidget* w = find_control(*p.window(window), control);
        QVERIFY(w);
        const QFontInfo info(w->font());
        QCOMPARE(info.pixelSize(), em);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.bold(), bold);
        // What the eye sees: a capital stands about 0.72 em high in these faces, so the
        // font's cell, ascent plus descent, is some 13 % more than the character height.
        const QFontMetrics metrics(w->font());
        QVERIFY2(metrics.ascent() + metrics.descent() > em, qPrintable(QString::number(metrics.height())));
    }

    // A start builds only what it shows: the module windows exist, but their controls wait
    // for their first showing, and the data-folder panel for the first run.
    void start_builds_only_the_main_window()
    {
        working_folder folder;
        folder.write("dateipfad.ina", "C:\\Daten\\\r\n");
        error_box_recorder boxes;
        programm p;
        p.QMK_LS.zeigen();
        QVERIFY(QTest::qWaitForWindowExposed(&p.QMK_LS));
        QCoreApplication::processEvents();
        QVERIFY(find_control(p.QMK_LS, "Button1"));
        QVERIFY(!find_control(p.QMK_LS, "datpfadpanel"));
        for (modul_dialog* module : std::initializer_list<modul_dialog*>{&p.Boxschrift, &p.TNL, &p.TNS, &p.TNP}) {
            QVERIFY2(!module->steuerelemente_gebaut(), qPrintable(module->objectName()));
            QVERIFY2(module->findChildren<QWidget*>().isEmpty(), qPrintable(module->objectName()));
        }
    }

    // A window shows the same at its first showing, when it builds its controls, as one built
    // beforehand, and the same again at its next showing.
    void first_showing_is_like_any_other_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QByteArray>("datpfad");
        QTest::newRow("main window, first run") << "QMK_LS" << QByteArray("x\r\n");
        QTest::newRow("worksheet") << "Boxschrift" << QByteArray("Daten\\\r\n");
        QTest::newRow("set-up") << "TNL" << QByteArray("Daten\\\r\n");
        QTest::newRow("typing") << "TNS" << QByteArray("Daten\\\r\n");
        QTest::newRow("protocol") << "TNP" << QByteArray("Daten\\\r\n");
    }
    void first_showing_is_like_any_other()
    {
        QFETCH(QString, window);
        QFETCH(QByteArray, datpfad);
        working_folder folder;
        folder.write("dateipfad.ina", datpfad);
        folder.write("Daten/kvt.ina", "lok\r\n1 2 1 1\r\ntn\r\n1 1 0\r\n");
        error_box_recorder boxes;

        programm built_when_shown;
        QWidget& first = *window_named(built_when_shown, window);
        const QStringList at_first_showing = show_and_look(first);
        QVERIFY(at_first_showing.size() > 3);
        first.hide();
        QCoreApplication::processEvents();
        QCOMPARE(show_and_look(first), at_first_showing);
        first.hide();

        programm built_before;
        build_controls_ahead(built_before);
        QCOMPARE(show_and_look(*window_named(built_before, window)), at_first_showing);
        QCOMPARE(boxes.texts, QStringList());
    }

    // Steps that other windows take on a module window before it was ever shown find its
    // controls built, as the exercise set-up places the typing window's unchanged model.
    // The set-up dialog places the typing window's model box before that window was ever
    // shown: that step builds the controls first. No other window is built before it shows.
    void placing_the_model_box_builds_the_typing_window_first()
    {
        working_folder folder;
        programm p;
        p.TNS.ribox_platzieren(true);
        QVERIFY(p.TNS.steuerelemente_gebaut());
        QCOMPARE(control<QWidget>(p.TNS, "ribox")->pos(), QPoint(456, 0));
        QVERIFY(!p.Boxschrift.steuerelemente_gebaut());
        QVERIFY(!p.TNP.steuerelemente_gebaut());
        QVERIFY(!p.TNL.steuerelemente_gebaut());
        build_controls_ahead(p.Boxschrift);
        p.Boxschrift.optionen_anwenden();
        QVERIFY(control<QRadioButton>(p.Boxschrift, "Schrift_0")->isChecked());
        build_controls_ahead(p.TNP);
        p.TNP.n_ohneChange();
        QVERIFY(!control<QWidget>(p.TNP, "Button8")->isEnabled());
    }

    // The worksheet window's own font, and its text box, which counts its font by the cell so
    // that exactly the lines a page takes show.
    void worksheet_window_font_and_text_box()
    {
        program_in_folder p;
        QCOMPARE(QFontInfo(p.box.font()).pixelSize(), 11);
        p.state.Groesse = 0;
        p.box.optionen_anwenden();
        const QFontMetrics metrics(control<QTextEdit>(p.box, "Memo1")->font());
        QVERIFY2(qAbs(metrics.ascent() + metrics.descent() - 40) <= 1, qPrintable(QString::number(metrics.height())));
    }

    void version_label_is_fixed_pitch()
    {
        program_in_folder p;
        auto* version = qobject_cast<QLabel*>(find_control(p.main, "Label2"));
        QVERIFY(version);
        QVERIFY(QFontInfo(version->font()).fixedPitch());
        const QFontMetrics metrics(version->font());
        QCOMPARE(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
        QCOMPARE(metrics.horizontalAdvance('.'), metrics.horizontalAdvance('5'));
        // "Programm:" beside it keeps the proportional face.
        const QFontMetrics label(control(p.main, "Label1")->font());
        QVERIFY(label.horizontalAdvance('i') < label.horizontalAdvance('W'));
    }

    // TNL's text box wraps as the exercise needs it: a display line holds 31 characters of
    // Courier New at 35 pixels (21 pixels each), so each exercise line, with its final blank,
    // fits the model boxes of the typing window.
    void exercise_text_wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QString a31(31, QLatin1Char('a'));
        QTest::newRow("short line") << "Ein Hut" << QStringList{"Ein Hut"};
        QTest::newRow("31 letters fill a line") << a31 << QStringList{a31};
        QTest::newRow("a word of 40 letters") << QString(40, QLatin1Char('w'))
                                              << QStringList{QString(31, QLatin1Char('w')), QString(9, QLatin1Char('w'))};
        QTest::newRow("words of different lengths")
            << "Der Hund bellt laut und die Katze schläft im Korb"
            << QStringList{"Der Hund bellt laut und die ", "Katze schläft im Korb"};
        QTest::newRow("a word longer than a line after a short one")
            << "Ein Donaudampfschifffahrtsgesellschaftskapitän kommt"
            << QStringList{"Ein ", "Donaudampfschifffahrtsgesellsch", "aftskapitän kommt"};
        QTest::newRow("blanks at the break stay on the line")
            << a31 + "   bb" << QStringList{a31 + "   ", "bb"};
        QTest::newRow("blank right after a full line") << a31 + " b" << QStringList{a31 + " ", "b"};
        QTest::newRow("umlauts") << "Größere Übungen für Schüler: äöüß ÄÖÜ und mehr"
                                 << QStringList{"Größere Übungen für Schüler: ", "äöüß ÄÖÜ und mehr"};
        QTest::newRow("typed line breaks") << "Ab\nCd" << QStringList{"Ab", "Cd"};
    }
    void exercise_text_wrap()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        program_in_folder p;
        QVERIFY(show_tnl(p));
        QCOMPARE(tnl_display_lines(p, text), lines);

        // Each exercise line, drawn at x = 20 in 13-pixel cells with its final blank, ends
        // inside ribox and varbox (449 pixels wide).
        uebungstext_vorbereiten(p.state, display_lines(*control<QTextEdit>(p.tnl, "Memo1")));
        for (int k = 1; k <= p.state.textzeilen; ++k) {
            const int right = 20 + 13 * static_cast<int>(p.state.unveraendert[k].size());
            QVERIFY2(right <= 449, qPrintable(QString("line %1 ends at %2").arg(k).arg(right)));
        }
    }

    // About ten lines show in the box, as many as an exercise takes.
    void exercise_text_box_shows_ten_lines()
    {
        program_in_folder p;
        QVERIFY(show_tnl(p));
        auto* memo = control<QTextEdit>(p.tnl, "Memo1");
        const int shown = memo->viewport()->height() / QFontMetrics(memo->font()).lineSpacing();
        QCOMPARE(shown, 10);
    }

    // Every window comes up maximised on the screen it opens on, covering the room the screen
    // gives windows, also where no window manager maximises it (the offscreen platform has
    // none).
    void windows_cover_the_screen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "QMK_LS";
        QTest::newRow("worksheet") << "Boxschrift";
        QTest::newRow("set-up") << "TNL";
        QTest::newRow("typing") << "TNS";
        QTest::newRow("protocol") << "TNP";
    }
    void windows_cover_the_screen()
    {
        QFETCH(QString, window);
        program_in_folder p;
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QRect seen;
        bool maximized = false;
        if (window == "QMK_LS") {
            p.main.zeigen();
            QVERIFY(QTest::qWaitForWindowExposed(&p.main));
            seen = p.main.geometry();
            maximized = p.main.isMaximized();
        } else {
            auto* dialog = static_cast<modul_dialog*>(p.window(window));
            QTimer::singleShot(0, dialog, [&] {
                QTRY_VERIFY(dialog->isVisible());
                seen = dialog->geometry();
                maximized = dialog->isMaximized();
                dialog->reject();
            });
            dialog->modal_zeigen(&p.main);
        }
        QVERIFY(maximized);
        QCOMPARE(seen, available);
    }

    // Where a window manager maximises a window, the window's own geometry is where it goes
    // when restored: centred at its design size. Without one, it is the whole room.
    void restored_geometry_data()
    {
        QTest::addColumn<QSize>("design");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<bool>("window_manager");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("centred") << QSize(870, 640) << QRect(0, 0, 1600, 1200) << true << QRect(365, 280, 870, 640);
        QTest::newRow("below a panel") << QSize(1018, 640) << QRect(0, 32, 1920, 1048) << true
                                       << QRect(451, 236, 1018, 640);
        QTest::newRow("second screen") << QSize(1292, 677) << QRect(1920, 0, 1600, 1200) << true
                                       << QRect(2074, 261, 1292, 677);
        QTest::newRow("larger than the screen") << QSize(1099, 778) << QRect(0, 0, 1024, 768) << true
                                                << QRect(0, 0, 1024, 768);
        QTest::newRow("no window manager") << QSize(870, 640) << QRect(0, 0, 1600, 1200) << false
                                           << QRect(0, 0, 1600, 1200);
    }
    void restored_geometry()
    {
        QFETCH(QSize, design);
        QFETCH(QRect, available);
        QFETCH(bool, window_manager);
        QFETCH(QRect, geometry);
        QCOMPARE(fenster_rechteck(design, available, window_manager), geometry);
    }

    // Before it is shown, a window has its place already, so that what it draws at once is
    // drawn at its final size.
    void placed_before_it_is_shown()
    {
        QWidget w;
        fenster_platzieren(&w, QSize(870, 640));
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(w.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    }

    // Alt with a letter is an access key, never a character, also where the letter's button
    // is disabled; AltGr (Ctrl+Alt, or a group switch) types its character.
    void alt_letters_type_nothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("letters");
        QTest::newRow("set-up, both start buttons disabled") << "TNL" << "" << "Memo1" << "bde";
        QTest::newRow("worksheet step 2, empty box") << "Boxschrift" << "Button5" << "Memo1" << "d";
        QTest::newRow("protocol name box after a choice") << "TNP" << "Button5" << "n_ohne" << "uds";
    }
    void alt_letters_type_nothing()
    {
        QFETCH(QString, window);
        QFETCH(QString, step);
        QFETCH(QString, box);
        QFETCH(QString, letters);
        program_in_folder p;
        QWidget* w = p.window(window);
        QVERIFY(show_active(w));
        if (!step.isEmpty())
            qobject_cast<QPushButton*>(control(*w, step))->click();
        QWidget* target = find_control(*w, box);
        QVERIFY(target);
        target->setFocus();
        for (QChar letter : letters) {
            QTest::keyClick(target, letter.toLatin1(), Qt::AltModifier);
            QTest::qWait(250);  // a pressed access key's button comes up again
        }
        const QString text = qobject_cast<QLineEdit*>(target) ? qobject_cast<QLineEdit*>(target)->text()
                                                                : qobject_cast<QTextEdit*>(target)->toPlainText();
        QCOMPARE(text, QString());
        if (window == "TNL") {
            QVERIFY(!control(*w, "Button2")->isEnabled());
            QVERIFY(!control(*w, "Button3")->isEnabled());
        }
        w->hide();
    }

    void altgr_types_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("character");
        const int ctrl_alt = int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("set-up, AltGr as Ctrl+Alt") << "TNL" << ctrl_alt << "@";
        QTest::newRow("set-up, AltGr as group switch") << "TNL" << int(Qt::GroupSwitchModifier) << "{";
        QTest::newRow("worksheet, AltGr as Ctrl+Alt") << "Boxschrift" << ctrl_alt << "\u20AC";
        QTest::newRow("worksheet, AltGr as no modifier") << "Boxschrift" << int(Qt::NoModifier) << "~";
    }
    void altgr_types()
    {
        QFETCH(QString, window);
        QFETCH(int, modifiers);
        QFETCH(QString, character);
        program_in_folder p;
        QWidget* w = p.window(window);
        QVERIFY(show_active(w));
        if (window == "Boxschrift")
            qobject_cast<QPushButton*>(control(*w, "Button5"))->click();
        auto* memo = qobject_cast<QTextEdit*>(find_control(*w, "Memo1"));
        memo->setFocus();
        QTest::sendKeyEvent(QTest::Press, memo, Qt::Key_unknown, character, Qt::KeyboardModifiers(modifiers));
        QTest::sendKeyEvent(QTest::Release, memo, Qt::Key_unknown, character, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(memo->toPlainText(), character);
        w->hide();
    }

    // No window has a default button: none looks like one, also while it has the focus, and
    // Enter presses the focused button only.
    void no_default_button_look_data() { windows_cover_the_screen_data(); }
    void no_default_button_look()
    {
        QFETCH(QString, window);
        program_in_folder p;
        QWidget* w = p.window(window);
        QVERIFY(show_active(w));
        for (QPushButton* button : w->findChildren<QPushButton*>()) {
            if (button->window() != w || !button->isVisibleTo(w))
                continue;
            if (button->isEnabled())
                button->setFocus();
            QCoreApplication::processEvents();
            QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
        }
        w->hide();
    }

    void enter_presses_the_focused_button()
    {
        program_in_folder p;
        QVERIFY(show_active(&p.tnl));
        QTest::keyClicks(control<QTextEdit>(p.tnl, "Memo1"), "Ein Hut");
        auto* start = qobject_cast<QPushButton*>(find_control(p.tnl, "Button2"));
        int pressed = 0;
        // The press itself would open the typing window; counting it is enough here.
        start->disconnect();
        connect(start, &QPushButton::clicked, [&] { ++pressed; });
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        QTest::keyClick(start, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(pressed, 2);
        QTest::keyClick(control<QTextEdit>(p.tnl, "Memo1"), Qt::Key_Return);
        QCOMPARE(pressed, 2);
        p.tnl.hide();
    }

    // The data-folder panel's explanations are plain text boxes, without scroll bars.
    void data_folder_panel_has_no_scroll_bars()
    {
        working_folder folder;
        folder.write("dateipfad.ina", "x\r\n");
        error_box_recorder boxes;
        programm p;
        p.QMK_LS.zeigen();
        QVERIFY(QTest::qWaitForWindowExposed(&p.QMK_LS));
        QTRY_VERIFY(find_control(p.QMK_LS, "datpfadpanel")
                    && find_control(p.QMK_LS, "datpfadpanel")->isVisible());
        for (const char* name : {"Memo1", "Memo2"}) {
            auto* memo = qobject_cast<QTextEdit*>(find_control(p.QMK_LS, name));
            QVERIFY(memo);
            QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QVERIFY(!memo->verticalScrollBar()->isVisible());
            QVERIFY(!memo->horizontalScrollBar()->isVisible());
        }
    }

    // The module windows offer maximising, so that a window manager that obeys the hints
    // maximises them as asked.
    void module_windows_offer_maximising()
    {
        program_in_folder p;
        for (QWidget* w : std::initializer_list<QWidget*>{&p.box, &p.tnl, &p.tns, &p.tnp})
            QVERIFY2(w->windowFlags() & Qt::WindowMaximizeButtonHint, qPrintable(w->objectName()));
    }

    // Qt's own texts are German whatever the locale: a text box's context menu, the file
    // dialog, a message box's buttons.
    void qt_speaks_german_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("undo") << "QLineEdit" << "&Undo" << "&R\u00FCckg\u00E4ngig";
        QTest::newRow("cut") << "QLineEdit" << "Cu&t" << "&Ausschneiden";
        QTest::newRow("paste") << "QLineEdit" << "&Paste" << "Einf&\u00FCgen";
        QTest::newRow("look in") << "QFileDialog" << "Look in:" << "Suchen in:";
        QTest::newRow("cancel") << "QPlatformTheme" << "Cancel" << "Abbrechen";
    }
    void qt_speaks_german()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QVERIFY(qt_texte_deutsch());
        QCOMPARE(QCoreApplication::translate(context.toLatin1(), english.toLatin1()), german);
    }

    // The typing window draws its input area when it is shown; the surface holds all of it
    // whatever size the window has at that moment.
    void typing_surface_holds_the_input_area()
    {
        program_in_folder p;
        p.tns.resize(1292, 677);
        QVERIFY(control<QWidget>(p.tns, "flaeche")->geometry().contains(QRect(170, 410, 576, 321)));
    }
};

int main(int argc, char* argv[])
{
    use_classroom_screen();
    QApplication app(argc, argv);
    tst_windows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windows.moc"
