// A small XML writer for the parts of a document package: elements, attributes and text,
// escaped, always well-formed UTF-8.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kpx {

class XmlWriter {
public:
    // Starts with the declaration (standalone="yes", as Office writes its parts).
    XmlWriter();

    void Open(std::string_view name);
    // Only right after Open.
    void Attribute(std::string_view name, std::string_view value);
    void Attribute(std::string_view name, long long value);
    void Text(std::string_view text);
    // Closes the innermost open element (empty ones as <name/>).
    void Close();
    // An element without content: Open, attributes, Close.
    void
    Empty(std::string_view name,
          std::initializer_list<std::pair<std::string_view, std::string_view>> attributes = {});
    // Closes whatever is still open.
    std::string Finish();

    // Text or attribute value with &, <, > and quotes escaped; malformed UTF-8 becomes
    // U+FFFD and characters XML cannot hold (controls other than tab, LF, CR) are dropped.
    static std::string Escape(std::string_view text);

private:
    void EndStartTag();

    std::string m_out;
    std::vector<std::string> m_open;
    bool m_startTagOpen = false;
};

} // namespace kpx
