// Writes a small seed corpus for the reader fuzzer: one file of each kind and an old file.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "record/file_writer.h"
#include "record/hobvex.h"
#include "record/tarn_doc.h"

namespace {

// Creates or overwrites the file at path. The temporary stream is flushed and closed at the end of
// the statement, and a failed open writes nothing without reporting it.
void Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    kpx::CTarnDoc doc;
    doc.m_TestHeader.channelEnabled[0] = 1;
    doc.m_TestHeader.channelUse[0] = 1;
    doc.m_TestHeader.averaged[0] = 1;
    doc.m_TestHeader.settingsSize = 68;
    // Six raw records in grades of two: i / 2 gives grade ids 0,0,1,1,2,2 and target loads
    // 0,0,100,100,200,200. Record 3 is marked modified, and each record gets a matching settings
    // entry.
    for (int i = 0; i < 6; ++i) {
        kpx::RAW_RECORD r;
        r.gradeId = i / 2;
        r.loading = 1;
        r.kind = i == 3 ? kpx::kRawModified : kpx::kRawNormal;
        r.targetLoad = 100 * (i / 2);
        r.displacement[0] = 0.5 * i;
        doc.GetRawRecords().push_back(r);
        doc.GetRecordSettings().emplace_back();
    }
    doc.GetModificationRecords().resize(3);
    // Grades built from the raw records fill the test data that the analysis files below carry.
    doc.BuildGradesFromRaw(doc.GetRawRecords(), doc.GetTestData());
    Save(dir + "/kind1.RWB",
         kpx::BuildTestFile(doc.m_TestHeader, {doc.GetRawRecords(), doc.GetModificationRecords(),
                                               doc.GetRecordSettings()}));
    const kpx::RawBlocks blocks{doc.GetRawRecords(), doc.GetModificationRecords(),
                                doc.GetRecordSettings()};
    // The same header, test data and blocks are written twice, with the values 2 and 3; each file
    // is named after its value.
    Save(dir + "/kind2.KPX",
         kpx::BuildAnalysisFile(doc.m_TestHeader, doc.GetTestData(), 2, blocks));
    Save(dir + "/kind3.KPX",
         kpx::BuildAnalysisFile(doc.m_TestHeader, doc.GetTestData(), 3, blocks));

    // The old file is built by hand as a zero-filled header plus three records. The signature and
    // date are copied without their terminating nulls, 6 and 8 bytes.
    std::vector<std::uint8_t> old(kpx::kHobvexHeaderSize + 3 * kpx::kHobvexRecordSize, 0);
    const char sig[] = "hobvex";
    std::copy(sig, sig + 6, old.begin());
    const char date[] = "20130501";
    std::copy(date, date + 8, old.begin() + 46);
    old[398] = 3;
    old[108] = 1; // channel 1 used
    old[119] = 1; // as test pile
    Save(dir + "/old.RWB", old);
    return 0;
}
