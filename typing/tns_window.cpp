#include "typing/tns_window.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

#include "base/placement.h"
#include "app/shared_state.h"
#include "surface/canvas_widget.h"
#include "surface/qt_font.h"
#include "surface/qt_text.h"
#include "typing/key_judgement.h"
#include "typing/protocol.h"
#include "typing/tnp_dialog.h"

namespace {

inline constexpr platz fenster_platz{0, 0, 1292, 677};  // when not maximized
inline constexpr platz varbox_platz{0, 0, 449, 400};
inline constexpr int ribox_left_changed = 456;
inline constexpr int ribox_left_plain = 220;
inline constexpr platz Protbutton_platz{970, 410, 200, 45};
inline constexpr platz ZB_platz{970, 489, 200, 45};
inline constexpr int button_font_height = 19;


// Back to the bare window colour, as the system leaves a window it shows anew. The surfaces
// keep their pictures while the window is hidden, and the exercise only ever clears its own
// rectangles: without this, typed characters beyond the input area or the end of a long model
// line of the last exercise would still stand in the next one.
void erase(canvas_widget* box, const QColor& face)
{
    surface& s = box->Canvas();
    const rgb colour{static_cast<std::uint8_t>(face.red()), static_cast<std::uint8_t>(face.green()),
                     static_cast<std::uint8_t>(face.blue())};
    s.SetMapMode(map_mode::MM_TEXT);
    s.set_pen_width(1);
    s.set_pen_colour(colour);
    s.set_brush_colour(colour);
    s.Rectangle(0, 0, box->width(), box->height());
}

QPushButton* make_button(QWidget* parent, const char* name, const char* caption, const platz& p)
{
    auto* button = new QPushButton(from_cp1252(caption), parent);
    button->setObjectName(name);
    button->setFont(cell_font("Arial", button_font_height, false));
    // Enter is a character of the exercise here, never a press of the focused button.
    button->setAutoDefault(false);
    place(button, p);
    return button;
}

}  // namespace

TTNS::TTNS(shared_state& state, fenster& windows, QWidget* parent)
    : QDialog(parent), state_(state), windows_(windows)
{
    setObjectName("TNS");
    setWindowTitle("TNS");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    resize(fenster_platz.width, fenster_platz.height);
    setWindowState(Qt::WindowMaximized);

    flaeche = new canvas_widget(this);
    flaeche->setObjectName("flaeche");
    flaeche->setBackgroundRole(QPalette::Button);
    flaeche->setGeometry(rect());
    flaeche->lower();

    varbox = new canvas_widget(this);
    varbox->setObjectName("varbox");
    place(varbox, varbox_platz);
    ribox = new canvas_widget(this);
    ribox->setObjectName("ribox");
    place(ribox, {ribox_left_plain, varbox_platz.top, varbox_platz.width, varbox_platz.height});

    ZB = make_button(this, "ZB", "Text zeigen", ZB_platz);
    Protbutton = make_button(this, "Protbutton", "Ende / Protokoll", Protbutton_platz);
    setTabOrder(ZB, Protbutton);
    connect(ZB, &QPushButton::clicked, this, &TTNS::ZBClick);
    connect(Protbutton, &QPushButton::clicked, this, &TTNS::ProtbuttonClick);

    // Key preview: the window judges every key before (and instead of) the control that
    // has the focus, so a typed blank or Enter can never press a button.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TTNS::~TTNS() = default;

tns_surfaces TTNS::surfaces() { return {flaeche->Canvas(), ribox->Canvas(), varbox->Canvas()}; }

void TTNS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a real show starts an exercise; a window coming back from being minimized goes on.
    if (!event->spontaneous())
        tnsaktiv();
}

void TTNS::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    flaeche->setGeometry(rect());
}

void TTNS::tnsaktiv()
{
    ribox->move(state_.veraenderung ? ribox_left_changed : ribox_left_plain, varbox_platz.top);
    // A box that is not drawn must not show the changed text of an earlier exercise.
    varbox->setVisible(state_.veraenderung);
    const QColor face = palette().color(QPalette::Button);
    for (canvas_widget* box : {flaeche, varbox, ribox})
        erase(box, face);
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
    if (windows_.TNP) {
        windows_.TNP->setWindowState(windows_.TNP->windowState() | Qt::WindowMaximized);
        windows_.TNP->exec();
    }
    accept();
}

void TTNS::cursor_setzen() { ::cursor_setzen(state_, flaeche->Canvas()); }
void TTNS::ribox_loeschen() { ::ribox_loeschen(ribox->Canvas()); }
void TTNS::vorlage_zeichnen() { ::vorlage_zeichnen(state_, ribox->Canvas()); }

bool TTNS::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Tab moves between the buttons as in any window; it types nothing.
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        return false;
    if (event->type() == QEvent::KeyPress)
        key_pressed(key);
    return true;
}

void TTNS::key_pressed(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Escape) {
        Protbutton->click();
        return;
    }
    // Alt with a letter is a menu or access key, never a typed character; AltGr characters
    // (Ctrl+Alt) are typed ones.
    const Qt::KeyboardModifiers mods = key.modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))
        return;
    for (char32_t code_point : key.text().toUcs4()) {
        // The last right key ends the exercise inside this loop; the rest is never judged.
        if (!key_preview_)
            return;
        tippeein(cp1252_char(code_point));
    }
}
