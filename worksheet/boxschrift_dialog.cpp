/*
 * Builds and runs a two-step worksheet dialog whose options live in the shared state. bauen
 * creates both panels from the placement table and connects the handlers; lokoaktiv, run on each
 * activation, reads the four options from the settings into the state and shows them. Each radio
 * group click writes its option into the state and calls optionen_anwenden, which refreshes all
 * four groups and the text box's line measures. weiter saves the options and switches to the text
 * panel. drucken draws the text box's displayed lines on the printer and closes the dialog only
 * after a complete print.
 */
#include "worksheet/boxschrift_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/shared_state.h"
#include "settings/settings_file.h"
#include "surface/printer_port.h"
#include "surface/qt_text.h"
#include "ui/controls.h"
#include "ui/display_lines.h"
#include "ui/error_box.h"
#include "ui/placement.h"
#include "worksheet/line_box.h"
#include "worksheet/metrics.h"
#include "worksheet/options.h"
#include "worksheet/page.h"

namespace {


// Pixels from the top-left corner of the dialog (of the panel for the panel's controls);
// labels size themselves to their text.
inline constexpr QSize dialog_groesse{1099, 778};
// What the window shows: "abbrechen" reaches to x = 1041, the text input panel down to y = 738.
inline constexpr QSize platzbedarf{1051, 748};
inline constexpr platz Button1_platz{928, 504, 113, 50};
inline constexpr platz Panel1_platz{0, 0, 905, 609};
// A width and height of 0 leave the label's whole size to its text, because widen_to_text then
// takes the size hint.
inline constexpr platz Label1_platz{72, 16, 0, 0};
inline constexpr platz Schrift_platz{24, 64, 297, 170};
inline constexpr platz Groesse_platz{360, 64, 529, 170};
inline constexpr platz Label8_platz{24, 280, 0, 0};
inline constexpr platz obendruck_platz{24, 312, 865, 113};
inline constexpr platz bpunkte_platz{24, 480, 537, 89};
inline constexpr platz Button5_platz{664, 504, 113, 41};
inline constexpr platz Panel2_platz{0, 56, 897, 737};
inline constexpr platz panel2_schritt2{1, 1, 897, 737};  // where "weiter" moves it
inline constexpr platz Label2_platz{48, 36, 0, 0};
inline constexpr platz Label4_platz{232, 24, 0, 0};
inline constexpr platz Label5_platz{232, 58, 0, 0};
inline constexpr platz Label3_platz{232, 93, 0, 0};
inline constexpr platz Label6_platz{232, 128, 0, 0};
inline constexpr platz Memo1_platz{96, 168, 721, 465};
inline constexpr platz Button2_platz{704, 664, 169, 33};


// The texts follow the order of the item indices stored in the state; the script list matches the
// order of schriftname in letters.cpp.
const std::vector<std::string_view> schrift_items_text{
    "  vereinfachte Ausgangsschrift", "  lateinische Ausgangsschrift", "  Schulausgangsschrift", "  Druckschrift"};
const std::vector<std::string_view> groesse_items_text{"  10 mm,   etwa entsprechend einfacher Normallinie",
                                                       "  15 mm,   etwa entsprechend kleiner 4er-Linie",
                                                       "  20 mm,   etwa entsprechend gro\337er 4er-Linie"};
const std::vector<std::string_view> obendruck_items_text{
    "  Der Kopf der Seite soll frei bleiben (f\xFCr eigenen Text // andere Schrift // andere Wortfolge // ...).",
    "  Im Kopf der Seite soll der eingegebe Text ausgedruckt werden (Courier)."};
const std::vector<std::string_view> bpunkte_items_text{"  Lokomotiven     mit     Markierungen f\xFCr die Buchstaben",
                                                       "  Lokomotiven   ohne   Markierungen f\xFCr die Buchstaben"};


}  // namespace

