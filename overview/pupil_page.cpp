/*
 * Builds a pupil's dialog from a schueler_ordner: a read-only fixed-width text of the protocols, a
 * tab widget with the progress chart and the error picture, and the shared button row.
 * seite_schreiben turns the lines from schuelerseite into formatted text, verlauf_widget redraws
 * the chart on every resize, and DruckenClick prints the page. The print attaches the error
 * picture's current selection. The dialog keeps its own copy of the pupil, which the error
 * picture's callback and printing read.
 */
#include "overview/pupil_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "overview/class_table.h"
#include "overview/fehler_widget.h"
#include "overview/page_buttons.h"
#include "overview/progress_chart.h"
#include "overview/pupil_print.h"
#include "overview/pupil_text.h"
#include "surface/canvas_widget.h"
#include "surface/printer_port.h"
#include "surface/qt_font.h"
#include "surface/qt_text.h"
#include "ui/error_box.h"
#include "ui/module_dialog.h"

// The chart is drawn anew whenever the widget takes a new size: the surface's picture is as
// large as the widget.
class verlauf_widget : public canvas_widget {
public:
    verlauf_widget(std::vector<verlauf_punkt> punkte, QWidget* parent)
        : canvas_widget(parent), punkte_(std::move(punkte))
    {
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The base class resizes the surface first, so the chart is drawn onto a picture of the
        // new size. update then schedules the repaint.
        canvas_widget::resizeEvent(event);
        verlauf_zeichnen(Canvas(), punkte_, width(), height());
        update();
    }

private:
    std::vector<verlauf_punkt> punkte_;
};

namespace {

QColor farbe(rgb c) { return QColor(c.r, c.g, c.b); }

// A block break goes before every line but the first, so the document neither starts nor ends with
// an empty block. Head lines are bold, unreadable entries red, and mark lines are coloured mark by
// mark.
void seite_schreiben(QTextEdit* feld, const schueler_ordner& s)
{
    using art = seiten_zeile::art;
    QTextCursor cursor(feld->document());
    QTextCharFormat normal;
    normal.setForeground(Qt::black);
    bool erste = true;
    for (const seiten_zeile& z : schuelerseite(s)) {
        if (!erste)
            cursor.insertBlock();
        erste = false;
        QTextCharFormat f = normal;
        if (z.was == art::kopf)
            f.setFontWeight(QFont::Bold);
        if (z.was == art::nicht_lesbar)
            f.setForeground(farbe(colour::red));
        if (z.was != art::marken) {
            cursor.insertText(from_cp1252(z.text), f);
            continue;
        }
        // Marks one by one in their colours; runs of one colour go in together.
        const QString text = from_cp1252(z.text);
        // Consecutive marks with the same marken_farbe are inserted in one call. For example,
        // marks coloured A, A, B become two bold inserts.
        int i = 0;
        while (i < text.size()) {
            const rgb c = marken_farbe(z.text[i]);
            int j = i + 1;
            while (j < text.size() && marken_farbe(z.text[j]) == c)
                ++j;
            QTextCharFormat mf = normal;
            mf.setForeground(farbe(c));
            mf.setFontWeight(QFont::Bold);
            cursor.insertText(text.mid(i, j - i), mf);
            i = j;
        }
    }
}

}  // namespace

// Widgets are created before the layout takes them. The copy in schueler_ is what the
// error-picture callback and printing use, so the caller's folder need not outlive the dialog.
TSchuelerseite::TSchuelerseite(const schueler_ordner& s, QWidget* parent, std::string wortliste)
    : QDialog(parent), schueler_(s)
{
    setObjectName("Schuelerseite");
    setWindowTitle(from_cp1252("Protokolle von " + name_sichtbar(s.name)));

    titel = new QLabel(from_cp1252(seiten_titel(s)), this);
    titel->setObjectName("titel");
    QFont gross = titel->font();
    gross.setPointSize(gross.pointSize() + 4);
    gross.setBold(true);
    titel->setFont(gross);

    protokolle = new QTextEdit(this);
    protokolle->setObjectName("protokolle");
    protokolle->setReadOnly(true);
    protokolle->setLineWrapMode(QTextEdit::NoWrap);
    // The monospace style hint lets Qt choose another fixed-width font when this family is
    // missing, keeping lines and their marks aligned column by column.
    QFont fest(qt_family(courier_new));
    fest.setStyleHint(QFont::Monospace);
    fest.setPixelSize(16);
    protokolle->document()->setDefaultFont(fest);
    seite_schreiben(protokolle, s);

    verlauf = new verlauf_widget(verlauf_von(s), this);
    verlauf->setObjectName("verlauf");
    verlauf->setMinimumHeight(240);
    // The callback captures this and reads schueler_, which lives as long as the dialog that owns
    // the widget.
    fehler = new fehlerbild_widget([this](int letzte) { return fehlerbild_von(schueler_, letzte); },
                                   std::move(wortliste), this);
    ansichten = new QTabWidget(this);
    ansichten->setObjectName("ansichten");
    ansichten->addTab(verlauf, QStringLiteral("&Verlauf"));
    ansichten->addTab(fehler, QStringLiteral("&Fehler je Zeichen"));

    // Close is already connected to accept inside seitenknoepfe_bauen, so only print is wired
    // here.
    const seitenknoepfe knoepfe = seitenknoepfe_bauen(this);
    drucken = knoepfe.drucken;
    schliessen = knoepfe.schliessen;
    connect(drucken, &QPushButton::clicked, this, &TSchuelerseite::DruckenClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    // The stretch factors give the protocol text three parts of the spare height and the tabs two.
    layout->addWidget(protokolle, 3);
    layout->addWidget(ansichten, 2);
    layout->addLayout(knoepfe.reihe);
    // Over the whole screen, as every window of Zorbel 05 comes up.
    fenster_platzieren(this, QSize(1000, 700));
}

// The page opens on the newest protocol, at the top, whatever the layout did to the view on
// its way to its final size.
void TSchuelerseite::keyPressEvent(QKeyEvent* event)
{
    // Keys that fenster_taste does not take, given the close button, go on to QDialog's default
    // handling.
    if (!fenster_taste(event, schliessen))
        QDialog::keyPressEvent(event);
}

void TSchuelerseite::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    protokolle->moveCursor(QTextCursor::Start);
    protokolle->verticalScrollBar()->setValue(0);
    protokolle->horizontalScrollBar()->setValue(0);
}

void TSchuelerseite::DruckenClick()
{
    // The attachment is built at each click from the error picture's current selection. It is
    // passed by pointer and only needs to live for the print call.
    const fehlerseite anhang{seiten_titel(schueler_) + "   Fehler je Zeichen, " + auswahl_text(fehler->letzte()),
                             fehler->bild(), fehler->uebungszeilen()};
    // Only a failure is reported, in an error box over this dialog.
    if (io_result r = schuelerseite_drucken(Printer(), schueler_, &anhang); !r.ok())
        show_error(this, r);
}
