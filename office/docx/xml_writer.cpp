/*
 * Builds an XML document as text in one buffer that starts with the declaration. Open leaves the
 * start tag unfinished so Attribute can still extend it; the next Open, Text or Close ends it.
 * Close pops the stack of open names to write the matching end tag. With a sink, the buffer is
 * handed over and cleared whenever Text or Close leaves it at kFlushBytes or more, and Finish
 * passes on what remains.
 */
#include "office/docx/xml_writer.h"

#include "platform/utf8_text.h"

namespace kpx {

XmlWriter::XmlWriter() {
    m_out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
}

XmlWriter::XmlWriter(Sink sink) : XmlWriter() {
    m_sink = std::move(sink);
    // The extra 4096 bytes leave room for markup appended past the 64 KiB threshold before the
    // next flush, so the buffer need not grow for small overshoots.
    if (m_sink)
        m_out.reserve(kFlushBytes + 4096);
}

void XmlWriter::FlushIfFull() {
    if (m_sink && m_out.size() >= kFlushBytes) {
        m_sink(m_out);
        m_out.clear();
    }
}

std::string XmlWriter::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = DecodeUtf8(text, i);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        // Tab, LF and CR are written as character references, so an attribute value keeps them
        // rather than having a parser normalise them to spaces.
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            // Any other control character, the noncharacters U+FFFE and U+FFFF and lone surrogate
            // code points are skipped, so "a\x01b" becomes "ab".
            if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF))
                break;
            AppendUtf8(out, c);
        }
    }
    return out;
}

void XmlWriter::EndStartTag() {
    if (m_startTagOpen) {
        m_out += '>';
        m_startTagOpen = false;
    }
}

void XmlWriter::Open(std::string_view name) {
    EndStartTag();
    m_out += '<';
    m_out += name;
    m_open.emplace_back(name);
    m_startTagOpen = true;
}

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
    // An attribute given after Text or Close, when no start tag is open, is dropped without
    // notice.
    if (!m_startTagOpen)
        return;
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
    m_out += Escape(value);
    m_out += '"';
}

void XmlWriter::Attribute(std::string_view name, long long value) {
    Attribute(name, std::to_string(value));
}

void XmlWriter::Text(std::string_view text) {
    EndStartTag();
    m_out += Escape(text);
    FlushIfFull();
}

void XmlWriter::Close() {
    if (m_open.empty())
        return;
    // Nothing was written inside since Open, so the element is self-closed: Open("w:b") followed
    // by Close() gives <w:b/>.
    if (m_startTagOpen) {
        m_out += "/>";
        m_startTagOpen = false;
    } else {
        m_out += "</";
        m_out += m_open.back();
        m_out += '>';
    }
    m_open.pop_back();
    FlushIfFull();
}

void XmlWriter::Empty(
    std::string_view name,
    std::initializer_list<std::pair<std::string_view, std::string_view>> attributes) {
    Open(name);
    for (const auto& [key, value] : attributes)
        Attribute(key, value);
    Close();
}

std::string XmlWriter::Finish() {
    while (!m_open.empty())
        Close();
    if (m_sink) {
        if (!m_out.empty())
            m_sink(m_out);
        m_out.clear();
        return {};
    }
    // Without a sink the whole document is returned, and the writer's buffer is left moved-from.
    return std::move(m_out);
}

} // namespace kpx
