#include "worksheet/boxschrift_dialog.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/display_lines.h"
#include "base/error_box.h"
#include "base/placement.h"
#include "app/shared_state.h"
#include "settings/settings_file.h"
#include "surface/printer_port.h"
#include "surface/qt_font.h"
#include "surface/qt_text.h"
#include "worksheet/line_box.h"
#include "worksheet/metrics.h"
#include "worksheet/options.h"
#include "worksheet/page.h"

namespace {


// Pixels from the top-left corner of the dialog (of the panel for the panel's controls);
// labels size themselves to their text.
inline constexpr platz design_size{0, 0, 1099, 778};
inline constexpr platz button1_platz{928, 504, 113, 50};
inline constexpr platz panel1_platz{0, 0, 905, 609};
inline constexpr platz label1_platz{72, 16, 0, 0};
inline constexpr platz schrift_platz{24, 64, 297, 170};
inline constexpr platz groesse_platz{360, 64, 529, 170};
inline constexpr platz label8_platz{24, 280, 0, 0};
inline constexpr platz obendruck_platz{24, 312, 865, 113};
inline constexpr platz bpunkte_platz{24, 480, 537, 89};
inline constexpr platz button5_platz{664, 504, 113, 41};
inline constexpr platz panel2_platz{0, 56, 897, 737};
inline constexpr platz panel2_schritt2{1, 1, 897, 737};  // where "weiter" moves it
inline constexpr platz label2_platz{48, 36, 0, 0};
inline constexpr platz label4_platz{232, 24, 0, 0};
inline constexpr platz label5_platz{232, 58, 0, 0};
inline constexpr platz label3_platz{232, 93, 0, 0};
inline constexpr platz label6_platz{232, 128, 0, 0};
inline constexpr platz memo1_platz{96, 168, 721, 465};
inline constexpr platz button2_platz{704, 664, 169, 33};

inline constexpr int control_cell = 19;  // "Arial", unless a control says otherwise

inline constexpr std::string_view schrift_items_text[] = {
    "  vereinfachte Ausgangsschrift", "  lateinische Ausgangsschrift", "  Schulausgangsschrift", "  Druckschrift"};
inline constexpr std::string_view groesse_items_text[] = {
    "  10 mm,   etwa entsprechend einfacher Normallinie",
    "  15 mm,   etwa entsprechend kleiner 4er-Linie",
    "  20 mm,   etwa entsprechend gro\xDF" "er 4er-Linie"};
inline constexpr std::string_view obendruck_items_text[] = {
    "  Der Kopf der Seite soll frei bleiben (f\xFC" "r eigenen Text // andere Schrift // andere Wortfolge // ...).",
    "  Im Kopf der Seite soll der eingegebe Text ausgedruckt werden (Courier)."};
inline constexpr std::string_view bpunkte_items_text[] = {
    "  Lokomotiven     mit     Markierungen f\xFC" "r die Buchstaben",
    "  Lokomotiven   ohne   Markierungen f\xFC" "r die Buchstaben"};


QFrame* make_panel(QWidget* parent, const char* name, const platz& p)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    // Opaque, so one step's panel hides whatever lies below it.
    panel->setAutoFillBackground(true);
    place(panel, p);
    return panel;
}

