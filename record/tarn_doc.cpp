// The document's construction and destruction, the analysis-parameter reset and the marks.
#include "record/tarn_doc.h"

#include "platform/local_time.h"

namespace kpx {

CTarnDoc::CTarnDoc(ProfileStore* profile) : m_pProfile(profile) {
    InitTestHeader(m_TestHeader);
    // Dates stay 0 until a file or a new test supplies them.
    m_ProjectInfo.testDate = 0;
    m_InstrumentInfo.testDate = 0;
    m_nOrigin = kOriginAnalysis;
    m_nKindToWrite = 2;
    m_nMarkCount = 0;
    LoadSettings();
}

CTarnDoc::~CTarnDoc() {
    DeleteContents();
    SaveSettings();
}

void CTarnDoc::ResetProjectDefaults() {
    m_ProjectInfo = PROJECT_INFO{};
    m_ProjectInfo.testDate = CurrentTime();
    m_Section = SectionBlock{};
}

void CTarnDoc::AddMark(int load, double settlement) {
    if (m_nMarkCount >= kMaxMarks)
        return;
    m_Marks[static_cast<std::size_t>(m_nMarkCount)] =
        CurveMark{static_cast<double>(load), settlement};
    ++m_nMarkCount;
}

} // namespace kpx
