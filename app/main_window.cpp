/*
 * Builds the main window and decides, each time it becomes active again, between the normal start
 * and the first-run set-up. The constructor builds only the controls every start shows. The
 * data-folder panel is built on demand by datpfadpanel_bauen. showEvent queues schraktiv once,
 * after the window is up. schraktiv reads dateipfad.ina and either brings up the panel or gives
 * the focus to "Ende". The module buttons open their dialogs modally and then call schraktiv
 * again. The panel's ok runs the set-up and then closes the window.
 */
#include "app/main_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <string_view>
#include <vector>

#include "app/data_folder.h"
#include "app/shared_state.h"
#include "surface/qt_text.h"
#include "typing/tnl_dialog.h"
#include "ui/controls.h"
#include "ui/error_box.h"
#include "ui/module_dialog.h"
#include "ui/placement.h"
#include "worksheet/boxschrift_dialog.h"

namespace {


// Pixels from the top-left corner of the client area (of the panel for the panel's controls).
// What the window shows: the data-folder panel of the first run reaches to (816, 565).
inline constexpr QSize platzbedarf{826, 575};
inline constexpr platz Button1_platz{632, 448, 177, 57};
inline constexpr platz Button2_platz{208, 216, 465, 60};
inline constexpr platz Button3_platz{208, 312, 465, 60};
inline constexpr platz Panel1_platz{40, 24, 753, 169};
inline constexpr platz Label1_platz{24, 74, 105, 24};
inline constexpr platz Label2_platz{136, 74, 600, 24};
inline constexpr platz datpfadpanel_platz{809, 36, 776, 545};
// 40 + 776 = 816 and 20 + 545 = 565: the corner the first-run panel reaches to, and platzbedarf
// adds 10 pixels to each.
inline constexpr platz datpfadpanel_oben{40, 20, 776, 545};  // where the first run shows it
inline constexpr platz Memo1_platz{80, 48, 601, 281};
inline constexpr platz Edit2_platz{80, 352, 465, 35};
inline constexpr platz datpfad_ok_platz{600, 352, 81, 49};
inline constexpr platz Memo2_platz{80, 416, 601, 81};

// Windows-1252, each line exactly as the program shows it; some end in blanks.
const std::vector<std::string_view> memo1_zeilen{
    "Wo sollen die sich st\xE4ndig \xE4ndernden und die durch die Arbeit mit ",
    "Sch\xFClern neu anfallenden Dateien gespeichert werden?",
    "",
    "Best\xE4tigen Sie die Vorgabe mit Klick auf ok  ",
    "oder:",
    "Geben Sie hierf\xFCr ein anderes, zum Schreiben offenes Laufwerk ",
    "und einen g\xFCltigen Ordnernamen an.",
    "",
    "Der Ordner wird danach automatisch angelegt.",
    "",
    "Wenn Sie das Zorbel 05 deinstallieren, bleibt dieser ",
    "Ordner erhalten und muss von Hand gel\xF6scht werden.",
    "   ",
};

const std::vector<std::string_view> memo2_zeilen{
    "Dieses Fenster erscheint nur nach der Installation oder einer Neuinstallation.",
    "Mit dem ok wird die Einstellung gespeichert, die ben\xF6tigten Dateien in den neuen Ordner kopiert und das "
    "Programm beendet.",
    "Von den in C:\\Programme\\Tresvani\\ befindlichen Dateien werden danach nur 'Zorbel Lesen.exe' und ",
    "'Dateipfad.ina' auf jedem lokalen Rechner ben\xF6tigt. ",
    "Sie k\xF6nnen gemeinsam (!) an eine beliebige Stelle verschoben und von dort gestartet gestartet werden.",
};

// Edit2 starts with this proposal; it already ends in a backslash, so datenordner_einrichten keeps
// it unchanged.
inline constexpr std::string_view datpfad_vorschlag = "C:\\Daten\\Quendrix_Daten\\";


}  // namespace

// Builds only what every start shows; the data-folder panel and its four controls stay null until
// datpfadpanel_bauen runs.
TQMK_LS::TQMK_LS(shared_state& state, fenster& windows, QWidget* parent)
    : QWidget(parent), state_(state), windows_(windows)
{
    setObjectName("QMK_LS");
    alt_zeichen_abfangen();
    setWindowTitle("Zorbel 05");
    resize(hauptfenster_entwurf);
    fit_to_screen(this, platzbedarf);

    Button1 = make_button(this, "Button1", Button1_platz, "Ende", arial19);
    // Qt turns the '&' before a letter into that letter's Alt shortcut and does not show the '&'
    // itself.
    Button2 = make_button(this, "Button2", Button2_platz, "Wortumrisse  //  Boxschrift  //  '&Lokomotiven'", arial19);
    Button3 = make_button(this, "Button3", Button3_platz, "&Tipp nach", arial19);

    Panel1 = make_panel(this, "Panel1", Panel1_platz);
    Label1 = make_label(Panel1, "Label1", Label1_platz, "Programm:", schrift{"Arial", 16});
    Label2 = make_label(Panel1, "Label2", Label2_platz, zorbel_version, schrift{"Arial", 16, false, true});

    tab_reihenfolge({Button1, Button2, Button3});

    connect(Button1, &QPushButton::clicked, this, &TQMK_LS::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TQMK_LS::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TQMK_LS::Button3Click);
}

