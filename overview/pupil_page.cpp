#include "overview/pupil_page.h"

#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "overview/progress_chart.h"
#include "overview/pupil_text.h"
#include "surface/canvas_widget.h"
#include "surface/qt_font.h"
#include "surface/qt_text.h"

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
        canvas_widget::resizeEvent(event);
        verlauf_zeichnen(Canvas(), punkte_, width(), height());
        update();
    }

private:
    std::vector<verlauf_punkt> punkte_;
};

namespace {

QColor farbe(rgb c) { return QColor(c.r, c.g, c.b); }

std::vector<verlauf_punkt> punkte_von(const schueler_ordner& s)
{
    std::vector<verlauf_punkt> punkte;
    for (const auto& e : s.eintraege)
        if (e.nummer && e.lesung.lesbar)
            punkte.push_back({e.nummer, sofort_prozent(e.lesung.werte), richtige_pro_minute(e.lesung.werte)});
    return punkte;
}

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

TSchuelerseite::TSchuelerseite(const schueler_ordner& s, QWidget* parent) : QDialog(parent)
{
    setObjectName("Schuelerseite");
    setWindowTitle(from_cp1252("Protokolle von " + s.name));
    const auto punkte = punkte_von(s);
    const int unlesbar = static_cast<int>(s.eintraege.size() - punkte.size());

    titel = new QLabel(from_cp1252(s.name + ": " + std::to_string(punkte.size()) + " Protokolle"
                                   + (unlesbar ? ", " + std::to_string(unlesbar) + " nicht lesbar" : std::string())),
                       this);
    titel->setObjectName("titel");
    QFont gross = titel->font();
    gross.setPointSize(gross.pointSize() + 4);
    gross.setBold(true);
    titel->setFont(gross);

    protokolle = new QTextEdit(this);
    protokolle->setObjectName("protokolle");
    protokolle->setReadOnly(true);
    protokolle->setLineWrapMode(QTextEdit::NoWrap);
    QFont fest(qt_family("courier new"));
    fest.setStyleHint(QFont::Monospace);
    fest.setPixelSize(16);
    protokolle->document()->setDefaultFont(fest);
    seite_schreiben(protokolle, s);
    protokolle->moveCursor(QTextCursor::Start);

    verlauf = new verlauf_widget(punkte, this);
    verlauf->setObjectName("verlauf");
    verlauf->setMinimumHeight(240);

    schliessen = new QPushButton(from_cp1252("&schlie\337en"), this);
    schliessen->setObjectName("schliessen");
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    layout->addWidget(protokolle, 3);
    layout->addWidget(verlauf, 1);
    layout->addWidget(schliessen, 0, Qt::AlignRight);
    resize(1000, 760);
}
