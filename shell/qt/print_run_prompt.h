// The message boxes of a run without a window: each goes to stderr under its caption, and a
// question is answered as a user who stops would.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/prompt.h"

namespace kpx {

class StreamPrompt : public Prompt {
public:
    // out receives one line per box: "caption: text", line breaks of the text as blanks.
    explicit StreamPrompt(std::ostream& out);

    // Yes/No and Yes/No/Cancel give No, OK/Cancel and Retry/Cancel give Cancel, OK gives OK.
    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override;
    void Beep(unsigned) override {}

    int BoxCount() const { return m_boxes; }

private:
    std::ostream& m_out;
    int m_boxes = 0;
};

// The answer a box gets when nobody is there to choose.
int UnattendedAnswer(unsigned flags);
// "caption: text" on one line; an empty caption is the program's name.
std::string BoxLine(std::string_view text, std::string_view caption);

// Counts the boxes another prompt shows, so that a caller can tell a failure that has spoken
// from one that has not.
class CountingPrompt : public Prompt {
public:
    explicit CountingPrompt(Prompt& inner) : m_inner(inner) {}
    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
        ++m_boxes;
        return m_inner.MessageBox(text, caption, flags);
    }
    void Beep(unsigned type) override { m_inner.Beep(type); }
    int BoxCount() const { return m_boxes; }

private:
    Prompt& m_inner;
    int m_boxes = 0;
};

} // namespace kpx
