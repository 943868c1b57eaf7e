// The openers' entry into the options dialog.
#include "options/qt/run_option_dialog.h"

#include "options/qt/option_dialog_widget.h"

namespace kpx {

// The services keep pointers to env's members, so env must outlive this call. The dialog is
// destroyed when the function returns.
int RunOptionDialog(const OptionDialogEnv& env, int startGroup) {
    OptionDialogServices services;
    services.document = &env.document;
    services.frame = &env.frame;
    services.prompt = &env.prompt;
    services.fileDialogs = &env.fileDialogs;
    services.colorChooser = &env.colorChooser;
    services.profile = env.profile;
    services.redrawCurvePage = env.redrawCurvePage;
    COptionDialogWidget dialog(std::move(services), env.parent);
    // The start group has to be set before RunModal for the dialog to open on it.
    dialog.Logic().m_nStartPage = startGroup;
    return dialog.RunModal();
}

} // namespace kpx
