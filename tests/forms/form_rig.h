// A document with the five parameter forms as the pane makes them, and the user's doings on
// their controls.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "forms/param_forms.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"

namespace kpx::test {

struct FormRig {
    FormRig() : forms(doc, prompt) {
        doc.OnNewDocument();
        forms.InitialUpdate();
        doc.SetModifiedFlag(false);
    }

    // Typing: the control's whole new text, then its change notice.
    static void Type(CParamForm& form, int id, const std::string& text) {
        form.Controls().SetTyped(id, text);
        form.OnControlChanged(id);
    }
    // Leaving the control for another one of the program.
    static bool Leave(CParamForm& form, int id) { return form.OnControlLeft(id); }
    // A click on button index of the radio group whose first button is groupId (or on a list
    // entry).
    static void Choose(CParamForm& form, int groupId, int index) {
        form.Controls().SetValue(groupId, index);
        form.OnControlChanged(groupId);
    }
    static void Click(CParamForm& form, int checkId) {
        form.Controls().SetValue(checkId, form.Controls().Value(checkId) != 0 ? 0 : 1);
        form.OnControlChanged(checkId);
    }

    void Commit() { doc.UpdateAllViews(nullptr, kHintCommitForms); }
    void Reload() { doc.UpdateAllViews(nullptr, kHintReloadForms); }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : prompt.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    ScriptedPrompt prompt;
    CTarnDoc doc;
    ParamForms forms;
};

} // namespace kpx::test

namespace kpx::test {

// A form's window as far as the logic sees it: where the focus went.
struct FakeHost : FormHost {
    void PushControls() override { ++pushes; }
    void FocusControl(int id) override { focused.push_back(id); }
    void FocusNext() override { ++nexts; }
    int pushes = 0;
    int nexts = 0;
    std::vector<int> focused;
};

// Records the hints other views send.
struct HintSpy : View {
    void OnUpdate(View* sender, std::intptr_t hint, void*) override {
        hints.push_back(hint);
        senders.push_back(sender);
    }
    std::vector<std::intptr_t> hints;
    std::vector<View*> senders;
};

} // namespace kpx::test
