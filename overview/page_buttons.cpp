/*
 * Builds the print and close buttons of a dialog and a horizontal row with print on the left, a
 * stretch between, and close on the right. Close is wired to the dialog's accept; print is left
 * for the caller to connect. Both buttons get the dialog as parent, while the row is returned
 * without one and must be added to a layout.
 */
#include "overview/page_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "surface/qt_text.h"

seitenknoepfe seitenknoepfe_bauen(QDialog* dialog)
{
    seitenknoepfe k;
    k.drucken = new QPushButton(QStringLiteral("&drucken"), dialog);
    k.drucken->setObjectName("drucken");
    k.schliessen = new QPushButton(from_cp1252("&schlie\337en"), dialog);
    k.schliessen->setObjectName("schliessen");
    QObject::connect(k.schliessen, &QPushButton::clicked, dialog, &QDialog::accept);
    k.reihe = new QHBoxLayout;
    k.reihe->addWidget(k.drucken);
    k.reihe->addStretch(1);
    k.reihe->addWidget(k.schliessen);
    return k;
}
