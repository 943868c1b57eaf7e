// Document base: modified flag, path name and title, and the views that show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kpx {

class View;

class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document() = default;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    const std::string& GetPathName() const { return m_pathName; }
    // Also sets the title to the file name part of the path.
    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }

    // Views in the order they were added; a view is added once.
    void AddView(View* view);
    void RemoveView(View* view);
    const std::vector<View*>& GetViews() const { return m_views; }

    // Tells every view but the sender. A view that updates again from its OnUpdate gets the
    // nested update at once; a view removed meanwhile is not called.
    void UpdateAllViews(View* sender, std::intptr_t hint = 0, void* hintObject = nullptr);

private:
    bool m_modified = false;
    std::string m_pathName;
    std::string m_title;
    std::vector<View*> m_views;
};

} // namespace kpx
