#pragma once
// Qt's own texts (standard dialogs, a text box's context menu, the buttons of a message box)
// in German whatever the user's locale, since the program speaks German throughout.

// Loads Qt's German translations into the application; without them (a system without
// Debian's qt6-translations-l10n) Qt's texts stay English. True when they were loaded.
bool qt_texte_deutsch();
