// The parameter pane's forms and views, made and registered with the document in tab order.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "forms/he_zai_dlg.h"
#include "forms/ji_xian_dlg.h"
#include "forms/para_dialog.h"
#include "forms/param_view.h"
#include "forms/shi_yan_dlg.h"
#include "forms/wei_yi_dlg.h"

namespace kpx {

inline constexpr std::array<std::string_view, kFormCount> kParamTabTitles = {
    "工程参数", "位移参数", "试验标准", "控制参数", "报警参数"};

// The control id of the five views.
inline constexpr int kParamViewId = 61450;

class ParamForms {
public:
    // Each view joins the document, its form is made with its construction values, and the
    // standard form starts on vertical compression.
    ParamForms(CTarnDoc& doc, Prompt& prompt);
    // The views leave the document.
    ~ParamForms();
    ParamForms(const ParamForms&) = delete;
    ParamForms& operator=(const ParamForms&) = delete;

    CParaDialog& Project() { return m_project; }
    CWeiYiDlg& Displacement() { return m_displacement; }
    CShiYanDlg& Standard() { return m_standard; }
    CHeZaiDlg& LoadControl() { return m_loadControl; }
    CjiXianDlg& Alarm() { return m_alarm; }
    // In tab order.
    CParamForm& Form(int index) const { return *m_forms[static_cast<std::size_t>(index)]; }
    CParamView& ViewAt(int index) const { return *m_views[static_cast<std::size_t>(index)]; }

    // The framework's initial update of the five views (kHintDataChanged without data).
    void InitialUpdate();

private:
    CTarnDoc& m_doc;
    CParaDialog m_project;
    CWeiYiDlg m_displacement;
    CShiYanDlg m_standard;
    CHeZaiDlg m_loadControl;
    CjiXianDlg m_alarm;
    std::array<CParamForm*, kFormCount> m_forms{};
    std::array<std::unique_ptr<CParamView>, kFormCount> m_views;
};

} // namespace kpx
