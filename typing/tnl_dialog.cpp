#include "typing/tnl_dialog.h"

#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTextEdit>
#include <algorithm>
#include <array>
#include <cstdint>

#include "base/clock.h"
#include "base/display_lines.h"
#include "base/error_box.h"
#include "base/placement.h"
#include "app/shared_state.h"
#include "settings/settings_file.h"
#include "surface/canvas_widget.h"
#include "surface/qt_font.h"
#include "surface/qt_text.h"
#include "typing/exercise_options.h"
#include "typing/practice_sheet.h"
#include "typing/preparation.h"
#include "typing/tns_window.h"

namespace {

inline constexpr platz dialog_platz{0, 0, 1057, 812};  // when not maximized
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

inline constexpr int ribox_left_changed = 456;
inline constexpr int ribox_left_plain = 220;

// Instructions beside the text box, one per line, each ending in a blank, then an empty line.
inline constexpr const char* memo2_zeilen[] = {
    "Tippen Sie ", "maximal ", "10 Zeilen ", "Text ", "fehlerfrei ein, ", "oder ",
    "\xFC" "bernehmen ", "Sie Text ", "aus der ", "Zwischenablage ", ""};


QWidget* make_panel(QWidget* parent, const char* name, const platz& p)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    place(panel, p);
    return panel;
}

QPushButton* make_button(QWidget* parent, const char* name, const char* caption, const platz& p)
{
    auto* button = new QPushButton(from_cp1252(caption), parent);
    button->setObjectName(name);
    button->setAutoDefault(true);
    place(button, p);
    return button;
}

QLabel* make_label(QWidget* parent, const char* name, const char* caption, const platz& p)
{
    auto* label = new QLabel(from_cp1252(caption), parent);
    label->setObjectName(name);
    place(label, p);
    return label;
}

QTextEdit* make_memo(QWidget* parent, const char* name, const platz& p, const QFont& font)
{
    auto* memo = new QTextEdit(parent);
    memo->setObjectName(name);
    memo->setAcceptRichText(false);
    memo->setLineWrapMode(QTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in every other box of the program.
    memo->setTabChangesFocus(true);
    memo->setFont(font);
    place(memo, p);
    return memo;
}

radio_group* make_group(QWidget* parent, const char* name, const char* caption, const QStringList& items,
                        const platz& p)
{
    auto* group = new radio_group(from_cp1252(caption), items, parent);
    group->setObjectName(name);
    for (int i = 0; i < group->item_count(); ++i)
        group->item(i)->setObjectName(QString(name) + QString::number(i));
    place(group, p);
    return group;
}

QStringList beibehalten_entfernen() { return {from_cp1252("  beibehalten"), from_cp1252("  entfernen")}; }

}  // namespace

radio_group::radio_group(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        buttons_.push_back(button);
    }
    show_tab_stop();
    connect(group_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked && index != index_) {
            index_ = index;
            emit clicked();
        }
    });
}

void radio_group::set_item_index(int index)
{
    const int clamped = index < 0 ? -1 : std::min(index, item_count() - 1);
    if (clamped == index_)
        return;
    index_ = clamped;
    {
        const QSignalBlocker quiet(group_);
        if (index_ >= 0) {
            buttons_[static_cast<std::size_t>(index_)]->setChecked(true);
        } else {
            // An exclusive group keeps one item checked; showing none needs it released.
            group_->setExclusive(false);
            for (QRadioButton* button : buttons_)
                button->setChecked(false);
            group_->setExclusive(true);
        }
    }
    show_tab_stop();
    if (index_ >= 0)
        emit clicked();
}

