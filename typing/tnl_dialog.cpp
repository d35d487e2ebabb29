/*
 * Builds and runs the set-up dialog for a copy-typing exercise. On each activation, tnaktiv loads
 * the stored options into the three radio groups and disables both start buttons. Every option
 * click or text change updates state_ and then calls veraenderung_pruefen, which keeps the
 * print-and-start button enabled only while there is text and some change is chosen. Both start
 * buttons store the options first. uebung_starten then prepares the lines, prints on request,
 * takes the start time and shows the typing window modally.
 */
#include "typing/tnl_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/shared_state.h"
#include "base/clock.h"
#include "settings/settings_file.h"
#include "surface/qt_text.h"
#include "surface/surface.h"
#include "typing/exercise_options.h"
#include "typing/practice_sheet.h"
#include "typing/preparation.h"
#include "typing/tns_window.h"
#include "ui/controls.h"
#include "ui/display_lines.h"
#include "ui/error_box.h"
#include "ui/placement.h"

namespace {

inline constexpr QSize dialog_groesse{1057, 812};  // when not maximized
// What the window shows: "Ende" reaches to x = 1076, the panel down to y = 721.
inline constexpr QSize platzbedarf{1086, 731};
inline constexpr platz Button1_platz{936, 568, 140, 45};
inline constexpr platz Panel2_platz{13, 8, 908, 713};
inline constexpr platz Memo2_platz{8, 8, 201, 433};
inline constexpr platz Memo1_platz{216, 10, 681, 433};
inline constexpr platz Panel1_platz{8, 448, 889, 185};
inline constexpr platz Label2_platz{22, 11, 754, 22};
inline constexpr platz Label1_platz{22, 43, 521, 22};
inline constexpr platz textvar_platz{24, 69, 369, 105};
inline constexpr platz Leerzeichen_platz{424, 80, 193, 89};
inline constexpr platz Satzzeichen_platz{648, 80, 193, 89};
inline constexpr platz Button3_platz{32, 664, 401, 33};
inline constexpr platz Button2_platz{640, 664, 233, 33};

// Instructions beside the text box, one per line, each ending in a blank, then an empty line.
const std::vector<std::string_view> memo2_zeilen{
    "Tippen Sie ", "maximal ", "10 Zeilen ",      "Text ", "fehlerfrei ein, ", "oder ", "\374bernehmen ",
    "Sie Text ",   "aus der ", "Zwischenablage ", ""};


// Shared by the blank and punctuation groups: index 0 keeps, index 1 removes, so only a nonzero
// index counts as a change.
const std::vector<std::string_view> beibehalten_entfernen{"  beibehalten", "  entfernen"};

}  // namespace

TTNL::TTNL(shared_state& state, fenster& windows, QWidget* parent)
    : modul_dialog(parent, "TNL", "TNL", dialog_groesse), state_(state), windows_(windows)
{
    fit_to_screen(this, platzbedarf);
}

void TTNL::bauen()
{
    Button1 = make_button(this, "Button1", Button1_platz, "&Ende", arial19);
    abbruchknopf_setzen(Button1);

    Panel2 = make_panel(this, "Panel2", Panel2_platz, arial19);
    Memo2 = make_memo(Panel2, "Memo2", Memo2_platz, schrift{"Arial", 24});
    Memo2->setPlainText(lines_text(memo2_zeilen));
    Memo2->setReadOnly(true);
    Memo1 = make_memo(Panel2, "Memo1", Memo1_platz, schrift{courier_new, 35});

    Panel1 = make_panel(Panel2, "Panel1", Panel1_platz);
    Label2 = make_label(Panel1, "Label2", Label2_platz,
                        "Korrekte (unver\xE4nderte) Textvorlagen  werden nach jeder richtigen Eingabe ausgeblendet.");
    Label1 =
        make_label(Panel1, "Label1", Label1_platz, "Vorlagen mit Ver\xE4nderungen bleiben daneben immer sichtbar.");
    textvar = make_radio_group(Panel1, "textvar", textvar_platz, "",
                               {" keine \xC4nderung der Buchstaben", " alles in Kleinbuchstaben verwandeln",
                                " alles in Gro\337buchstaben verwandeln"});
    Leerzeichen = make_radio_group(Panel1, "Leerzeichen", Leerzeichen_platz, "Leerzeichen", beibehalten_entfernen);
    Satzzeichen = make_radio_group(Panel1, "Satzzeichen", Satzzeichen_platz, "Satzzeichen", beibehalten_entfernen);

    Button3 = make_button(Panel2, "Button3", Button3_platz, "Arbeitsvorlage &drucken und \334bung beginnen");
    Button2 = make_button(Panel2, "Button2", Button2_platz, "mit der \334bung &beginnen", arial19);

    // Memo1 follows "Ende" directly, so one Tab from the first control reaches the text box.
    tab_reihenfolge({Button1, Memo1, Button2, Memo2, textvar, Leerzeichen, Satzzeichen, Button3});

    connect(Button1, &QPushButton::clicked, this, &TTNL::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TTNL::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TTNL::Button3Click);
    connect(Memo1, &QTextEdit::textChanged, this, &TTNL::Memo1Change);
    connect(textvar, &radio_group::clicked, this, &TTNL::textvarClick);
    connect(Leerzeichen, &radio_group::clicked, this, &TTNL::LeerzeichenClick);
    connect(Satzzeichen, &radio_group::clicked, this, &TTNL::SatzzeichenClick);
}

