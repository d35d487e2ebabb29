/*
 * Shows the error picture on screen. A combo box picks how many of the newest protocols count, and
 * each choice asks the source for fresh counts, redraws the keyboard and rewrites the list of
 * weakest characters. The practice words follow the counts only when the widget is shown or when
 * uebungszeilen asks for them. The word list is read once at its first need and kept, whether it
 * was found or not. The copy button puts the chosen lines on the clipboard.
 */
#include "overview/fehler_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "overview/tastatur_bild.h"
#include "overview/uebungswoerter.h"
#include "surface/canvas_widget.h"
#include "surface/qt_font.h"
#include "surface/qt_text.h"

// The keyboard is drawn anew for every new size and every new set of counts: the surface's
// picture is as large as the widget.
class tastatur_widget : public canvas_widget {
public:
    explicit tastatur_widget(QWidget* parent) : canvas_widget(parent) {}
    // Keeps its own copy of the counts so that a later resize can draw them again.
    void zeigen(const fehlerbild& b)
    {
        bild_ = b;
        neu_zeichnen();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The base handles the resize first; the keyboard is then drawn at the new width and
        // height.
        canvas_widget::resizeEvent(event);
        neu_zeichnen();
    }

private:
    void neu_zeichnen()
    {
        tastatur_zeichnen(Canvas(), bild_, width(), height());
        update();
    }
    fehlerbild bild_;
};

namespace {

struct wahl {
    const char* text;
    int letzte;
};
// These are the combo box items in this order; letzte() maps the current index back to its count.
constexpr wahl wahlen[] = {{"alle Protokolle", alle_protokolle}, {"die letzten 5", 5}, {"die letzten 10", 10}};

std::string liste_text(const fehlerbild& b)
{
    std::string text = "Die meisten Fehler beim ersten Versuch:";
    const auto liste = schwaechste_zeichen(b);
    for (unsigned char c : liste) {
        text += '\n';
        text += schwaeche_text(b, c);
    }
    // An empty list means either that nothing was typed or that no first try was wrong, and the
    // two get different texts.
    if (liste.empty())
        text += b.leer() ? "\nnoch nichts getippt" : "\nkeine";
    if (b.uebergangen > 0)
        text += "\n\n" + std::to_string(b.uebergangen) + " Protokoll(e) nicht gez\xE4hlt: Marken passen nicht zum Text";
    return text;
}

}  // namespace

