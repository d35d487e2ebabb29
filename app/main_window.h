#pragma once
// The main window "Zorbel 05": two module buttons, "Ende", the information panel, and the
// data-folder panel of the first run.
//
// The data-folder panel is built only when the first run brings it up: on every later start
// nobody sees it, and its text boxes and their fonts would only slow the start down.
//
// Each time the window becomes active again (at the first show, and after a module window
// it opened has closed) it reads dateipfad.ina anew: the first-run mark brings up the
// data-folder panel, anything else is the data folder path.

#include <QWidget>

#include "app/window_set.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTextEdit;
struct shared_state;

class TQMK_LS : public QWidget {
    Q_OBJECT
public:
    TQMK_LS(shared_state& state, fenster& windows, QWidget* parent = nullptr);

    // The activation handler: reads dateipfad.ina, shows the first-run panel on "x" or gives
    // the focus to "Ende".
    void schraktiv();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void datpfad_okClick();

    // Builds the data-folder panel, hidden, once; the first run does it before showing it.
    void datpfadpanel_bauen();

    // Shows the window as every window of the program is shown: maximised, centred when
    // restored.
    void zeigen();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    shared_state& state_;
    fenster& windows_;
    bool shown_before_ = false;

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QFrame* datpfadpanel = nullptr;
    QTextEdit* Memo1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* datpfad_ok = nullptr;
    QTextEdit* Memo2 = nullptr;
};

// The version the information panel shows beside the program's name.
inline constexpr const char* zorbel_version = "Zorbel 05   Version 5.0.1";
