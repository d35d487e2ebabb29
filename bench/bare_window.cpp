// The yardstick of the start-up benchmark: the smallest Qt Widgets program that shows a
// maximised window of the main window's design size. With the argument "text" it shows one
// button with a caption as well, which is what it costs to bring up the font machinery that
// any window with text needs.

#include <QApplication>
#include <QPushButton>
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
    window.showMaximized();
    return application.exec();
}
