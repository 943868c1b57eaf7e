// Document base: views in order, the sender skipped, re-entry and removal during an update.
#include "platform/document.h"
#include "platform/view.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace kpx {
namespace {

// Logs id * 1000 + hint, so 1060 reads as view 1 receiving hint 60.
struct RecordingView : View {
    std::vector<std::intptr_t>* log = nullptr;
    int id = 0;
    std::function<void(std::intptr_t)> onUpdate;
    void OnUpdate(View*, std::intptr_t hint, void*) override {
        log->push_back(id * 1000 + hint);
        if (onUpdate)
            onUpdate(hint);
    }
};

TEST(Document, UpdatesViewsInOrderSkippingTheSender) {
    Document doc;
    std::vector<std::intptr_t> log;
    RecordingView a, b, c;
    for (auto* v : {&a, &b, &c}) {
        v->log = &log;
        doc.AddView(v);
    }
    a.id = 1, b.id = 2, c.id = 3;
    // Adding a view that is already there leaves one entry; a second entry would log 1060 twice.
    doc.AddView(&a); // added once only
    doc.UpdateAllViews(&b, 60);
    EXPECT_EQ(log, (std::vector<std::intptr_t>{1060, 3060}));
}

// View a, called first, removes b and starts a nested update; b then gets neither that update nor
// the rest of the outer one, and the nested call only logs because a acts on hint 0 alone.
TEST(Document, NestedUpdateAndRemovalDuringAnUpdate) {
    Document doc;
    std::vector<std::intptr_t> log;
    RecordingView a, b;
    a.log = b.log = &log;
    a.id = 1, b.id = 2;
    doc.AddView(&a);
    doc.AddView(&b);
    a.onUpdate = [&](std::intptr_t hint) {
        if (hint == 0) {
            doc.RemoveView(&b);
            doc.UpdateAllViews(nullptr, 10);
        }
    };
    doc.UpdateAllViews(nullptr, 0);
    EXPECT_EQ(log, (std::vector<std::intptr_t>{1000, 1010}));
}

TEST(Document, PathNameSetsTitle) {
    Document doc;
    // The title is the last path component; the dot in a directory name does not affect it, and
    // setting a path leaves the document unmodified.
    doc.SetPathName("/data/data.2014/pile3.KPX");
    EXPECT_EQ(doc.GetTitle(), "pile3.KPX");
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
} // namespace kpx
