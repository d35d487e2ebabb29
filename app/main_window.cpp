#include "app/main_window.h"

#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTextEdit>
#include <string_view>

#include "app/data_folder.h"
#include "base/error_box.h"
#include "base/placement.h"
#include "app/shared_state.h"
#include "surface/qt_font.h"
#include "surface/qt_text.h"
#include "typing/tnl_dialog.h"
#include "worksheet/boxschrift_dialog.h"

namespace {


// Pixels from the top-left corner of the client area (of the panel for the panel's controls).
inline constexpr platz design_size{0, 0, 1018, 640};
inline constexpr platz button1_platz{632, 448, 177, 57};
inline constexpr platz button2_platz{208, 216, 465, 60};
inline constexpr platz button3_platz{208, 312, 465, 60};
inline constexpr platz panel1_platz{40, 24, 753, 169};
inline constexpr platz label1_platz{24, 74, 105, 24};
inline constexpr platz label2_platz{136, 74, 600, 24};
inline constexpr platz datpfadpanel_platz{809, 36, 776, 545};
inline constexpr platz datpfadpanel_oben{40, 20, 776, 545};  // where the first run shows it
inline constexpr platz memo1_platz{80, 48, 601, 281};
inline constexpr platz edit2_platz{80, 352, 465, 35};
inline constexpr platz datpfad_ok_platz{600, 352, 81, 49};
inline constexpr platz memo2_platz{80, 416, 601, 81};

// Windows-1252, each line exactly as the program shows it; some end in blanks.
inline constexpr std::string_view memo1_zeilen[] = {
    "Wo sollen die sich st\xE4" "ndig \xE4" "ndernden und die durch die Arbeit mit ",
    "Sch\xFC" "lern neu anfallenden Dateien gespeichert werden?",
    "",
    "Best\xE4" "tigen Sie die Vorgabe mit Klick auf ok  ",
    "oder:",
    "Geben Sie hierf\xFC" "r ein anderes, zum Schreiben offenes Laufwerk ",
    "und einen g\xFC" "ltigen Ordnernamen an.",
    "",
    "Der Ordner wird danach automatisch angelegt.",
    "",
    "Wenn Sie das Zorbel 05 deinstallieren, bleibt dieser ",
    "Ordner erhalten und muss von Hand gel\xF6" "scht werden.",
    "   ",
};

inline constexpr std::string_view memo2_zeilen[] = {
    "Dieses Fenster erscheint nur nach der Installation oder einer Neuinstallation.",
    "Mit dem ok wird die Einstellung gespeichert, die ben\xF6" "tigten Dateien in den neuen Ordner kopiert und das "
    "Programm beendet.",
    "Von den in C:\\Programme\\Tresvani\\ befindlichen Dateien werden danach nur 'Zorbel Lesen.exe' und ",
    "'Dateipfad.ina' auf jedem lokalen Rechner ben\xF6" "tigt. ",
    "Sie k\xF6" "nnen gemeinsam (!) an eine beliebige Stelle verschoben und von dort gestartet gestartet werden.",
};

inline constexpr std::string_view datpfad_vorschlag = "C:\\Daten\\Quendrix_Daten\\";


template <std::size_t N>
QString lines_text(const std::string_view (&lines)[N])
{
    QStringList list;
    for (std::string_view line : lines)
        list << from_cp1252(line);
    return list.join(QLatin1Char('\n'));
}

QPushButton* make_button(QWidget* parent, const char* name, const platz& p, std::string_view caption, int cell)
{
    auto* button = new QPushButton(from_cp1252(caption), parent);
    button->setObjectName(QLatin1String(name));
    place(button, p);
    button->setFont(cell_font("Arial", cell, false));
    // Enter presses the focused button, as everywhere on Windows.
    button->setAutoDefault(true);
    return button;
}

QTextEdit* make_memo(QWidget* parent, const char* name, const platz& p, const QString& text, const QFont& font)
{
    auto* memo = new QTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    place(memo, p);
    memo->setFont(font);
    memo->setAcceptRichText(false);
    memo->setLineWrapMode(QTextEdit::WidgetWidth);
    memo->setTabChangesFocus(true);
    memo->setPlainText(text);
    return memo;
}

QFrame* make_panel(QWidget* parent, const char* name, const platz& p)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(1);
    // Opaque, so a panel brought to the front covers the controls below it.
    panel->setAutoFillBackground(true);
    place(panel, p);
    return panel;
}

}  // namespace

