// The parameter pane's forms and views.
#include "forms/param_forms.h"

#include "record/tarn_doc.h"

namespace kpx {

// The forms and their views are kept in two arrays in the same tab order, so index i pairs each
// form with its own view in the loop below and in Form and ViewAt.
ParamForms::ParamForms(CTarnDoc& doc, Prompt& prompt)
    : m_doc(doc), m_project(doc, prompt), m_displacement(doc, prompt), m_standard(doc, prompt),
      m_loadControl(doc, prompt), m_alarm(doc, prompt) {
    m_forms = {&m_project, &m_displacement, &m_standard, &m_loadControl, &m_alarm};
    m_views[0] = std::make_unique<CParaView>(m_project, doc);
    m_views[1] = std::make_unique<CWeiYiView>(m_displacement, doc);
    m_views[2] = std::make_unique<CShiYanView>(m_standard, doc);
    m_views[3] = std::make_unique<CHeZaiView>(m_loadControl, doc);
    m_views[4] = std::make_unique<CJiXianView>(m_alarm, doc);
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        doc.AddView(m_views[i].get());
        m_forms[i]->SetView(m_views[i].get());
        // Each view joins the document and is set on its form before that form's OnInitDialog
        // runs.
        m_forms[i]->OnInitDialog();
        // Only the standard form gets a starting test type here: vertical compression, passed with
        // false.
        if (m_forms[i] == &m_standard)
            m_standard.OnTestType(CShiYanDlg::kCompression, false);
    }
}

// The views are owned here but registered with the document, so each one leaves it before its
// unique_ptr frees it when the members are destroyed after this body.
ParamForms::~ParamForms() {
    for (auto& view : m_views)
        m_doc.RemoveView(view.get());
}

void ParamForms::InitialUpdate() {
    for (auto& view : m_views)
        view->OnInitialUpdate();
}

} // namespace kpx
