// The parameter views' handling of the document's hints.
#include "forms/param_view.h"

#include "forms/para_dialog.h"
#include "record/tarn_doc.h"

namespace kpx {

CParamView::CParamView(FormKind kind, CParamForm& form, CTarnDoc& doc)
    : m_kind(kind), m_form(form), m_doc(doc) {}

// The hint is decoded against the document's test data and turned into an action by this view's
// form kind; the sender is ignored, so a view also acts on hints it sent itself.
void CParamView::OnUpdate(View* /*sender*/, std::intptr_t hint, void* hintObject) {
    Act(FormActionFor(m_kind, DecodeUpdateHint(hint, hintObject, &m_doc.GetTestData())));
}

void CParamView::Act(FormAction action) {
    switch (action) {
    // Save and QuietSave differ only in whether a refused field is told; Load goes the other way,
    // header into the form.
    case FormAction::Save:
        m_form.SaveToDocument();
        break;
    case FormAction::QuietSave:
        m_form.SaveQuietly();
        break;
    case FormAction::Load:
        m_form.LoadFromDocument();
        break;
    // Enable and Disable only store the state and hand it to the window's handler when one is set;
    // the form itself is not called.
    case FormAction::Disable:
    case FormAction::Enable:
        m_enabled = action == FormAction::Enable;
        if (m_onEnable)
            m_onEnable(m_enabled);
        break;
    // LoadProjectFields does nothing in the base view; only CParaView acts on it.
    case FormAction::LoadProjectFields:
    case FormAction::None:
        break;
    }
}

CParaView::CParaView(CParaDialog& form, CTarnDoc& doc) : CParamView(FormKind::Project, form, doc) {}

// The cast holds because CParaView's constructor takes only a CParaDialog; every other action
// falls back to the base handling.
void CParaView::Act(FormAction action) {
    if (action == FormAction::LoadProjectFields)
        static_cast<CParaDialog&>(Form()).LoadProjectFields();
    else
        CParamView::Act(action);
}

} // namespace kpx
