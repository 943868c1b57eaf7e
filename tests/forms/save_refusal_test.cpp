// A form value refused during a save stops that save: nothing is asked or written, the
// document stays modified and the refusing form has the focus and its message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/file_dialog.h"
#include "record/tarn_doc.h"
#include "tests/forms/form_rig.h"

namespace kpx {
namespace {

namespace fs = std::filesystem;
using S = CShiYanDlg;
using Bytes = std::vector<std::uint8_t>;

Bytes Load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that is missing gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class SaveRefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory name includes the process id and the test's name, so runs going on at the
        // same time do not share files.
        dir = fs::temp_directory_path() /
              ("kpx_refusal_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The document uses the rig's scripted prompt and dialogs, and each form gets a fake host
        // that records the ids it is asked to focus.
        rig.doc.SetPrompt(&rig.prompt);
        rig.doc.SetFileDialogs(&dialogs);
        for (int i = 0; i < kFormCount; ++i)
            rig.forms.Form(i).SetHost(&hosts[i]);
    }
    // Hosts are unhooked before they are destroyed. AllAnswersUsed fails if a queued dialog answer
    // was never taken.
    void TearDown() override {
        for (int i = 0; i < kFormCount; ++i)
            rig.forms.Form(i).SetHost(nullptr);
        fs::remove_all(dir);
        EXPECT_TRUE(dialogs.AllAnswersUsed());
    }

    // The test saved once as an analysis file of its own, then edited.
    std::string SavedAnalysisFile() {
        const std::string path = (dir / "pile.KPX").string();
        // Queues the Save As answer; DoSave with an empty path asks for one.
        dialogs.Answer(path);
        EXPECT_TRUE(rig.doc.DoSave(""));
        // Marks the document modified again, so the next save has a change to write.
        rig.doc.SetModifiedFlag(true);
        return path;
    }
    std::int16_t StoredCheckInterval(const std::string& path) {
        // A fresh document reads the file back, so the check sees only what was written to disk.
        CTarnDoc reader;
        EXPECT_TRUE(reader.ReadFromPath(path));
        return reader.m_TestHeader.stabilityInterval;
    }

    test::FormRig rig;
    ScriptedFileDialogs dialogs;
    test::FakeHost hosts[kFormCount];
    fs::path dir;
};

TEST_F(SaveRefusalTest, EverySaveStopsAtTheRefusedValueAndSavesOnceItIsMended) {
    constexpr int kStandard = 2;
    struct Case {
        const char* what;
        int field;
        const char* typed;
        bool firstSave; // a new test: Save As, whose dialog must not be shown
    };
    const Case cases[] = {
        {"check interval, Save", S::kCheckInterval, "0.05", false},
        {"start of judging, Save", S::kStartJudging, "7.5", false},
        {"check interval, first Save", S::kCheckInterval, "0.05", true},
        {"start of judging, framework's save", S::kStartJudging, "7.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new document with the standard form reloaded, so an earlier
        // case's values cannot carry over.
        rig.doc.OnNewDocument();
        S& form = rig.forms.Standard();
        form.LoadFromDocument();
        const std::string path = c.firstSave ? (dir / "first.KPX").string() : SavedAnalysisFile();
        // A first save has no file yet; otherwise the bytes are kept to show that a refused save
        // leaves the file unchanged.
        const Bytes before = c.firstSave ? Bytes{} : Load(path);
        const std::size_t boxesBefore = rig.prompt.Boxes().size();
        hosts[kStandard].focused.clear();

        test::FormRig::Type(form, c.field, c.typed);
        rig.doc.SetModifiedFlag(true);
        // The framework's save path is picked by the case's name.
        const bool framework = std::string(c.what).find("framework") != std::string::npos;
        const bool saved = c.firstSave ? rig.doc.DoSave("")
                           : framework ? rig.doc.OnSaveDocument(path)
                                       : rig.doc.DoFileSave();
        EXPECT_FALSE(saved);
        EXPECT_TRUE(rig.doc.IsModified());
        // Exactly one new box, which carries the form's "whole number" message.
        EXPECT_EQ(rig.prompt.Boxes().size(), boxesBefore + 1);
        EXPECT_EQ(rig.prompt.Boxes().back().text, "请输入一个整数。");
        EXPECT_EQ(hosts[kStandard].focused, std::vector<int>{c.field});
        EXPECT_EQ(form.Controls().Text(c.field), c.typed);
        if (c.firstSave) {
            EXPECT_FALSE(fs::exists(path));
        } else {
            EXPECT_EQ(Load(path), before);
        }

        // Mended, the same save goes through with the new value.
        test::FormRig::Type(form, c.field, "45");
        if (c.firstSave)
            dialogs.Answer(path);
        EXPECT_TRUE(c.firstSave ? rig.doc.DoSave("") : rig.doc.DoFileSave());
        EXPECT_FALSE(rig.doc.IsModified());
        // The accepted save adds no box.
        EXPECT_EQ(rig.prompt.Boxes().size(), boxesBefore + 1);
        if (c.field == S::kCheckInterval) {
            EXPECT_EQ(StoredCheckInterval(path), 45);
        }
    }
}

TEST_F(SaveRefusalTest, TwoFormsRefusingOneSaveGiveOneMessageFromTheFirst) {
    const std::string path = SavedAnalysisFile();
    const Bytes before = Load(path);
    // Both forms hold refused values; the project form is checked first.
    test::FormRig::Type(rig.forms.Project(), CParaDialog::kPileLength, "-");
    test::FormRig::Type(rig.forms.Standard(), S::kCheckInterval, "0.05");

    // Only the project form's message appears, only its field is focused, and the standard form's
    // host gets no request.
    EXPECT_FALSE(rig.doc.DoFileSave());
    ASSERT_EQ(rig.forms.Project().Controls().Text(CParaDialog::kPileLength), "-");
    EXPECT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.prompt.Boxes()[0].text, "请输入一个数字。");
    EXPECT_EQ(hosts[0].focused, std::vector<int>{CParaDialog::kPileLength});
    EXPECT_TRUE(hosts[2].focused.empty());
    EXPECT_EQ(Load(path), before);

    // Outside a save every commit still tells its own refusal.
    rig.Commit();
    EXPECT_EQ(rig.prompt.Boxes().size(), 3u);
}

} // namespace
} // namespace kpx