TBoxschrift::TBoxschrift(shared_state& state, QWidget* parent)
    : modul_dialog(parent, "Boxschrift", "Boxschrift Lokomotive", dialog_groesse), state_(state)
{
    // The dialog's design font is stored before fit_to_screen, so apply_scale later finds it and
    // scales it together with the controls.
    set_design_font(this, control_font({"MS Sans Serif", 11}));
    // platzbedarf, not dialog_groesse, is the need, so only the area the controls reach has to fit
    // the screen.
    fit_to_screen(this, platzbedarf);
}

void TBoxschrift::bauen()
{
    Panel1 = make_panel(this, "Panel1", Panel1_platz, arial19);
    Label1 =
        make_label(Panel1, "Label1", Label1_platz,
                   "F\xFCr welche Schrift und f\xFCr welche Schriftgr\xF6\337e sollen  'Lokomotiven'  erzeugt werden?");
    Schrift = make_radio_group(Panel1, "Schrift", Schrift_platz, "", schrift_items_text);
    Groesse = make_radio_group(Panel1, "Groesse", Groesse_platz,
                               " Schriftgr\xF6\337e / Zeilenabstand:  bestimmt die Textmenge!", groesse_items_text);
    Label8 = make_label(
        Panel1, "Label8", Label8_platz,
        "Die 'Lokomotiven' beginnen ca. 11 cm vom oberen Blattrand entfernt und f\xFCllen ggf. den Rest der Seite.");
    obendruck = make_radio_group(Panel1, "obendruck", obendruck_platz, "", obendruck_items_text);
    bpunkte = make_radio_group(Panel1, "bpunkte", bpunkte_platz, "", bpunkte_items_text);
    Button5 = make_button(Panel1, "Button5", Button5_platz, "&weiter");

    Panel2 = make_panel(this, "Panel2", Panel2_platz, arial19);
    Label2 = make_label(Panel2, "Label2", Label2_platz, "Texteingabe: ", schrift{"Arial", 24});
    Label4 = make_label(Panel2, "Label4", Label4_platz,
                        "-  nur der Text, der (ohne zu scrollen) in den Kasten passt, wird verarbeitet");
    Label5 = make_label(Panel2, "Label5", Label5_platz,
                        "-  Text kann auch aus der Zwischenablage eingef\xFCgt werden  (Strg+V)");
    Label3 = make_label(Panel2, "Label3", Label3_platz, "-  nur Buchstabenfolgen werden zu Lokomotiven,");
    Label6 =
        make_label(Panel2, "Label6", Label6_platz, "   aus Zahlen, Satzzeichen usw. werden zus\xE4tzliche Leerstellen");
    // The text box counts its font by the cell, so that it shows exactly the lines a page
    // takes (line_box.h); optionen_anwenden gives it the size's font.
    Memo1 = make_control<line_box>(Panel2, "Memo1", Memo1_platz);
    Button2 = make_button(Panel2, "Button2", Button2_platz, "&drucken");
    Button2->setToolTip(from_cp1252("je l\xE4nger der Text, desto sp\xE4ter beginnt der Druck"));
    // Step 2 stays hidden until weiter; lokoaktiv also hides it again on each opening.
    Panel2->hide();

    // On the dialog itself, above both panels, in both steps.
    Button1 = make_button(this, "Button1", Button1_platz, "abbrechen", schrift{"MS Sans Serif", 19});
    Button1->raise();
    abbruchknopf_setzen(Button1);

    // The tab order spans both panels, and Qt's focus chain skips the hidden controls of the other
    // step.
    tab_reihenfolge({Button1, Schrift, Groesse, Button5, obendruck, bpunkte, Button2, Memo1});

    connect(Schrift, &radio_group::clicked, this, &TBoxschrift::SchriftClick);
    connect(Groesse, &radio_group::clicked, this, &TBoxschrift::GroesseClick);
    connect(obendruck, &radio_group::clicked, this, &TBoxschrift::obendruckClick);
    connect(bpunkte, &radio_group::clicked, this, &TBoxschrift::bpunkteClick);
    connect(Button5, &QPushButton::clicked, this, &TBoxschrift::Button5Click);
    connect(Button2, &QPushButton::clicked, this, &TBoxschrift::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TBoxschrift::Button1Click);
    // Every edit re-evaluates whether drucken may be pressed.
    connect(Memo1, &QTextEdit::textChanged, this, &TBoxschrift::memo1change);
}