QLabel* make_label(QWidget* parent, const char* name, const platz& p, std::string_view text, int cell)
{
    auto* label = new QLabel(from_cp1252(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(cell_font("Arial", cell, false));
    label->adjustSize();
    label->move(p.left, p.top);
    return label;
}

QPushButton* make_button(QWidget* parent, const char* name, const platz& p, std::string_view caption,
                         std::string_view face)
{
    auto* button = new QPushButton(from_cp1252(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(cell_font(face, control_cell, false));
    button->setAutoDefault(true);
    place(button, p);
    return button;
}

// A radio group: items in one column, spread evenly over the box below its caption.
template <std::size_t N>
QGroupBox* make_radio_group(QWidget* parent, const char* name, const platz& p, std::string_view caption,
                            const std::string_view (&items)[N], QButtonGroup*& group)
{
    auto* box = new QGroupBox(from_cp1252(caption), parent);
    box->setObjectName(QLatin1String(name));
    const QFont font = cell_font("Arial", control_cell, false);
    box->setFont(font);
    place(box, p);
    group = new QButtonGroup(box);
    group->setExclusive(true);
    const int oben = caption.empty() ? 6 : control_cell + 2;
    const int hoehe = (p.height - oben - 6) / static_cast<int>(N);
    for (std::size_t i = 0; i < N; ++i) {
        auto* item = new QRadioButton(from_cp1252(items[i]), box);
        item->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        item->setFont(font);
        item->setGeometry(10, oben + static_cast<int>(i) * hoehe, p.width - 20, hoehe);
        item->setFocusPolicy(Qt::ClickFocus);
        group->addButton(item, static_cast<int>(i));
    }
    // A radio group is one stop of the Tab key, at its chosen item; arrow keys move within it.
    QObject::connect(group, &QButtonGroup::buttonToggled, box, [](QAbstractButton* item, bool gewaehlt) {
        item->setFocusPolicy(gewaehlt ? Qt::StrongFocus : Qt::ClickFocus);
    });
    return box;
}

// Shows an item index; the group can show only one of its items, so the index is clamped.
void zeige_index(QButtonGroup* group, std::int32_t index)
{
    const int letzter = static_cast<int>(group->buttons().size()) - 1;
    const int gezeigt = std::clamp<std::int32_t>(index, 0, letzter);
    if (QAbstractButton* item = group->button(gezeigt))
        item->setChecked(true);
}

}  // namespace

TBoxschrift::TBoxschrift(shared_state& state, fenster& windows, QWidget* parent)
    : QDialog(parent), state_(state), windows_(windows)
{
    setObjectName("Boxschrift");
    setWindowTitle("Boxschrift Lokomotive");
    setFont(cell_font("MS Sans Serif", 11, false));
    resize(design_size.width, design_size.height);

    Panel1 = make_panel(this, "Panel1", panel1_platz);
    Label1 = make_label(Panel1, "Label1", label1_platz,
                        "F\xFC" "r welche Schrift und f\xFC" "r welche Schriftgr\xF6\xDF" "e sollen  'Lokomotiven'  erzeugt werden?",
                        control_cell);
    Schrift = make_radio_group(Panel1, "Schrift", schrift_platz, "", schrift_items_text, schrift_items);
    Groesse = make_radio_group(Panel1, "Groesse", groesse_platz,
                               " Schriftgr\xF6\xDF" "e / Zeilenabstand:  bestimmt die Textmenge!", groesse_items_text,
                               groesse_items);
    Label8 = make_label(Panel1, "Label8", label8_platz,
                        "Die 'Lokomotiven' beginnen ca. 11 cm vom oberen Blattrand entfernt und f\xFC" "llen ggf. den Rest der Seite.",
                        control_cell);
    obendruck = make_radio_group(Panel1, "obendruck", obendruck_platz, "", obendruck_items_text, obendruck_items);
    bpunkte = make_radio_group(Panel1, "bpunkte", bpunkte_platz, "", bpunkte_items_text, bpunkte_items);
    Button5 = make_button(Panel1, "Button5", button5_platz, "&weiter", "Arial");

    Panel2 = make_panel(this, "Panel2", panel2_platz);
    Label2 = make_label(Panel2, "Label2", label2_platz, "Texteingabe: ", 24);
    Label4 = make_label(Panel2, "Label4", label4_platz,
                        "-  nur der Text, der (ohne zu scrollen) in den Kasten passt, wird verarbeitet", control_cell);
    Label5 = make_label(Panel2, "Label5", label5_platz,
                        "-  Text kann auch aus der Zwischenablage eingef\xFCgt werden  (Strg+V)", control_cell);
    Label3 = make_label(Panel2, "Label3", label3_platz, "-  nur Buchstabenfolgen werden zu Lokomotiven,", control_cell);
    Label6 = make_label(Panel2, "Label6", label6_platz,
                        "   aus Zahlen, Satzzeichen usw. werden zus\xE4tzliche Leerstellen", control_cell);
    Memo1 = new line_box(Panel2);
    Memo1->setObjectName("Memo1");
    place(Memo1, memo1_platz);
    Memo1->setFont(cell_font("Arial", control_cell, false));
    Button2 = make_button(Panel2, "Button2", button2_platz, "&drucken", "Arial");
    Button2->setToolTip(from_cp1252("je l\xE4nger der Text, desto sp\xE4ter beginnt der Druck"));
    Panel2->hide();

    // On the dialog itself, above both panels, in both steps.
    Button1 = make_button(this, "Button1", button1_platz, "abbrechen", "MS Sans Serif");
    Button1->raise();

    setTabOrder(Button1, Schrift);
    QWidget* vorher = Button1;
    const auto weiter_in_der_reihe = [&vorher, this](QWidget* naechstes) {
        setTabOrder(vorher, naechstes);
        vorher = naechstes;
    };
    for (QButtonGroup* group : {schrift_items, groesse_items})
        for (QAbstractButton* item : group->buttons())
            weiter_in_der_reihe(item);
    weiter_in_der_reihe(Button5);
    for (QButtonGroup* group : {obendruck_items, bpunkte_items})
        for (QAbstractButton* item : group->buttons())
            weiter_in_der_reihe(item);
    weiter_in_der_reihe(Button2);
    weiter_in_der_reihe(Memo1);

    connect(schrift_items, &QButtonGroup::idClicked, this, &TBoxschrift::SchriftClick);
    connect(groesse_items, &QButtonGroup::idClicked, this, &TBoxschrift::GroesseClick);
    connect(obendruck_items, &QButtonGroup::idClicked, this, &TBoxschrift::obendruckClick);
    connect(bpunkte_items, &QButtonGroup::idClicked, this, &TBoxschrift::bpunkteClick);
    connect(Button5, &QPushButton::clicked, this, &TBoxschrift::Button5Click);
    connect(Button2, &QPushButton::clicked, this, &TBoxschrift::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TBoxschrift::Button1Click);
    connect(Memo1, &QTextEdit::textChanged, this, &TBoxschrift::memo1change);
}

void TBoxschrift::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar was not opened anew.
    if (!event->spontaneous())
        lokoaktiv();
}

void TBoxschrift::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button1->click();
        return;
    }
    // Enter presses the focused button only: the dialog has no default button that Enter
    // on a radio item would press.
    const bool eingabe = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (eingabe && !qobject_cast<QPushButton*>(focusWidget())) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TBoxschrift::lokoaktiv()
{
    Panel2->hide();
    Panel1->show();
    std::array<std::int32_t*, 4> felder{&state_.Schrift, &state_.Groesse, &state_.obendruck, &state_.bpunkte};
    const io_result gelesen = abschnitt_lesen(state_, "lok", felder).fehler;
    // Also after a failed read the radio groups show the values the page would use.
    optionen_begrenzen(state_);
    optionen_anwenden();
    Button2->setEnabled(false);
    Button1->setFocus(Qt::OtherFocusReason);
    if (!gelesen.ok())
        show_error(this, gelesen);
}

void TBoxschrift::optionen_anwenden()
{
    zeige_index(schrift_items, state_.Schrift);
    zeige_index(groesse_items, state_.Groesse);
    zeige_index(obendruck_items, state_.obendruck);
    zeige_index(bpunkte_items, state_.bpunkte);
    if (const auto hoehe = masse_setzen(state_))
        Memo1->set_lines(*hoehe, state_.seitenzeilen);
}

void TBoxschrift::SchriftClick()
{
    state_.Schrift = schrift_items->checkedId();
    optionen_anwenden();
}

void TBoxschrift::GroesseClick()
{
    state_.Groesse = groesse_items->checkedId();
    optionen_anwenden();
}

void TBoxschrift::obendruckClick()
{
    state_.obendruck = obendruck_items->checkedId();
    optionen_anwenden();
}

void TBoxschrift::bpunkteClick()
{
    state_.bpunkte = bpunkte_items->checkedId();
    optionen_anwenden();
}

void TBoxschrift::Button5Click()
{
    const std::array<std::int32_t, 4> werte{state_.Schrift, state_.Groesse, state_.obendruck, state_.bpunkte};
    if (io_result r = abschnitt_schreiben(state_, werte); !r.ok()) {
        show_error(this, r);
        return;
    }
    Panel1->hide();
    place(Panel2, panel2_schritt2);
    Panel2->show();
    Memo1->setFocus(Qt::OtherFocusReason);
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
    arbeitsblatt_zeichnen(state_, drucker.Canvas(), display_lines(*Memo1));
    if (io_result r = drucker.EndDoc(); !r.ok()) {
        show_error(this, r);
        return;
    }
    accept();
}

void TBoxschrift::Button1Click() { close(); }