fehlerbild_widget::fehlerbild_widget(std::function<fehlerbild(int)> quelle, std::string wortliste, QWidget* parent)
    : QWidget(parent), quelle_(std::move(quelle)), wortliste_(std::move(wortliste))
{
    setObjectName("fehlerbild");
    auswahl = new QComboBox(this);
    auswahl->setObjectName("auswahl");
    for (const wahl& w : wahlen)
        auswahl->addItem(from_cp1252(w.text));
    tastatur = new tastatur_widget(this);
    tastatur->setObjectName("tastatur");
    // The keyboard may shrink to three fifths of tastatur_breite by tastatur_hoehe and otherwise
    // grows with the space.
    tastatur->setMinimumSize(tastatur_breite * 3 / 5, tastatur_hoehe * 3 / 5);
    tastatur->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    schwaechen = new QLabel(this);
    schwaechen->setObjectName("schwaechen");
    schwaechen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    schwaechen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    woerter = new QPlainTextEdit(this);
    woerter->setObjectName("woerter");
    woerter->setReadOnly(true);
    woerter->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fest(qt_family(courier_new));
    fest.setStyleHint(QFont::Monospace);
    fest.setPixelSize(14);
    woerter->setFont(fest);
    // Wide enough for a line of the model box.
    woerter->setMinimumWidth(QFontMetrics(fest).horizontalAdvance(QString(uebungszeile_breite + 2, 'M')) + 12);
    kopieren = new QPushButton(from_cp1252("\334bungsw\366rter &kopieren"), this);
    kopieren->setObjectName("kopieren");
    connect(kopieren, &QPushButton::clicked, this, &fehlerbild_widget::KopierenClick);
    // This is connected only after the items were added, so filling the box calls no
    // auswahlChange; the constructor calls it once itself at the end.
    connect(auswahl, &QComboBox::currentIndexChanged, this, &fehlerbild_widget::auswahlChange);

    auto* links = new QVBoxLayout;
    links->addWidget(auswahl, 0, Qt::AlignLeft);
    links->addWidget(tastatur, 1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(new QLabel(from_cp1252("\334bungsw\366rter f\374r \"Tipp nach\":"), this));
    rechts->addWidget(woerter, 1);
    rechts->addWidget(kopieren);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 3:1:1 gives the keyboard column three fifths of the width.
    layout->addLayout(links, 3);
    layout->addWidget(schwaechen, 1);
    layout->addLayout(rechts, 1);
    // Loads the counts for the first choice; the widget is not visible yet, so the words wait for
    // showEvent.
    auswahlChange();
}

int fehlerbild_widget::letzte() const
{
    const int i = auswahl->currentIndex();
    // No selection (index -1) falls back to all protocols.
    return i >= 0 && i < static_cast<int>(std::size(wahlen)) ? wahlen[i].letzte : alle_protokolle;
}

void fehlerbild_widget::auswahlChange()
{
    bild_ = quelle_(letzte());
    static_cast<tastatur_widget*>(tastatur)->zeigen(bild_);
    schwaechen->setText(from_cp1252(liste_text(bild_)));
    // Marks the words as behind the counts; they are chosen now only if the widget is on screen,
    // otherwise at the next showing or uebungszeilen call.
    woerter_offen_ = true;
    if (isVisible())
        woerter_zeigen();
}

void fehlerbild_widget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (woerter_offen_)
        woerter_zeigen();
}

// The words wait until the picture is first seen: the word list takes a noticeable moment to
// read, and most openings of a page look at other things.
void fehlerbild_widget::woerter_zeigen()
{
    // Cleared first, so that every path below leaves the lines and the button matching the current
    // counts.
    woerter_offen_ = false;
    zeilen_.clear();
    QString text;
    if (uebungsbuchstaben(bild_).empty()) {
        text = from_cp1252("Kein Buchstabe mit Fehlern: nichts Besonderes zu \374ben.");
    } else {
        // The list is read at most once per widget; a failed read stays an empty optional and is
        // not tried again.
        if (!liste_gelesen_) {
            liste_ = woerter_lesen(wortliste_);
            liste_gelesen_ = true;
        }
        if (!liste_)
            text = from_cp1252("Wortliste nicht gefunden: ") + QFile::decodeName(wortliste_.c_str());
        else
            zeilen_ = uebungszeilen_von(bild_, *liste_);
        if (liste_ && zeilen_.empty())
            text = from_cp1252("Die Wortliste hat keine W\366rter mit diesen Buchstaben.");
    }
    // text is still empty whenever lines were found, so the first line gets no leading newline.
    for (const std::string& zeile : zeilen_)
        text += (text.isEmpty() ? "" : "\n") + from_cp1252(zeile);
    woerter->setPlainText(text);
    // Copying is offered only when there are practice lines.
    kopieren->setEnabled(!zeilen_.empty());
}

const std::vector<std::string>& fehlerbild_widget::uebungszeilen()
{
    // The lines returned always match the current counts, even if the widget was never shown.
    if (woerter_offen_)
        woerter_zeigen();
    return zeilen_;
}

void fehlerbild_widget::KopierenClick()
{
    QString text;
    // Every line, the last one included, ends in a newline on the clipboard.
    for (const std::string& zeile : zeilen_)
        text += from_cp1252(zeile) + "\n";
    QApplication::clipboard()->setText(text);
}
