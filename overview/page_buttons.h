#pragma once
// The button row under the pupil's page and the class picture: "drucken" on the left,
// "schließen" on the right, which closes the dialog.

class QDialog;
class QHBoxLayout;
class QPushButton;

struct seitenknoepfe {
    QPushButton* drucken = nullptr;
    QPushButton* schliessen = nullptr;
    QHBoxLayout* reihe = nullptr;  // for the dialog's layout
};

[[nodiscard]] seitenknoepfe seitenknoepfe_bauen(QDialog* dialog);