TQMK_LS::TQMK_LS(shared_state& state, fenster& windows, QWidget* parent)
    : QWidget(parent), state_(state), windows_(windows)
{
    setObjectName("QMK_LS");
    setWindowTitle("Zorbel 05");
    resize(design_size.width, design_size.height);

    Button1 = make_button(this, "Button1", button1_platz, "Ende", 19);
    Button2 = make_button(this, "Button2", button2_platz, "Wortumrisse  //  Boxschrift  //  '&Lokomotiven'", 19);
    Button3 = make_button(this, "Button3", button3_platz, "&Tipp nach", 19);

    Panel1 = make_panel(this, "Panel1", panel1_platz);
    const QFont label_font = cell_font("Arial", 16, false);
    Label1 = new QLabel(QStringLiteral("Programm:"), Panel1);
    Label1->setObjectName("Label1");
    Label1->setFont(label_font);
    place(Label1, label1_platz);
    Label2 = new QLabel(from_cp1252(zorbel_version), Panel1);
    Label2->setObjectName("Label2");
    Label2->setFont(label_font);
    place(Label2, label2_platz);

    datpfadpanel = make_panel(this, "datpfadpanel", datpfadpanel_platz);
    Memo1 = make_memo(datpfadpanel, "Memo1", memo1_platz, lines_text(memo1_zeilen), cell_font("Arial", 19, false));
    Edit2 = new QLineEdit(from_cp1252(datpfad_vorschlag), datpfadpanel);
    Edit2->setObjectName("Edit2");
    place(Edit2, edit2_platz);
    Edit2->setFont(cell_font("Arial", 24, false));
    datpfad_ok = make_button(datpfadpanel, "datpfad_ok", datpfad_ok_platz, "ok", 21);
    // The window's own font, the one a new window starts with on Windows.
    Memo2 = make_memo(datpfadpanel, "Memo2", memo2_platz, lines_text(memo2_zeilen), cell_font("MS Sans Serif", 13, false));
    datpfadpanel->hide();

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Edit2);
    setTabOrder(Edit2, datpfad_ok);
    setTabOrder(datpfad_ok, Memo1);
    setTabOrder(Memo1, Memo2);

    connect(Button1, &QPushButton::clicked, this, &TQMK_LS::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TQMK_LS::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TQMK_LS::Button3Click);
    connect(datpfad_ok, &QPushButton::clicked, this, &TQMK_LS::datpfad_okClick);

    // "Ende" is the window's cancel button: Esc presses it wherever the focus is.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, Button1, &QPushButton::click);
}

void TQMK_LS::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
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
    if (io_result r = datpfad_lesen(state_); !r.ok()) {
        show_error(this, r);
        return;
    }
    if (erster_start(state_)) {
        datpfadpanel->show();
        datpfadpanel->move(datpfadpanel_oben.left, datpfadpanel_oben.top);
        datpfadpanel->raise();
        datpfad_ok->setFocus(Qt::OtherFocusReason);
    } else {
        Button1->setFocus(Qt::OtherFocusReason);
    }
}

void TQMK_LS::Button1Click() { close(); }

namespace {

void show_modal_maximized(QDialog* dialog, QWidget* owner)
{
    if (!dialog)
        return;
    // The whole screen also where a window manager keeps dialogs at their own size.
    if (const QScreen* screen = owner->screen())
        dialog->setGeometry(screen->availableGeometry());
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    dialog->exec();
    // The activation comes back to the owner, as it does on Windows; without a window
    // manager (the VNC platform) nothing else would hand it back, and keys would go nowhere.
    owner->activateWindow();
}

}  // namespace

void TQMK_LS::Button2Click()
{
    show_modal_maximized(windows_.Boxschrift, this);
    schraktiv();
}

void TQMK_LS::Button3Click()
{
    show_modal_maximized(windows_.TNL, this);
    schraktiv();
}

void TQMK_LS::datpfad_okClick()
{
    if (io_result r = datenordner_einrichten(state_, to_cp1252(Edit2->text())); !r.ok()) {
        show_error(this, r);
        return;
    }
    datpfadpanel->hide();
    Button1->click();
}
