#pragma once
// One pupil's page: the protocols newest first (date, options, figures and the exercise
// lines with their marks, coloured as the typing window colours right and wrong; damaged
// files as "nicht lesbar" with the reason), the chart of first-try accuracy and speed over
// the protocols by date, and "drucken" to put it all on paper through the default printer.

#include <QDialog>

#include "overview/class_folder.h"

class QTextEdit;
class QLabel;
class QPushButton;
class verlauf_widget;

class TSchuelerseite : public QDialog {
    Q_OBJECT
public:
    TSchuelerseite(const schueler_ordner& s, QWidget* parent = nullptr);
    void DruckenClick();

    QLabel* titel = nullptr;
    QTextEdit* protokolle = nullptr;
    verlauf_widget* verlauf = nullptr;
    QPushButton* drucken = nullptr;
    QPushButton* schliessen = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    schueler_ordner schueler_;
};
