// The yardstick of the start-up benchmark: the smallest Qt Widgets program that shows a
// maximised window of the main window's design size. With the argument "text" it shows one
// button with a caption as well, which is what it costs to bring up the font machinery that
// any window with text needs.
//
// Maximised means the size of the screen on every display: where no window manager honours
// the request (Xvfb, a bare X server), the window takes the screen's room itself, as the
// program's windows do. Left at its design size there, it would paint and keep a backing
// store of a third of the pixels, and the yardstick would measure a smaller window than the
// one it stands for.

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Zorbel 05");
    window.resize(1018, 640);
    if (argc > 1 && std::strcmp(argv[1], "text") == 0)
        (new QPushButton("Ende", &window))->setGeometry(632, 448, 177, 57);
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    return application.exec();
}
