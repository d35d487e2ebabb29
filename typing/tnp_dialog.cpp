#include "typing/tnp_dialog.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <utility>

#include "app/shared_state.h"
#include "surface/printer_port.h"
#include "surface/qt_text.h"
#include "typing/protocol.h"
#include "typing/protocol_output.h"
#include "typing/protocol_storage.h"
#include "ui/controls.h"
#include "ui/error_box.h"
#include "ui/window_canvas.h"

namespace {

inline constexpr QSize fenster_groesse{870, 640};  // when not maximized
// What the window shows: the notice reaches to x = 866; the record's last line, the working
// time, ends at about y = 730.
inline constexpr QSize platzbedarf{876, 740};
inline constexpr platz Panel1_platz{600, 96, 263, 97};
inline constexpr platz Label1_platz{24, 16, 214, 22};
inline constexpr platz n_ohne_platz{24, 53, 137, 30};
inline constexpr platz Button8_platz{176, 53, 73, 33};
inline constexpr platz Button6_platz{600, 214, 200, 45};
inline constexpr platz Button2_platz{600, 293, 200, 45};
inline constexpr platz Button5_platz{600, 372, 200, 45};
inline constexpr platz Button7_platz{600, 451, 200, 45};
inline constexpr platz Label18_platz{540, 512, 326, 24};
// The white display rectangle runs from (10, 10) to (750, 950); record lines of 70
// characters reach beyond it, under the buttons, to about x = 1000.
const QRect anzeige_flaeche{0, 0, 1120, 951};
inline constexpr int namen_laenge = 10;

// Passes every step on to the printer and notes whether a document was begun: printing is
// reached only once the protocol, when chosen, has been stored.
class druck_beobachter final : public printer_port {
public:
    explicit druck_beobachter(printer_port& drucker) : drucker_(drucker) {}
    io_result BeginDoc() override
    {
        begonnen = true;
        return drucker_.BeginDoc();
    }
    surface& Canvas() override { return drucker_.Canvas(); }
    io_result EndDoc() override { return drucker_.EndDoc(); }

    bool begonnen = false;

private:
    printer_port& drucker_;
};


// The box admits only name characters, at most ten of them, also when text is pasted or
// dropped into it; typed keys are filtered before they arrive, this catches every other way
// in. Filtering comes before the limit, so a pasted "Anna.Schmidt" keeps ten name
// characters rather than the name characters of its first ten.
class namens_filter final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        QString kept;
        int kept_pos = 0;
        for (int i = 0; i < input.size(); ++i) {
            const std::optional<char> c = cp1252_char(input[i].unicode());
            if (c && *c != '\r' && namenszeichen(*c)) {
                kept += input[i];
                if (i < pos)
                    ++kept_pos;
            }
        }
        // The cursor stands behind what was just typed or pasted: what does not fit is
        // dropped from there, as an edit box with a length limit takes only what fits.
        if (const qsizetype over = kept.size() - namen_laenge; over > 0) {
            const qsizetype cut = std::min<qsizetype>(over, kept_pos);
            kept.remove(kept_pos - cut, cut);
            kept_pos -= int(cut);
            kept.truncate(namen_laenge);
        }
        input = kept;
        pos = std::min(kept_pos, int(kept.size()));
        return Acceptable;
    }
};

}  // namespace

TTNP::TTNP(shared_state& state, QWidget* parent) : modul_dialog(parent, "TNP", "TNP", fenster_groesse), state_(state)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    fit_to_screen(this, platzbedarf, [this] {
        if (flaeche)
            flaeche->fit();
    });
}

void TTNP::bauen()
{
    flaeche = new window_canvas(this, anzeige_flaeche);

    Panel1 = make_panel(this, "Panel1", Panel1_platz, arial19);
    Panel1->setBackgroundRole(QPalette::Button);
    Panel1->hide();

    Label1 = make_label(Panel1, "Label1", Label1_platz, "Tippe Deinen Namen ein:");

    n_ohne = make_edit(Panel1, "n_ohne", n_ohne_platz);
    n_ohne->setValidator(new namens_filter(n_ohne));
    n_ohne->installEventFilter(this);

    Button8 = make_button(Panel1, "Button8", Button8_platz, "fertig", schrift{"Arial", 16, true});
    Button8->setEnabled(false);

    Button6 = make_button(this, "Button6", Button6_platz, "speichern &und drucken", arial19);
    Button2 = make_button(this, "Button2", Button2_platz, "nur &drucken", arial19);
    Button5 = make_button(this, "Button5", Button5_platz, "nur &speichern", arial19);
    Button7 = make_button(this, "Button7", Button7_platz, "in den &Papierkorb", arial19);
    abbruchknopf_setzen(Button7);

    Label18 = make_label(this, "Label18", Label18_platz, " Der ben\xF6tigte Protokoll-Ordner ist voll. ",
                         schrift{"MS Sans Serif", 19});
    Label18->setAutoFillBackground(true);
    // Children take the dialog's button-face role unless told otherwise.
    Label18->setBackgroundRole(QPalette::Window);
    Label18->setForegroundRole(QPalette::WindowText);
    QPalette rot = Label18->palette();
    rot.setColor(QPalette::Window, Qt::red);
    rot.setColor(QPalette::WindowText, Qt::white);
    Label18->setPalette(rot);
    Label18->hide();

    tab_reihenfolge({n_ohne, Button8, Button6, Button2, Button5, Button7});

    connect(Button6, &QPushButton::clicked, this, &TTNP::Button6Click);
    connect(Button2, &QPushButton::clicked, this, &TTNP::Button2Click);
    connect(Button5, &QPushButton::clicked, this, &TTNP::Button5Click);
    connect(Button7, &QPushButton::clicked, this, &TTNP::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TTNP::Button8Click);
    connect(n_ohne, &QLineEdit::textChanged, this, &TTNP::n_ohneChange);
}