void TQMK_LS::datpfadpanel_bauen()
{
    // The guard makes a second call do nothing, so schraktiv and datpfad_okClick can both call it
    // without building a second panel.
    if (datpfadpanel)
        return;
    datpfadpanel = make_panel(this, "datpfadpanel", datpfadpanel_platz);
    Memo1 = make_memo(datpfadpanel, "Memo1", Memo1_platz, arial19);
    Memo1->setPlainText(lines_text(memo1_zeilen));
    Edit2 = make_edit(datpfadpanel, "Edit2", Edit2_platz, datpfad_vorschlag, schrift{"Arial", 24});
    datpfad_ok = make_button(datpfadpanel, "datpfad_ok", datpfad_ok_platz, "ok", schrift{"Arial", 21});
    // The window's own font, the one a new window starts with on Windows.
    Memo2 = make_memo(datpfadpanel, "Memo2", Memo2_platz, schrift{"MS Sans Serif", 11});
    Memo2->setPlainText(lines_text(memo2_zeilen));
    // Built hidden; only schraktiv shows it, after moving it into place.
    datpfadpanel->hide();

    // Continues the main tab chain from Button3 into the panel's controls, so Tab reaches Edit2
    // and ok.
    tab_reihenfolge({Button3, Edit2, datpfad_ok, Memo1, Memo2});

    connect(datpfad_ok, &QPushButton::clicked, this, &TQMK_LS::datpfad_okClick);
}

void TQMK_LS::zeigen()
{
    fenster_platzieren(this, hauptfenster_entwurf);
    show();
    nach_vorn(this);
}

void TQMK_LS::keyPressEvent(QKeyEvent* event)
{
    // "Ende" is the window's cancel button.
    if (fenster_taste(event, Button1))
        return;
    QWidget::keyPressEvent(event);
}

void TQMK_LS::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window is shown again, for example after being restored;
    // the flag limits activation and the first schraktiv to the first one.
    if (shown_before_)
        return;
    shown_before_ = true;
    // Keys reach the program from its start, also on a display without a window manager.
    activateWindow();
    // Once the window is up, as an activation comes after the showing; an error box then has
    // a window to stand over.
    QMetaObject::invokeMethod(this, &TQMK_LS::schraktiv, Qt::QueuedConnection);
}

void TQMK_LS::schraktiv()
{
    // On a failed read the error box is shown, and neither the panel nor the focus changes.
    if (io_result r = datpfad_lesen(state_); !r.ok()) {
        show_error(this, r);
        return;
    }
    if (erster_start(state_)) {
        // Shown before it is placed and raised, so it stands in front of Panel1 and the buttons it
        // overlaps.
        datpfadpanel_bauen();
        datpfadpanel->show();
        place_at(datpfadpanel, datpfadpanel_oben.left, datpfadpanel_oben.top);
        datpfadpanel->raise();
        // The focus goes to ok, so the proposal in Edit2 can be accepted with one press.
        datpfad_ok->setFocus(Qt::OtherFocusReason);
    } else {
        Button1->setFocus(Qt::OtherFocusReason);
    }
}

// Closing the main window ends application.exec() in main, and so the program.
void TQMK_LS::Button1Click() { close(); }

void TQMK_LS::Button2Click()
{
    // The pointer is null until programm's constructor has filled the window set.
    if (windows_.Boxschrift)
        windows_.Boxschrift->modal_zeigen(this);
    // Rereads dateipfad.ina after the modal dialog returns, as on every activation.
    schraktiv();
}

void TQMK_LS::Button3Click()
{
    if (windows_.TNL)
        windows_.TNL->modal_zeigen(this);
    schraktiv();
}

void TQMK_LS::datpfad_okClick()
{
    // Makes sure Edit2 exists even when the slot is called without a click on the panel.
    datpfadpanel_bauen();
    // The typed text is converted to Windows-1252 first. On a failure the panel stays open so the
    // path can be corrected; steps already done stay done.
    if (io_result r = datenordner_einrichten(state_, to_cp1252(Edit2->text())); !r.ok()) {
        show_error(this, r);
        return;
    }
    datpfadpanel->hide();
    // Goes through "Ende", so the program ends once the set-up has succeeded.
    Button1->click();
}