void TTNL::tnaktiv()
{
    const abschnitt_gelesen gelesen = tn_optionen_lesen(state_);
    if (gelesen.gefunden) {
        // The stored value passes through option_nach_anzeige with the group's item count and is
        // written back, so state_ holds exactly what the group shows.
        const auto zeigen = [](std::int32_t& option, radio_group* group) {
            option = option_nach_anzeige(option, group->item_count());
            group->set_item_index(option);
        };
        zeigen(state_.Leerzeichen, Leerzeichen);
        zeigen(state_.Satzzeichen, Satzzeichen);
        zeigen(state_.textvar, textvar);
    }
    // A read error is reported and ends the activation before the start buttons are disabled and
    // the focus is set; any options already found stay shown.
    if (!gelesen.fehler.ok()) {
        show_error(this, gelesen.fehler);
        return;
    }
    // Recomputes veraenderung from the options just loaded. Button3 is disabled right after, so
    // only a later text change or click enables it.
    veraenderung_pruefen();
    Button2->setEnabled(false);
    Button3->setEnabled(false);
    Memo1->setFocus(Qt::OtherFocusReason);
}

bool TTNL::text_vorhanden() const { return !Memo1->document()->isEmpty(); }

void TTNL::veraenderung_pruefen()
{
    // The sum is taken in 64 bits so three 32-bit options cannot overflow. Example: textvar 0,
    // Leerzeichen 1, Satzzeichen 0 gives 1, so a change is chosen.
    const std::int64_t summe = std::int64_t{state_.textvar} + state_.Leerzeichen + state_.Satzzeichen;
    state_.veraenderung = summe != 0;
    Button3->setEnabled(text_vorhanden() && state_.veraenderung);
}

void TTNL::textvarClick()
{
    state_.textvar = textvar->item_index();
    veraenderung_pruefen();
}

void TTNL::LeerzeichenClick()
{
    state_.Leerzeichen = Leerzeichen->item_index();
    veraenderung_pruefen();
}

void TTNL::SatzzeichenClick()
{
    state_.Satzzeichen = Satzzeichen->item_index();
    veraenderung_pruefen();
}

void TTNL::Memo1Change()
{
    // Starting needs only text; the print-and-start button also needs a change, which
    // veraenderung_pruefen decides.
    Button2->setEnabled(text_vorhanden());
    veraenderung_pruefen();
}

void TTNL::Button1Click() { close(); }

void TTNL::Button2Click()
{
    // The options are handed over in this order: letter case, blanks, punctuation. A failed write
    // stops the start.
    const std::array<std::int32_t, 3> werte{state_.textvar, state_.Leerzeichen, state_.Satzzeichen};
    if (io_result gespeichert = abschnitt_schreiben(state_, werte); !gespeichert.ok()) {
        show_error(this, gespeichert);
        return;
    }
    uebung_starten();
}

void TTNL::Button3Click()
{
    // The flag holds only while Button2Click runs and is cleared afterwards, whether or not the
    // start got through.
    vorlagedrucken = true;
    Button2Click();
    vorlagedrucken = false;
}

void TTNL::uebung_starten()
{
    // veraenderung is recomputed before the typing window places its right-hand box, because that
    // position depends on it.
    veraenderung_pruefen();
    TTNS* TNS = windows_.TNS;
    if (TNS)
        TNS->ribox_platzieren(state_.veraenderung);
    // Only the lines as Memo1 displays them reach the preparation.
    uebungstext_vorbereiten(state_, display_lines(*Memo1));
    if (vorlagedrucken) {
        // A failed print ends the start before the start time is taken and before the typing
        // window is shown, so the dialog stays open.
        if (io_result gedruckt = arbeitsvorlage_drucken(state_); !gedruckt.ok()) {
            show_error(this, gedruckt);
            return;
        }
    }
    // Taken after the sheet is printed: printing is no part of the pupil's working time.
    state_.startzeit = Clock().time_of_day();
    if (TNS)
        TNS->modal_zeigen(this);
    close();
}