TTNP::~TTNP() = default;

void TTNP::protaktiv()
{
    gespeichert_ = false;
    n_ohne->setReadOnly(false);
    n_ohne->clear();
    n_ohneChange();
    state_.protdrucken = false;
    state_.protspeichern = false;
    Panel1->hide();
    // A full folder of the last pupil says nothing about this one: the notice comes back
    // only when this name's folder is full too.
    Label18->hide();
    const std::pair<QWidget*, platz> tabelle[] = {{Button2, Button2_platz}, {Button5, Button5_platz},
                                                  {Button6, Button6_platz}, {Button7, Button7_platz},
                                                  {Panel1, Panel1_platz},   {Label18, Label18_platz}};
    for (const auto& [widget, p] : tabelle)
        place(widget, p);
    Button2->setEnabled(true);
    Button5->setEnabled(true);
    Button6->setEnabled(true);
    Button6->setFocus();

    // Each showing starts on a bare surface: the record of the last protocol must not stand
    // beside this one where its lines were longer.
    flaeche->leeren();
    protokoll_auswertung(state_);
    protokoll_zeigen(state_, flaeche->Canvas());
}

void TTNP::auswahl(bool drucken, bool speichern)
{
    if (drucken)
        state_.protdrucken = true;
    if (speichern)
        state_.protspeichern = true;
    Panel1->show();
    Button6->setEnabled(false);
    Button2->setEnabled(false);
    Button5->setEnabled(false);
    n_ohne->setFocus();
}

void TTNP::Button6Click() { auswahl(true, true); }
void TTNP::Button2Click() { auswahl(true, false); }
void TTNP::Button5Click() { auswahl(false, true); }

void TTNP::Button7Click() { QDialog::reject(); }

void TTNP::n_ohneChange()
{
    state_.schuelername = to_cp1252(n_ohne->text());
    // A name that leaves no folder name (blanks only) is as good as an empty one.
    Button8->setEnabled(!ordnername(state_.schuelername).empty());
}

void TTNP::n_ohnekey(char& key)
{
    if (!namenszeichen(key)) {
        key = 0;
        return;
    }
    if (key == '\r' && !state_.schuelername.empty())
        Button8->click();
}

void TTNP::Button8Click()
{
    // Trying again after a failed print prints the protocol already stored, under the name
    // and number it was stored with: storing it again would put the same exercise twice into
    // the pupil's record.
    if (gespeichert_) {
        if (const io_result r = protokoll_drucken(state_, Printer()); !r.ok())
            show_error(this, r);
        else
            accept();
        return;
    }
    state_.schuelername = to_cp1252(n_ohne->text());
    druck_beobachter drucker(Printer());
    const ablage_ergebnis r = protokoll_ablegen(state_, drucker);
    switch (r.ergebnis) {
    case ablage_ergebnis::ausgang::erledigt: accept(); break;
    case ablage_ergebnis::ausgang::ordner_voll: ordner_voll_melden(); break;
    case ablage_ergebnis::ausgang::fehler:
        if (state_.protspeichern && drucker.begonnen) {
            gespeichert_ = true;
            // The name belongs to the stored protocol now.
            n_ohne->setReadOnly(true);
        }
        show_error(this, r.fehler);
        break;
    }
}

void TTNP::ordner_voll_melden()
{
    Label18->show();
    flaeche->Canvas().Beep();
    Button7->setFocus();
    Button5->setEnabled(false);
    Button6->setEnabled(false);
}

bool TTNP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != n_ohne || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& taste = static_cast<const QKeyEvent&>(*event);
    switch (taste.key()) {
    // Moving the focus, leaving the dialog and deleting forward are no typed characters.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete: return false;
    default: break;
    }
    // Copy, paste, undo and the like: what they bring in passes the name filter of the box.
    if (taste.modifiers() & Qt::ControlModifier)
        return false;

    std::optional<char> zeichen;
    if (taste.key() == Qt::Key_Return || taste.key() == Qt::Key_Enter)
        zeichen = '\r';
    else if (taste.key() == Qt::Key_Backspace)
        zeichen = '\b';
    else if (taste.text().isEmpty())
        return false;  // arrows, Home, End, Shift: no character
    else if (taste.text().size() == 1)
        zeichen = cp1252_char(taste.text()[0].unicode());
    else
        return false;  // several characters at once (an input method): the box's filter sorts them

    if (!zeichen)
        return true;  // a character the code page lacks cannot be a name character
    const bool enter = *zeichen == '\r';
    char key = *zeichen;
    n_ohnekey(key);
    // Enter has done its work above; the box has no use for it, and the dialog must not
    // take it for a press of some default button.
    return key == 0 || enter;
}
