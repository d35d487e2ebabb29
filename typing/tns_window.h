#pragma once
// The typing window: the pupil copies the exercise text key by key. Across the top the
// changed model (`varbox`, only when the teacher chose changes) and the unchanged model
// (`ribox`); below them the white input area, drawn on the window's own surface, where the
// typed characters, the hints and the caret appear. The judgement of each key lives in
// typing/key_judgement.h; this class only routes keys and clicks to it.

#include <optional>

#include "app/window_set.h"
#include "ui/module_dialog.h"

class QKeyEvent;
class QPushButton;
class canvas_widget;
class window_canvas;
struct shared_state;
struct tns_surfaces;

class TTNS : public modul_dialog {
    Q_OBJECT
public:
    TTNS(shared_state& state, fenster& windows, QWidget* parent = nullptr);
    ~TTNS() override;

    // Puts the unchanged model beside the changed one when the teacher chose changes, else
    // where the changed one would stand. The set-up dialog does it before the exercise
    // starts, the window again when it is shown.
    void ribox_platzieren(bool veraenderung);

    void tnsaktiv();
    // One typed character as its Windows-1252 byte; nothing for a character the code page
    // lacks (always a wrong key).
    void tippeein(std::optional<char> key);
    void ZBClick();
    void ProtbuttonClick();

protected:
    void bauen() override;
    void aktiviert() override { tnsaktiv(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    tns_surfaces surfaces();
    void key_pressed(const QKeyEvent& key);

    shared_state& state_;
    fenster& windows_;

    // Paint boxes.
    canvas_widget* varbox = nullptr;
    canvas_widget* ribox = nullptr;
    // The window's own surface: fills the window behind the other controls.
    window_canvas* flaeche = nullptr;
    QPushButton* Protbutton = nullptr;  // "Ende / Protokoll", the cancel button
    QPushButton* ZB = nullptr;          // "Text zeigen"

    bool key_preview_ = false;
    bool running_ = false;  // from the set-up until the end step
};
