// Chinese texts for Qt's own dialogs and buttons (file dialogs, standard buttons), and Chinese
// dates, sizes and numbers wherever Qt formats them for the default locale.
#pragma once

class QCoreApplication;

namespace kpx {

// Makes Simplified Chinese (China) the default locale and loads Qt's Simplified Chinese
// translation into the application; false when the translation is not installed (Qt's texts
// then stay English, the locale is set all the same). Safe to call again.
bool InstallQtTranslations(QCoreApplication& app);

} // namespace kpx
