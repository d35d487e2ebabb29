/*
 * A dialog that shows the class's error picture. The constructor builds a bold heading with the
 * title and the pupil count, then a fehlerbild_widget that computes the picture on demand from the
 * stored pupils, then the page buttons. Only the print button is connected to a slot here; the
 * close button is handed to fenster_taste for key handling. DruckenClick builds a fehlerseite from
 * the widget's current selection and picture and prints it.
 */
#include "overview/class_errors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "overview/fehler_druck.h"
#include "overview/fehler_widget.h"
#include "overview/page_buttons.h"
#include "surface/printer_port.h"
#include "surface/qt_text.h"
#include "ui/error_box.h"
#include "ui/module_dialog.h"

TKlassenfehler::TKlassenfehler(std::vector<schueler_ordner> schueler, std::string titel, QWidget* parent,
                               std::string wortliste)
    : QDialog(parent), schueler_(std::move(schueler)), titel_(std::move(titel))
{
    setObjectName("Klassenfehler");
    setWindowTitle(from_cp1252("Fehler je Zeichen: die Klasse"));
    // The heading is assembled as Windows-1252 text and converted once, so the pupil count and
    // title share one conversion.
    auto* kopf = new QLabel(from_cp1252(titel_ + ": " + std::to_string(schueler_.size()) + " Sch\xFCler"), this);
    kopf->setObjectName("titel");
    QFont gross = kopf->font();
    gross.setPointSize(gross.pointSize() + 4);
    gross.setBold(true);
    kopf->setFont(gross);
    // The widget passes in how many last protocols to count and gets klassen_fehlerbild over
    // schueler_, which the initializer list has already filled.
    fehler = new fehlerbild_widget([this](int letzte) { return klassen_fehlerbild(schueler_, letzte); },
                                   std::move(wortliste), this);
    const seitenknoepfe knoepfe = seitenknoepfe_bauen(this);
    drucken = knoepfe.drucken;
    schliessen = knoepfe.schliessen;
    connect(drucken, &QPushButton::clicked, this, &TKlassenfehler::DruckenClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kopf);
    layout->addWidget(fehler, 1);
    layout->addLayout(knoepfe.reihe);
    fenster_platzieren(this, QSize(1000, 700));
}

void TKlassenfehler::keyPressEvent(QKeyEvent* event)
{
    // fenster_taste gets each key first, together with the close button; any key it does not take
    // goes to QDialog's default handling.
    if (!fenster_taste(event, schliessen))
        QDialog::keyPressEvent(event);
}

void TKlassenfehler::DruckenClick()
{
    // The title line uses the widget's current selection, so the printed page names the same range
    // as the window.
    const fehlerseite seite{titel_ + "   Fehler je Zeichen, " + auswahl_text(fehler->letzte()) + " jedes Sch\xFClers",
                            fehler->bild(), fehler->uebungszeilen()};
    // A failed print is only reported in a box; the dialog stays open.
    if (io_result r = fehlerseite_drucken(Printer(), seite); !r.ok())
        show_error(this, r);
}
