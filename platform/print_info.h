// What a print or preview run tells each page it prints: the page, the page range, preview.
#pragma once

namespace kpx {

struct CPrintInfo {
    // The page being printed, from 1.
    int m_nCurPage = 1;
    bool m_bPreview = false;
    // Cleared to end the run after the current page.
    bool m_bContinuePrinting = true;

    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }

private:
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;
};

} // namespace kpx
