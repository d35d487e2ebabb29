#pragma once
// One pupil's page: the protocols newest first (date, options, figures and the exercise
// lines with their marks, coloured as the typing window colours right and wrong; damaged
// files as "nicht lesbar" with the reason), the chart of first-try accuracy and speed over
// the protocols by date, beside it on a second tab the keyboard coloured by the characters the
// pupil gets wrong with practice words for them, and "drucken" to put it all on paper through
// the default printer.

#include <QDialog>
#include <string>

#include "overview/class_folder.h"
#include "overview/uebungswoerter.h"

class QTextEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class fehlerbild_widget;
class verlauf_widget;

class TSchuelerseite : public QDialog {
    Q_OBJECT
public:
    // `wortliste`: the word list the practice words come from.
    TSchuelerseite(const schueler_ordner& s, QWidget* parent = nullptr,
                   std::string wortliste = std::string(deutsche_wortliste));
    void DruckenClick();

    QLabel* titel = nullptr;
    QTextEdit* protokolle = nullptr;
    verlauf_widget* verlauf = nullptr;
    QTabWidget* ansichten = nullptr;  // the chart; the error picture
    fehlerbild_widget* fehler = nullptr;
    QPushButton* drucken = nullptr;
    QPushButton* schliessen = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    schueler_ordner schueler_;
};
