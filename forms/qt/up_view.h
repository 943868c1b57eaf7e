// The parameter pane: the five parameter views stacked behind a sheet-tab strip.
#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "forms/param_forms.h"

namespace kpx {

class ParamFormWidget;
class ParamViewWidget;
class SheetStripWidget;

class CUpView : public QWidget {
    Q_OBJECT

public:
    // The size the pane is made with, before a frame lays it out.
    static QSize DefaultSize() { return {600, 320}; }

    // Makes the forms and their views (which join the document), the strip and the five
    // views' windows, hidden but the project view.
    CUpView(CTarnDoc& doc, Prompt& prompt, QWidget* parent = nullptr);
    ~CUpView() override;

    ParamForms& Forms() { return *m_forms; }
    SheetStripWidget* Strip() const { return m_strip; }
    ParamViewWidget* ViewWidget(int index) const {
        return m_views[static_cast<std::size_t>(index)];
    }
    ParamFormWidget* FormWidget(int index) const;

private:
    std::unique_ptr<ParamForms> m_forms;
    SheetStripWidget* m_strip = nullptr;
    std::array<ParamViewWidget*, kFormCount> m_views{};
};

} // namespace kpx
