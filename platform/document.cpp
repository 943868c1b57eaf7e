// Document base: modified flag, path name and title, and the views that show it.
#include "platform/document.h"

#include "platform/view.h"

#include <algorithm>

namespace kpx {

void Document::SetPathName(const std::string& path) {
    m_pathName = path;
    const auto slash = path.find_last_of('/');
    m_title = slash == std::string::npos ? path : path.substr(slash + 1);
}

void Document::AddView(View* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void Document::RemoveView(View* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void Document::UpdateAllViews(View* sender, std::intptr_t hint, void* hintObject) {
    // Walk a snapshot so that views added or removed by a receiver do not disturb the walk.
    const std::vector<View*> snapshot = m_views;
    for (View* view : snapshot) {
        if (view == sender)
            continue;
        if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
            continue;
        view->OnUpdate(sender, hint, hintObject);
    }
}

} // namespace kpx
