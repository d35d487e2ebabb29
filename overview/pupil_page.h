#pragma once
// One pupil's page: every entry of the pupil's folder in order of number (protocols with
// date, figures and the exercise lines with their marks, coloured as the typing window
// colours right and wrong; damaged files as "nicht lesbar" with the reason), and the chart
// of first-try accuracy and speed over the protocols.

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

    QLabel* titel = nullptr;
    QTextEdit* protokolle = nullptr;
    verlauf_widget* verlauf = nullptr;
    QPushButton* schliessen = nullptr;
};
