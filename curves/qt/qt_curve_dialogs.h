// The curve dialogs shown modally over a window.
#pragma once

#include <QPointer>
#include <functional>

#include "curves/curve_window.h"

class QDialog;
class QWidget;

namespace kpx {

class Prompt;

class QtCurveDialogs : public CurveDialogs {
public:
    QtCurveDialogs(QWidget* parent, Prompt& prompt);

    bool Mark(const CTestData& data, std::string_view unit, int& load, double& settlement) override;
    bool Coordinates(const CTestData& data, CoordValues& values) override;
    bool ExportOptions(int& colourMode, unsigned& ratio) override;
    bool ChannelSetup(PROJECT_INFO& info) override;

    // Runs a prepared dialog until it closes; exec() unless replaced, as tests do.
    using Runner = std::function<int(QDialog&)>;
    void SetRunner(Runner runner) { m_runner = std::move(runner); }

private:
    int Run(QDialog& dialog);

    QPointer<QWidget> m_parent;
    Prompt& m_prompt;
    Runner m_runner;
};

} // namespace kpx
