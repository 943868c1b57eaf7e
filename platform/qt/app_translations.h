// Chinese texts for Qt's own dialogs and buttons (file dialogs, standard buttons).
#pragma once

class QCoreApplication;

namespace kpx {

// Loads Qt's Simplified Chinese translation into the application; false when it is not
// installed (Qt's texts then stay English).
bool InstallQtTranslations(QCoreApplication& app);

} // namespace kpx
