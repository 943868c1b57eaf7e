// The reading-edit dialogs shown modally over a window, for the tables, curves and main frame.
#pragma once

#include <functional>

#include <QPointer>

#include "curves/reading_edit_dialogs.h"

class QDialog;
class QWidget;

namespace kpx {

class Prompt;

class QtReadingEditDialogs : public ReadingEditDialogs {
public:
    // parent owns the dialogs while they are shown; prompt shows their refusal messages.
    QtReadingEditDialogs(QWidget* parent, Prompt& prompt);

    double AddNum(double preset, const ResultCheck& check = {}) override;
    double MulNum(double preset, const ResultCheck& check = {}) override;
    double Moveto(double preset, const ResultCheck& check = {}) override;
    int ChangeValue(int preset, std::string_view unit) override;
    bool ChangeGap(CTarnDoc& doc) override;

    // Runs a prepared dialog until it closes and returns its result code; exec() unless
    // replaced, as tests do to type into it and close it.
    using Runner = std::function<int(QDialog&)>;
    void SetRunner(Runner runner) { m_runner = std::move(runner); }

private:
    int Run(QDialog& dialog);

    QPointer<QWidget> m_parent;
    Prompt& m_prompt;
    Runner m_runner;
};

} // namespace kpx
