// The write-back goes only into the file the test was read from: the document keeps that
// file's identity, renews it when it writes the file itself, and the writer checks it again.
#include <gtest/gtest.h>

#include "record/file_writer.h"
#include "record/tarn_doc.h"
#include "tests/upload/upload_fixtures.h"

namespace kpx {
namespace {

using test::Bytes;

class UploadWriteBackTest : public ::testing::Test {
protected:
    UploadWriteBackTest() {
        path = (folder.path / "pile.RWB").string();
        original = test::FixtureTestFile(3);
        test::StoreFile(path, original);
    }

    Bytes Expected(const Bytes& base, std::int32_t id, std::int16_t count) const {
        Bytes b = base;
        std::memcpy(b.data() + 1340, &id, 4);
        std::memcpy(b.data() + 1444, &count, 2);
        return b;
    }

    test::TempFolder folder;
    std::string path;
    Bytes original;
};

TEST_F(UploadWriteBackTest, OnlyTheFileOfTheKeptIdentityWithItsPrefixIsWritten) {
    const FileIdentity read = IdentityOf(path);
    ASSERT_TRUE(read.known);
    EXPECT_FALSE(IdentityOf((folder.path / "missing").string()).known);

    struct Case {
        const char* name;
        std::function<void()> change; // what happens to the path after the read
        int kind;
        bool written;
    };
    const std::string other = (folder.path / "other.RWB").string();
    const std::vector<Case> cases = {
        {"unchanged", [] {}, 1, true},
        {"another kind expected", [] {}, 3, false},
        {"another file moved onto the path",
         [&] {
             test::StoreFile(other, original);
             std::filesystem::rename(other, path);
         },
         1, false},
        {"the signature overwritten in place",
         [&] {
             Bytes b = original;
             b[0] = 'X';
             test::StoreFile(path, b);
         },
         1, false},
        {"the kind overwritten in place",
         [&] {
             Bytes b = original;
             b[18] = 3;
             test::StoreFile(path, b);
         },
         1, false},
        {"cut short in place",
         [&] { test::StoreFile(path, Bytes(original.begin(), original.begin() + 1445)); }, 1,
         false},
    };
    for (const Case& c : cases) {
        test::StoreFile(path, original);
        const FileIdentity identity = IdentityOf(path);
        c.change();
        const Bytes before = test::LoadFile(path);
        EXPECT_EQ(WriteUploadResult(path, c.kind, 7001, 2, identity), c.written) << c.name;
        EXPECT_EQ(test::LoadFile(path), c.written ? Expected(before, 7001, 2) : before) << c.name;
    }
    test::StoreFile(path, original);
    EXPECT_FALSE(WriteUploadResult(path, 1, 7001, 2, FileIdentity{}));
    EXPECT_EQ(test::LoadFile(path), original);
}

TEST_F(UploadWriteBackTest, TheDocumentKeepsTheIdentityOfTheFileItRead) {
    CTarnDoc doc;
    ASSERT_TRUE(doc.ReadFromPath(path));
    EXPECT_EQ(doc.GetSourcePath(), path);
    EXPECT_EQ(doc.GetSourceIdentity(), IdentityOf(path));

    // A test read from bytes has no file to write back into.
    CTarnDoc fromBytes;
    ASSERT_TRUE(fromBytes.ReadFileBytes(original));
    EXPECT_TRUE(fromBytes.GetSourcePath().empty());
    EXPECT_FALSE(fromBytes.GetSourceIdentity().known);
}

TEST_F(UploadWriteBackTest, SavingOverTheSourceRenewsTheIdentitySavingElsewhereDoesNot) {
    CTarnDoc doc;
    ASSERT_TRUE(doc.ReadFromPath(path));
    const FileIdentity read = doc.GetSourceIdentity();

    // Elsewhere: the file read is still the one to write back into.
    ASSERT_TRUE(doc.WriteToPath((folder.path / "copy.KPX").string()));
    EXPECT_EQ(doc.GetSourceIdentity(), read);

    // Over the source (a new file renamed into place): the document's own file now.
    doc.SetKindToWrite(1);
    ASSERT_TRUE(doc.WriteToPath(path));
    EXPECT_NE(doc.GetSourceIdentity(), read);
    EXPECT_EQ(doc.GetSourceIdentity(), IdentityOf(path));
    const Bytes saved = test::LoadFile(path);
    EXPECT_TRUE(WriteUploadResult(path, 1, 9, 1, doc.GetSourceIdentity()));
    EXPECT_EQ(test::LoadFile(path), Expected(saved, 9, 1));

    // Through a link to the source, too.
    const auto link = folder.path / "link.RWB";
    std::filesystem::create_symlink(path, link);
    ASSERT_TRUE(doc.WriteToPath(link.string()));
    EXPECT_EQ(doc.GetSourceIdentity(), IdentityOf(path));
}

} // namespace
} // namespace kpx
