#pragma once
// How the program's windows are shown and how they take Esc and Enter, in one place.
//
// Every window opens maximised on the screen it opens on; restored, it stands centred there
// at its design size. Without a window manager (a kiosk session, a bare X or VNC server)
// or with one that honours no maximised state (matchbox, as ./run starts it for its VNC
// display, keeps dialogs at their own size), it is given the whole screen itself.
//
// Esc presses the window's cancel button; Enter presses the button that has the focus and
// nothing else: no window has a default button that Enter in a text or radio item would press.

#include <QDialog>
#include <QKeyEvent>
#include <QRect>
#include <QSize>

class QPushButton;

// True when the display has a window manager that maximises windows on request.
[[nodiscard]] bool fensterverwaltung_maximiert();

// The geometry a window is given before it is shown: centred at its design size (never
// larger than the screen's room) where a window manager maximises it, else the whole room.
[[nodiscard]] QRect fenster_rechteck(QSize design, const QRect& available, bool maximised_by_window_manager);

// The design of both programs' main windows: the size they take when a window manager
// restores them from maximised.
inline constexpr QSize hauptfenster_entwurf{1018, 640};

// Gives a window that is about to be shown its place by the rule above, and its scale where
// the screen is smaller than the window's design (ui/placement.h).
void fenster_platzieren(QWidget* window, QSize design);

// The keys every window takes the same way. True when the key was used up.
bool fenster_taste(QKeyEvent* event, QPushButton* cancel_button);

// A window that is shown comes to the front: without a window manager nobody else would
// stack it above the window it was opened from.
void nach_vorn(QWidget* window);

// Once a shown module window has had time to be maximised, one that a window manager left at
// its own size is asked again to maximise: weston's window manager maximises a dialog only
// when asked after it was mapped.
void maximiert_pruefen(QWidget* window);

// True for a key typed with Alt held: on Windows an access or menu key, never a character.
// AltGr, which types @ and the like, counts as no Alt (Ctrl+Alt where a system reports it so).
[[nodiscard]] bool alt_zeichen(const QKeyEvent& key);

// From the first call on, no text box of the application takes a character typed with Alt
// held, also where Alt and the letter are the access key of a disabled button.
void alt_zeichen_abfangen();

// A module window: created once, shown modally each time it is opened. Its activation
// handler runs on each real showing, not when a minimised window comes back.
//
// The program creates every module window at its start, but most starts open one module at
// most: a window builds its controls only when it is first shown, or earlier when something
// asks for them (steuerelemente_bauen). From then on it keeps them, and their contents,
// until the program ends.
class modul_dialog : public QDialog {
    Q_OBJECT
public:
    modul_dialog(QWidget* parent, const char* name, const char* caption, QSize design);

    // Builds the window's controls, once. Showing the window does it first; a step that
    // another window takes before this one was ever shown (the typing window's model box is
    // placed by the set-up dialog) does it too. Handlers run only on built controls.
    void steuerelemente_bauen();
    [[nodiscard]] bool steuerelemente_gebaut() const { return gebaut_; }

    void setVisible(bool visible) override;

    // Shows the window maximised and modally; returns when it has closed. The activation then
    // goes back to `owner`, as it does on Windows; without a window manager nothing else would
    // hand it back, and keys would go nowhere.
    void modal_zeigen(QWidget* owner);

    // The window's design size, where it is placed when shown (the benchmarks place it so).
    [[nodiscard]] QSize entwurfsgroesse() const { return design_; }


protected:
    // Creates the window's controls; runs once, before the first showing.
    virtual void bauen() = 0;
    // The window's activation handler.
    virtual void aktiviert() = 0;
    void abbruchknopf_setzen(QPushButton* button) { cancel_ = button; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A window's activation can arrive from the window system after the window has closed;
    // a closed window hands it on to the open modal window, which would else lose the keys.
    bool event(QEvent* event) override;

private:
    QSize design_;
    QPushButton* cancel_ = nullptr;
    bool gebaut_ = false;
};
