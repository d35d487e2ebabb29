#include "base/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <algorithm>

#include "base/module_dialog.h"

namespace {

// A decorated window loses its frame on the sides and its title bar and frame at the top and
// bottom: weston takes 12 x 33 pixels, GNOME and the usual X11 window managers less.
inline constexpr QSize rahmen{16, 40};

// The scale the desktop itself asks for (QT_SCALE_FACTOR), which applies to every screen.
double globaler_faktor()
{
    bool ok = false;
    const double f = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && f > 0 ? f : 1.0;
}

const char* const eingepasst_property = "zorbel_eingepasst";

void bildschirm_einpassen(QScreen* screen, QSize groesstes_fenster)
{
    if (!screen || screen->property(eingepasst_property).isValid())
        return;
    const double f =
        verkleinerung(groesstes_fenster, fensterraum(screen->availableGeometry().size(), window_manager_maximises()));
    screen->setProperty(eingepasst_property, f);
    if (f >= 1.0)
        return;
    // The screen's own factor (a high-density screen's 2, say) times the fit.
    QHighDpiScaling::setScreenFactor(screen, QHighDpiScaling::factor(screen) / globaler_faktor() * f);
}

}  // namespace

double verkleinerung(QSize design, QSize raum)
{
    if (design.isEmpty() || raum.isEmpty())
        return 1.0;
    return std::min({1.0, double(raum.width()) / design.width(), double(raum.height()) / design.height()});
}

QSize fensterraum(QSize available, bool window_manager)
{
    return window_manager ? (available - rahmen).expandedTo(QSize(1, 1)) : available;
}

void bildschirme_einpassen(QSize groesstes_fenster)
{
    if (!qGuiApp)
        return;
    for (QScreen* screen : QGuiApplication::screens())
        bildschirm_einpassen(screen, groesstes_fenster);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp,
                     [groesstes_fenster](QScreen* screen) { bildschirm_einpassen(screen, groesstes_fenster); });
}

double eingepasst(const QScreen* screen)
{
    const QVariant f = screen ? screen->property(eingepasst_property) : QVariant();
    return f.isValid() ? f.toDouble() : 1.0;
}