void TBoxschrift::lokoaktiv()
{
    Panel2->hide();
    Panel1->show();
    std::array<std::int32_t*, 4> felder{&state_.Schrift, &state_.Groesse, &state_.obendruck, &state_.bpunkte};
    // Reads into the four state fields in this order and keeps only the error result of the read.
    const io_result gelesen = abschnitt_lesen(state_, "lok", felder).fehler;
    // Also after a failed read the radio groups show the values the page would use.
    optionen_begrenzen(state_);
    optionen_anwenden();
    // Printing belongs to step 2, so the button starts disabled until Button5Click enables it.
    Button2->setEnabled(false);
    Button1->setFocus(Qt::OtherFocusReason);
    // The error is shown after the dialog already displays usable values, not in place of them.
    if (!gelesen.ok())
        show_error(this, gelesen);
}

void TBoxschrift::optionen_anwenden()
{
    Schrift->set_item_index(state_.Schrift);
    Groesse->set_item_index(state_.Groesse);
    obendruck->set_item_index(state_.obendruck);
    bpunkte->set_item_index(state_.bpunkte);
    // When masse_setzen yields no height, Memo1 keeps the lines it already had.
    if (const auto hoehe = masse_setzen(state_))
        Memo1->set_lines(*hoehe, state_.seitenzeilen);
}

void TBoxschrift::SchriftClick()
{
    // Each handler writes only its own field. optionen_anwenden then reapplies all four and
    // recomputes the measures, so a new size also changes the text box's lines.
    state_.Schrift = Schrift->item_index();
    optionen_anwenden();
}

void TBoxschrift::GroesseClick()
{
    state_.Groesse = Groesse->item_index();
    optionen_anwenden();
}

void TBoxschrift::obendruckClick()
{
    state_.obendruck = obendruck->item_index();
    optionen_anwenden();
}

void TBoxschrift::bpunkteClick()
{
    state_.bpunkte = bpunkte->item_index();
    optionen_anwenden();
}

void TBoxschrift::Button5Click()
{
    const std::array<std::int32_t, 4> werte{state_.Schrift, state_.Groesse, state_.obendruck, state_.bpunkte};
    // The values go back in the same order lokoaktiv read them. A failed write shows the error and
    // keeps the dialog on step 1.
    if (io_result r = abschnitt_schreiben(state_, werte); !r.ok()) {
        show_error(this, r);
        return;
    }
    Panel1->hide();
    // place records panel2_schritt2 as Panel2's design, so a later change of scale keeps the panel
    // at its step-2 position.
    place(Panel2, panel2_schritt2);
    Panel2->show();
    Memo1->setFocus(Qt::OtherFocusReason);
    // Text left in Memo1 from an earlier opening enables drucken at once.
    Button2->setEnabled(!Memo1->document()->isEmpty());
}

void TBoxschrift::memo1change() { Button2->setEnabled(!Memo1->document()->isEmpty()); }

void TBoxschrift::Button2Click()
{
    printer_port& drucker = Printer();
    if (io_result r = drucker.BeginDoc(); !r.ok()) {
        show_error(this, r);
        return;
    }
    // The page is drawn from the lines as Memo1 displays them.
    arbeitsblatt_zeichnen(state_, drucker.Canvas(), display_lines(*Memo1));
    if (io_result r = drucker.EndDoc(); !r.ok()) {
        show_error(this, r);
        return;
    }
    // accept is reached only after both printer calls succeed; any failure shows its error and
    // leaves the dialog open.
    accept();
}

void TBoxschrift::Button1Click() { close(); }
