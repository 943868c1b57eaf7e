// The parameter forms' table of update hints.
#include "forms/form_hints.h"

#include "record/test_data.h"

namespace kpx {

// Only the project form reloads its fields on a plain data change. Only the project and load
// control forms save quietly when channels switch. ReloadSettings reloads only the standard, load
// control and alarm forms. An Item hint, like any kind not listed, asks nothing of any form.
FormAction FormActionFor(FormKind form, const UpdateHint& hint) {
    const bool project = form == FormKind::Project;
    const bool settings =
        form == FormKind::Standard || form == FormKind::LoadControl || form == FormKind::Alarm;
    switch (hint.kind) {
    case HintKind::DataChanged:
        return project ? FormAction::LoadProjectFields : FormAction::None;
    case HintKind::CommitForms:
        return FormAction::Save;
    case HintKind::ChannelsSwitched:
        return project || form == FormKind::LoadControl ? FormAction::QuietSave : FormAction::None;
    case HintKind::ReloadSettings:
        return settings ? FormAction::Load : FormAction::None;
    case HintKind::DisableViews:
        return FormAction::Disable;
    case HintKind::EnableViews:
        return FormAction::Enable;
    case HintKind::ReloadForms:
        return FormAction::Load;
    case HintKind::Item:
        break;
    }
    return FormAction::None;
}

std::array<FormAction, kFormCount> FormActionsFor(std::intptr_t hint, bool withTestData) {
    // Any object stands for the document's test data here; the decoder only compares them.
    static const int testData = 0;
    // The same address is passed as both the hint's data and the document's test data. With
    // withTestData the decoder therefore sees the hint as carrying the document's own data;
    // without it, the hint carries none.
    const void* data = &testData;
    const UpdateHint decoded =
        DecodeUpdateHint(hint, withTestData ? data : nullptr, static_cast<const CTestData*>(data));
    std::array<FormAction, kFormCount> actions{};
    // The index is cast to FormKind, which relies on the enum's values 0…4 following the tab order
    // of the result.
    for (int i = 0; i < kFormCount; ++i)
        actions[static_cast<std::size_t>(i)] = FormActionFor(static_cast<FormKind>(i), decoded);
    return actions;
}

} // namespace kpx
