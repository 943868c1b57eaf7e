// A small XML writer for the parts of a document package: elements, attributes and text,
// escaped, always well-formed UTF-8.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kpx {

class XmlWriter {
public:
    // What has been written, in pieces of about kFlushBytes, so a large part never has to be
    // held whole; the last piece comes from Finish.
    using Sink = std::function<void(std::string_view)>;
    static constexpr std::size_t kFlushBytes = 64 * 1024;

    // Starts with the declaration (standalone="yes", as Office writes its parts).
    XmlWriter();
    explicit XmlWriter(Sink sink);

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
    // Closes whatever is still open. With a sink: gives it the rest and returns nothing.
    std::string Finish();

    // Text or attribute value with &, <, > and quotes escaped; malformed UTF-8 becomes
    // U+FFFD and characters XML cannot hold (controls other than tab, LF, CR) are dropped.
    static std::string Escape(std::string_view text);

private:
    void EndStartTag();
    void FlushIfFull();

    Sink m_sink;
    std::string m_out;
    std::vector<std::string> m_open;
    bool m_startTagOpen = false;
};

} // namespace kpx
