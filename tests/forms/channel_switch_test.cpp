// A channel switched in the displacement channels form: the tables and the printed averages
// follow at once with what the saved file shows when it is opened again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/wei_yi_dlg.h"
#include "tests/forms/shown_test.h"

namespace kpx {
namespace {

using W = CWeiYiDlg;

TEST(ChannelSwitch, TheTablesShowAtOnceWhatTheSavedFileShowsReopened) {
    struct Case {
        const char* what;
        void (*doIt)(CWeiYiDlg&);
    };
    for (const Case c : {
             Case{"S3 to the anchor pile",
                  [](CWeiYiDlg& form) { test::FormRig::Choose(form, W::AnchorId(3), 0); }},
             Case{"S1 out of use",
                  [](CWeiYiDlg& form) { test::FormRig::Click(form, W::CheckId(1)); }},
         }) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        std::vector<std::string> switched;
        {
            test::ShownTest app;
            app.Open(test::kSample);
            const std::vector<std::string> before = app.Shown();
            test::HintSpy spy;
            app.doc.AddView(&spy);
            c.doIt(app.forms.Displacement());
            app.doc.RemoveView(&spy);
            // The views repaint on the data hint, after the other forms have committed.
            EXPECT_EQ(spy.hints,
                      (std::vector<std::intptr_t>{kHintChannelsSwitched, kHintDataChanged}));
            EXPECT_TRUE(app.doc.IsModified());
            switched = app.Shown();
            EXPECT_NE(switched, before); // the channel's gauge reads apart from the others
            ASSERT_TRUE(app.doc.OnSaveDocument(folder.Path() + "switched.KPX"));
        }
        test::ShownTest reopened;
        reopened.Open(folder.Path() + "switched.KPX");
        EXPECT_EQ(reopened.Shown(), switched);
    }
}

} // namespace
} // namespace kpx