void radio_group::show_tab_stop()
{
    // Like a Windows radio group the group is one tab stop: its chosen item, or the first.
    const int stop = std::max(index_, 0);
    for (int i = 0; i < item_count(); ++i) {
        QRadioButton* button = buttons_[static_cast<std::size_t>(i)];
        const Qt::FocusPolicy policy = button->focusPolicy();
        button->setFocusPolicy(i == stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                         : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

void radio_group::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // Items share the room below the caption evenly, as a Windows radio group lays them out.
    const int top = title().isEmpty() ? 4 : fontMetrics().height();
    const int room = std::max(1, height() - top - 4);
    const int count = std::max(1, item_count());
    for (int i = 0; i < item_count(); ++i)
        buttons_[static_cast<std::size_t>(i)]->setGeometry(8, top + room * i / count, width() - 16, room / count);
}

TTNL::TTNL(shared_state& state, fenster& windows, QWidget* parent)
    : QDialog(parent), state_(state), windows_(windows)
{
    setObjectName("TNL");
    setWindowTitle("TNL");
    resize(dialog_platz.width, dialog_platz.height);
    setWindowState(Qt::WindowMaximized);

    const QFont arial19 = cell_font("Arial", 19, false);
    Button1 = make_button(this, "Button1", "&Ende", Button1_platz);
    Button1->setFont(arial19);

    Panel2 = make_panel(this, "Panel2", Panel2_platz);
    Panel2->setFont(arial19);
    Memo2 = make_memo(Panel2, "Memo2", Memo2_platz, cell_font("Arial", 24, false));
    QStringList instructions;
    for (const char* zeile : memo2_zeilen)
        instructions << from_cp1252(zeile);
    Memo2->setPlainText(instructions.join('\n'));
    Memo2->setReadOnly(true);
    Memo1 = make_memo(Panel2, "Memo1", Memo1_platz, cell_font("courier new", 35, false));

    Panel1 = make_panel(Panel2, "Panel1", Panel1_platz);
    Label2 = make_label(Panel1, "Label2",
                        "Korrekte (unver\xE4" "nderte) Textvorlagen  werden nach jeder richtigen Eingabe ausgeblendet.",
                        Label2_platz);
    Label1 = make_label(Panel1, "Label1", "Vorlagen mit Ver\xE4" "nderungen bleiben daneben immer sichtbar.",
                        Label1_platz);
    textvar = make_group(Panel1, "textvar", "",
                         {from_cp1252(" keine \xC4" "nderung der Buchstaben"),
                          from_cp1252(" alles in Kleinbuchstaben verwandeln"),
                          from_cp1252(" alles in Gro\xDF" "buchstaben verwandeln")},
                         textvar_platz);
    Leerzeichen = make_group(Panel1, "Leerzeichen", "Leerzeichen", beibehalten_entfernen(), Leerzeichen_platz);
    Satzzeichen = make_group(Panel1, "Satzzeichen", "Satzzeichen", beibehalten_entfernen(), Satzzeichen_platz);

    Button3 = make_button(Panel2, "Button3", "Arbeitsvorlage &drucken und \xDC" "bung beginnen", Button3_platz);
    Button2 = make_button(Panel2, "Button2", "mit der \xDC" "bung &beginnen", Button2_platz);
    Button2->setFont(arial19);

    QWidget* reihenfolge[] = {Button1,         Memo1,           Button2,         Memo2,
                              textvar->item(0), textvar->item(1), textvar->item(2), Leerzeichen->item(0),
                              Leerzeichen->item(1), Satzzeichen->item(0), Satzzeichen->item(1), Button3};
    for (std::size_t i = 1; i < std::size(reihenfolge); ++i)
        setTabOrder(reihenfolge[i - 1], reihenfolge[i]);

    connect(Button1, &QPushButton::clicked, this, &TTNL::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TTNL::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TTNL::Button3Click);
    connect(Memo1, &QTextEdit::textChanged, this, &TTNL::Memo1Change);
    connect(textvar, &radio_group::clicked, this, &TTNL::textvarClick);
    connect(Leerzeichen, &radio_group::clicked, this, &TTNL::LeerzeichenClick);
    connect(Satzzeichen, &radio_group::clicked, this, &TTNL::SatzzeichenClick);
}

void TTNL::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        tnaktiv();
}

void TTNL::tnaktiv()
{
    const abschnitt_gelesen gelesen = tn_optionen_lesen(state_);
    if (gelesen.gefunden) {
        const auto zeigen = [](std::int32_t& option, radio_group* group) {
            option = option_nach_anzeige(option, group->item_count());
            group->set_item_index(option);
        };
        zeigen(state_.Leerzeichen, Leerzeichen);
        zeigen(state_.Satzzeichen, Satzzeichen);
        zeigen(state_.textvar, textvar);
    }
    if (!gelesen.fehler.ok()) {
        show_error(this, gelesen.fehler);
        return;
    }
    veraenderung_pruefen();
    Button2->setEnabled(false);
    Button3->setEnabled(false);
    Memo1->setFocus(Qt::OtherFocusReason);
}

bool TTNL::text_vorhanden() const { return !Memo1->document()->isEmpty(); }

void TTNL::veraenderung_pruefen()
{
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
    Button2->setEnabled(text_vorhanden());
    veraenderung_pruefen();
}

void TTNL::Button1Click() { close(); }

void TTNL::Button2Click()
{
    const std::array<std::int32_t, 3> werte{state_.textvar, state_.Leerzeichen, state_.Satzzeichen};
    if (io_result gespeichert = abschnitt_schreiben(state_, werte); !gespeichert.ok()) {
        show_error(this, gespeichert);
        return;
    }
    uebung_starten();
}

void TTNL::Button3Click()
{
    vorlagedrucken = true;
    Button2Click();
    vorlagedrucken = false;
}

void TTNL::uebung_starten()
{
    veraenderung_pruefen();
    TTNS* TNS = windows_.TNS;
    if (TNS)
        TNS->ribox->move(state_.veraenderung ? ribox_left_changed : ribox_left_plain, TNS->ribox->y());
    uebungstext_vorbereiten(state_, display_lines(*Memo1));
    if (vorlagedrucken) {
        if (io_result gedruckt = arbeitsvorlage_drucken(state_); !gedruckt.ok()) {
            show_error(this, gedruckt);
            return;
        }
    }
    // Taken after the sheet is printed: printing is no part of the pupil's working time.
    state_.startzeit = Clock().time_of_day();
    if (TNS) {
        TNS->setWindowState(TNS->windowState() | Qt::WindowMaximized);
        TNS->exec();
    }
    close();
}

void TTNL::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            Button1->click();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A focused button presses itself; elsewhere Enter presses nothing, as in a
            // window without a default button.
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}
