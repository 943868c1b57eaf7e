// The colour dialog behind an interface, beside FileDialogs, so that tests answer it from a script.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/gdi_types.h"

namespace kpx {

class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    // The standard colour dialog opened on initial (any colour allowed): the chosen colour, or
    // nothing when the user cancelled.
    virtual std::optional<COLORREF> ChooseColor(COLORREF initial) = 0;
};

// Answers from a script in order and records every request's initial colour; a request with
// no answer left is recorded as unexpected and cancelled.
class ScriptedColorChooser : public ColorChooser {
public:
    void Answer(COLORREF color) { m_answers.emplace_back(color); }
    void Cancel() { m_answers.emplace_back(std::nullopt); }

    std::optional<COLORREF> ChooseColor(COLORREF initial) override;

    const std::vector<COLORREF>& Requests() const { return m_requests; }
    int Unexpected() const { return m_unexpected; }
    bool AllAnswersUsed() const { return m_answers.empty(); }

private:
    std::deque<std::optional<COLORREF>> m_answers;
    std::vector<COLORREF> m_requests;
    int m_unexpected = 0;
};

} // namespace kpx
