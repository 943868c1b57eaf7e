// The five parameter views: each hosts one form and acts on the document's hints for it.
#pragma once

#include <functional>

#include "forms/form_hints.h"
#include "platform/view.h"

namespace kpx {

class CParamForm;
class CParaDialog;
class CTarnDoc;

class CParamView : public View {
public:
    CParamView(FormKind kind, CParamForm& form, CTarnDoc& doc);

    // Acts on the hint value alone, whoever sends it.
    void OnUpdate(View* sender, std::intptr_t hint, void* hintObject) override;

    FormKind Kind() const { return m_kind; }
    CParamForm& Form() const { return m_form; }
    // Disabling the view takes its form with it.
    bool IsEnabled() const { return m_enabled; }
    // The view's window follows the enable state.
    void SetEnableHandler(std::function<void(bool)> handler) { m_onEnable = std::move(handler); }

protected:
    virtual void Act(FormAction action);

private:
    FormKind m_kind;
    CParamForm& m_form;
    CTarnDoc& m_doc;
    bool m_enabled = true;
    std::function<void(bool)> m_onEnable;
};

class CParaView final : public CParamView {
public:
    CParaView(CParaDialog& form, CTarnDoc& doc);

protected:
    void Act(FormAction action) override;
};

class CWeiYiView final : public CParamView {
public:
    CWeiYiView(CParamForm& form, CTarnDoc& doc) : CParamView(FormKind::Displacement, form, doc) {}
};

class CShiYanView final : public CParamView {
public:
    CShiYanView(CParamForm& form, CTarnDoc& doc) : CParamView(FormKind::Standard, form, doc) {}
};

class CHeZaiView final : public CParamView {
public:
    CHeZaiView(CParamForm& form, CTarnDoc& doc) : CParamView(FormKind::LoadControl, form, doc) {}
};

class CJiXianView final : public CParamView {
public:
    CJiXianView(CParamForm& form, CTarnDoc& doc) : CParamView(FormKind::Alarm, form, doc) {}
};

} // namespace kpx
