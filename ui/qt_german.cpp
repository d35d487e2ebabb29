#include "ui/qt_german.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool qt_texte_deutsch()
{
    if (!QCoreApplication::instance())
        return false;
    // Owned by the application, so that it lives as long as the texts are asked for.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt_de" gathers the German catalogues of every Qt module installed (qtbase_de, ...).
    if (!translator->load(QStringLiteral("qt_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
