// The parameter pane.
#include "forms/qt/up_view.h"

#include "forms/qt/he_zai_form_widget.h"
#include "forms/qt/ji_xian_form_widget.h"
#include "forms/qt/para_form_widget.h"
#include "forms/qt/param_view_widget.h"
#include "forms/qt/shi_yan_form_widget.h"
#include "forms/qt/wei_yi_form_widget.h"
#include "grid/qt/sheet_strip_widget.h"
#include "platform/sys_colors.h"

namespace kpx {

// m_forms is created in the initializer list, before the body runs, so the makers below can hold a
// reference to it.
CUpView::CUpView(CTarnDoc& doc, Prompt& prompt, QWidget* parent)
    : QWidget(parent), m_forms(std::make_unique<ParamForms>(doc, prompt)) {
    resize(DefaultSize());
    // The same button-face colour is handed to the strip, so the strip matches the pane's
    // background.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    setPalette(palette);
    setAutoFillBackground(true);

    m_strip = new SheetStripWidget(this, std::make_unique<CSheetsWnd>(), face);
    ParamForms& f = *m_forms;
    // The windows of the forms, each made when its view first needs it.
    const std::array<std::function<ParamFormWidget*()>, kFormCount> makers = {
        [&f, &prompt] { return new ParaFormWidget(f.Project(), prompt); },
        [&f, &prompt] { return new WeiYiFormWidget(f.Displacement(), prompt); },
        [&f, &prompt] { return new ShiYanFormWidget(f.Standard(), prompt); },
        [&f, &prompt] { return new HeZaiFormWidget(f.LoadControl(), prompt); },
        [&f, &prompt] { return new JiXianFormWidget(f.Alarm(), prompt); },
    };
    // Each view receives its own copy of its maker, because the makers array is local and is gone
    // once the constructor returns.
    for (int i = 0; i < kFormCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        auto make = [this, maker = makers[n]](ParamViewWidget* view) {
            ParamFormWidget* form = maker();
            // A refused field brings its view to the front.
            form->SetAttentionHandler([this, view](QWidget* field) {
                // The sheet is activated first, then the scroll area scrolls until the refused
                // field is in sight.
                m_strip->ActivateSheet(view);
                view->ensureWidgetVisible(field);
            });
            return form;
        };
        // The title is built with an explicit length because the entry is a string_view.
        auto* view = new ParamViewWidget(
            f.ViewAt(i), std::move(make),
            QString::fromUtf8(kParamTabTitles[n].data(),
                              static_cast<qsizetype>(kParamTabTitles[n].size())),
            this);
        // Hidden at first; the first show builds the form's window through showEvent.
        view->hide();
        m_views[n] = view;
    }
    m_strip->ActivateSheet(m_views[0]);
}

CUpView::~CUpView() {
    // The windows go first, while the forms they show still exist.
    for (ParamViewWidget*& view : m_views) {
        delete view;
        view = nullptr;
    }
    // Without the explicit deletes, m_forms, a member, would be destroyed before the QWidget base
    // deletes its children.
    delete m_strip;
    m_strip = nullptr;
}

// Builds the form's window on first call, through its view, and does no range check on index.
ParamFormWidget* CUpView::FormWidget(int index) const {
    return m_views[static_cast<std::size_t>(index)]->FormWidget();
}

} // namespace kpx
