// Message boxes and beeps, behind an interface so that tests answer them from a script.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kpx {

// Button and icon flags and result codes, with their classic values.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONHAND = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_TYPEMASK = 0xF,
    MB_ICONMASK = 0xF0,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

class Prompt {
public:
    virtual ~Prompt() = default;
    // An empty caption shows the program's name. Returns the ID of the button pressed.
    virtual int MessageBox(std::string_view text, std::string_view caption, unsigned flags) = 0;
    // type is 0 for the default sound or one of the MB_ICON values.
    virtual void Beep(unsigned type) = 0;
};

// Answers every box with its first button (OK or Yes) and shows nothing: for a document that
// has no window.
class SilentPrompt : public Prompt {
public:
    int MessageBox(std::string_view, std::string_view, unsigned flags) override {
        const unsigned type = flags & MB_TYPEMASK;
        return (type == MB_YESNO || type == MB_YESNOCANCEL) ? IDYES : IDOK;
    }
    void Beep(unsigned) override {}
};

// Answers message boxes from a script, in order, and records every box and beep. A box with
// no answer left is recorded as unexpected and answered with the first button (OK, Yes or
// Retry).
class ScriptedPrompt : public Prompt {
public:
    struct Shown {
        std::string text;
        std::string caption;
        unsigned flags = 0;
    };

    void Answer(int result) { m_answers.push_back(result); }

    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override;
    void Beep(unsigned type) override { m_beeps.push_back(type); }

    const std::vector<Shown>& Boxes() const { return m_boxes; }
    const std::vector<Shown>& Unexpected() const { return m_unexpected; }
    const std::vector<unsigned>& Beeps() const { return m_beeps; }
    bool AllAnswersUsed() const { return m_answers.empty(); }

private:
    std::deque<int> m_answers;
    std::vector<Shown> m_boxes;
    std::vector<Shown> m_unexpected;
    std::vector<unsigned> m_beeps;
};

} // namespace kpx
