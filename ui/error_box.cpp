#include "ui/error_box.h"

#include <QMessageBox>
#include <QWidget>

#include "surface/qt_text.h"

void show_error(QWidget* parent, io_result result)
{
    const QString text = from_cp1252(error_text(result));
    QMessageBox::critical(parent, QStringLiteral("Zorbel 05"), text, QMessageBox::Ok);
    // Without a window manager the keyboard focus would stay with the closed box (the root
    // window): access keys would stop working and Esc would end the program.
    if (parent)
        parent->window()->activateWindow();
}
