// Report pages recorded as paper pictures through QtDc, least recently used given back.
#include "tables/qt/report_page_cache.h"

#include <algorithm>

#include "platform/qt/paper_picture.h"
#include "platform/qt/qt_dc.h"
#include "tables/left_view.h"

namespace kpx {

// Keeps recorded report pages in a list ordered by recent use and draws a page into a paper
// picture through the view's OnPrint only on a miss. A hit moves the page to the front. A miss
// records the page, adds its size and then drops pages from the back while there are too many
// pages or bytes. Negative page counts become 0, and a page limit below 1 becomes 1.
ReportPageCache::ReportPageCache(CLeftView& view, int pages, QSize paper, int dpi, int maxPages,
                                 std::size_t maxBytes)
    : m_view(view), m_pages(std::max(0, pages)), m_paper(paper), m_dpi(dpi),
      m_maxPages(std::max(1, maxPages)), m_maxBytes(maxBytes) {}

std::shared_ptr<const PaperPicture> ReportPageCache::Page(int page) {
    if (page < 1 || page > m_pages) {
        return nullptr;
    }
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
        if (it->first == page) {
            m_held.splice(m_held.begin(), m_held, it);
            return m_held.front().second;
        }
    }
    std::shared_ptr<const PaperPicture> drawn = Draw(page);
    m_held.emplace_front(page, drawn);
    m_heldBytes += drawn->size();
    // The size() > 1 test keeps the page just drawn even when it alone passes the byte limit.
    while (m_held.size() > 1 &&
           (static_cast<int>(m_held.size()) > m_maxPages || m_heldBytes > m_maxBytes)) {
        m_heldBytes -= m_held.back().second->size();
        m_held.pop_back();
    }
    return drawn;
}

std::shared_ptr<const PaperPicture> ReportPageCache::Draw(int page) {
    auto picture = std::make_shared<PaperPicture>(m_paper, m_dpi);
    {
        // The block ends the QtDc's life before the picture is counted and returned.
        QtDc dc(picture.get());
        CPrintInfo info;
        info.SetMinPage(1);
        info.SetMaxPage(m_pages);
        info.m_nCurPage = page;
        m_view.OnPrint(&dc, &info);
    }
    ++m_drawn;
    return picture;
}

} // namespace kpx
