// The yardstick of the start-up benchmark: the smallest Qt Widgets program that shows a
// maximised window of the main window's design size.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Zorbel 05");
    window.resize(1018, 640);
    window.showMaximized();
    return application.exec();
}
