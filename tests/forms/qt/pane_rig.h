// The parameter pane on screen over a new document, with scripted message boxes.
#pragma once

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "forms/qt/param_form_widget.h"
#include "forms/qt/param_view_widget.h"
#include "forms/qt/up_view.h"
#include "grid/qt/sheet_strip_widget.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx::test {

struct PaneRig {
    // app is initialised through a comma expression, so EnsurePaintingApp runs before any other
    // member is built. Members are built in declaration order: app, then prompt and doc, and last
    // the pane, which takes both of them.
    PaneRig() : app((EnsurePaintingApp(), 0)), pane(std::make_unique<CUpView>(doc, prompt)) {
        // A new document is created and then marked unmodified, so tests can see their own edits
        // set the flag.
        doc.RunFileNew();
        doc.SetModifiedFlag(false);
        pane->show();
        pane->activateWindow();
        (void)QTest::qWaitForWindowActive(pane.get());
        QCoreApplication::processEvents();
    }

    template <class T> T* Control(int form, int id) const {
        return qobject_cast<T*>(pane->FormWidget(form)->Control(id));
    }
    // Activating the form's sheet and then processing events lets the switch, and any window it
    // creates, take effect before the caller goes on.
    void Show(int form) {
        pane->Strip()->ActivateSheet(pane->ViewWidget(form));
        QCoreApplication::processEvents();
    }
    // The commit hint makes the forms check their values and write them to the document; refusals
    // come back as prompt boxes.
    void Commit() { doc.UpdateAllViews(nullptr, kHintCommitForms); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : prompt.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    int app;
    ScriptedPrompt prompt;
    CTarnDoc doc;
    std::unique_ptr<CUpView> pane;
};

} // namespace kpx::test
