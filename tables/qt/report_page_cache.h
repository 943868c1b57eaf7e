// The preview's pages, drawn when first asked for and kept only while few: a long report
// would otherwise hold every page's picture at once.
#pragma once

#include <QSize>
#include <cstddef>
#include <list>
#include <memory>
#include <utility>

namespace kpx {

class CLeftView;
class PaperPicture;

class ReportPageCache {
public:
    // Pages of the report (after OnPreparePrinting) on paper of that many device pixels at
    // dpi. At most maxPages pictures and about maxBytes of them stay; the newest always does.
    ReportPageCache(CLeftView& view, int pages, QSize paper, int dpi, int maxPages = 24,
                    std::size_t maxBytes = 48u << 20);

    int PageCount() const { return m_pages; }
    QSize Paper() const { return m_paper; }
    int Dpi() const { return m_dpi; }

    // Page 1..PageCount(); null outside.
    std::shared_ptr<const PaperPicture> Page(int page);

    int Held() const { return static_cast<int>(m_held.size()); }
    std::size_t HeldBytes() const { return m_heldBytes; }
    // How many times a page has been drawn.
    int Drawn() const { return m_drawn; }

private:
    std::shared_ptr<const PaperPicture> Draw(int page);

    CLeftView& m_view;
    int m_pages;
    QSize m_paper;
    int m_dpi;
    int m_maxPages;
    std::size_t m_maxBytes;
    // Most recently used first.
    std::list<std::pair<int, std::shared_ptr<const PaperPicture>>> m_held;
    std::size_t m_heldBytes = 0;
    int m_drawn = 0;
};

} // namespace kpx
