#pragma once
// The class's error picture: the keyboard coloured by the first tries of every pupil, the
// characters the class gets wrong most and practice words for them, to take up with everyone;
// "drucken" puts it on an A4 sheet.

#include <QDialog>
#include <string>
#include <vector>

#include "overview/class_folder.h"
#include "overview/uebungswoerter.h"

class QPushButton;
class fehlerbild_widget;

class TKlassenfehler : public QDialog {
    Q_OBJECT
public:
    // `schueler`: every pupil's folder read in full, exercise lines included.
    TKlassenfehler(std::vector<schueler_ordner> schueler, std::string titel, QWidget* parent = nullptr,
                   std::string wortliste = std::string(deutsche_wortliste));
    void DruckenClick();

    fehlerbild_widget* fehler = nullptr;
    QPushButton* drucken = nullptr;
    QPushButton* schliessen = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<schueler_ordner> schueler_;
    std::string titel_;
};
