#include "typing/tns_window.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

#include "app/shared_state.h"
#include "surface/canvas_widget.h"
#include "surface/qt_text.h"
#include "typing/key_judgement.h"
#include "typing/protocol.h"
#include "typing/tnp_dialog.h"
#include "ui/controls.h"
#include "ui/window_canvas.h"

namespace {

inline constexpr QSize fenster_groesse{1292, 677};  // when not maximized
// What the window shows: its buttons reach to x = 1170, the input area down to y = 730.
inline constexpr QSize platzbedarf{1180, 740};
inline constexpr platz varbox_platz{0, 0, 449, 400};
inline constexpr int ribox_links_veraendert = 456;
inline constexpr int ribox_links_unveraendert = 220;
inline constexpr platz Protbutton_platz{970, 410, 200, 45};
inline constexpr platz ZB_platz{970, 489, 200, 45};


// What a key gives the judgement, as the keyboard of the system the program comes from
// delivers it. Qt names some keys with a text that the system does not type:
//
//   key                                             character
//   letters, digits, punctuation, blank, AltGr
//   characters, a dead key with its letter          the character (Windows-1252)
//   Enter, keypad Enter                             13 (the judgement ignores it)
//   Backspace                                       8 (judged: a wrong key)
//   Ctrl + letter                                   1 to 26 (judged: a wrong key)
//   Esc                                             none; presses "Ende / Protokoll"
//   Tab, Shift+Tab                                  none; moves between the buttons
//   Delete (Qt: text 0x7F), Insert, arrows, Home,
//   End, Page Up/Down, F1 to F12, Shift, Ctrl,
//   Alt alone, Alt + letter (an access key)         none
//
// An empty text is no character; a text of several characters (an input method) gives each.
QString getippter_text(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Delete)
        return {};
    // Alt with a letter is a menu or access key, never a typed character; AltGr characters
    // (Ctrl+Alt) are typed ones.
    const Qt::KeyboardModifiers mods = key.modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))
        return {};
    return key.text();
}

// The window's surface reaches at least to the far corner of the input area, whatever size
// the window has when it is shown: the set-up draws it at once, and a window manager may
// maximise the window only afterwards.
const QRect eingabe_reichweite{0, 0, tns_anzeige::eingabe_rechts + 1, tns_anzeige::eingabe_unten + 1};

}  // namespace

TTNS::TTNS(shared_state& state, fenster& windows, QWidget* parent)
    : modul_dialog(parent, "TNS", "TNS", fenster_groesse), state_(state), windows_(windows)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Key preview: the window judges every key before (and instead of) the control that
    // has the focus, so a typed blank or Enter can never press a button.
    installEventFilter(this);
    fit_to_screen(this, platzbedarf, [this] {
        if (flaeche)
            flaeche->fit();
    });
}

void TTNS::bauen()
{
    flaeche = new window_canvas(this, eingabe_reichweite);

    varbox = new canvas_widget(this);
    varbox->setObjectName("varbox");
    place(varbox, varbox_platz);
    ribox = new canvas_widget(this);
    ribox->setObjectName("ribox");
    place(ribox, {ribox_links_unveraendert, varbox_platz.top, varbox_platz.width, varbox_platz.height});
    // A paint box shows the window's colour where nothing is drawn.
    for (canvas_widget* box : {varbox, ribox})
        box->setBackgroundRole(QPalette::Button);

    // Enter is a character of the exercise here, never a press of the focused button.
    ZB = make_button(this, "ZB", ZB_platz, "Text zeigen", arial19, eingabetaste::drueckt_nicht);
    Protbutton =
        make_button(this, "Protbutton", Protbutton_platz, "Ende / Protokoll", arial19, eingabetaste::drueckt_nicht);
    abbruchknopf_setzen(Protbutton);
    tab_reihenfolge({ZB, Protbutton});
    connect(ZB, &QPushButton::clicked, this, &TTNS::ZBClick);
    connect(Protbutton, &QPushButton::clicked, this, &TTNS::ProtbuttonClick);

    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TTNS::~TTNS() = default;

tns_surfaces TTNS::surfaces() { return {flaeche->Canvas(), ribox->Canvas(), varbox->Canvas()}; }

void TTNS::ribox_platzieren(bool veraenderung)
{
    steuerelemente_bauen();
    place_at(ribox, veraenderung ? ribox_links_veraendert : ribox_links_unveraendert, varbox_platz.top);
}

void TTNS::tnsaktiv()
{
    ribox_platzieren(state_.veraenderung);
    // A box that is not drawn must not show the changed text of an earlier exercise.
    varbox->setVisible(state_.veraenderung);
    // Typed characters beyond the input area or the end of a long model line of the last
    // exercise must not stand in this one.
    for (canvas_widget* box : {static_cast<canvas_widget*>(flaeche), varbox, ribox})
        box->leeren();
    tns_einrichten(state_, surfaces());
    key_preview_ = true;
    ZB->setEnabled(false);
    running_ = true;
}

void TTNS::tippeein(std::optional<char> key)
{
    const tasten_folge folge = taste_bewerten(state_, surfaces(), key);
    if (!folge.ausgewertet)
        return;
    ZB->setEnabled(folge.zeigen_frei);
    if (folge.ende)
        Protbutton->click();
}

void TTNS::ZBClick()
{
    text_zeigen(state_, ribox->Canvas());
    ZB->setEnabled(false);
}

void TTNS::ProtbuttonClick()
{
    if (!running_)
        return;
    running_ = false;
    key_preview_ = false;
    ende_markieren(state_);
    protokoll_abschluss(state_);
    if (windows_.TNP)
        windows_.TNP->modal_zeigen(this);
    accept();
}

bool TTNS::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Tab moves between the buttons as in any window, Esc presses the cancel button; they
    // type nothing.
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Escape)
        return false;
    if (event->type() == QEvent::KeyPress)
        key_pressed(key);
    return true;
}

void TTNS::key_pressed(const QKeyEvent& key)
{
    for (char32_t code_point : getippter_text(key).toUcs4()) {
        // The last right key ends the exercise inside this loop; the rest is never judged.
        if (!key_preview_)
            return;
        tippeein(cp1252_char(code_point));
    }
}
