// The colour chooser on QColorDialog.
#pragma once

#include <QPointer>

#include "options/color_chooser.h"

class QWidget;

namespace kpx {

class QtColorChooser : public ColorChooser {
public:
    explicit QtColorChooser(QWidget* owner = nullptr) : m_owner(owner) {}
    void SetOwner(QWidget* owner) { m_owner = owner; }

    std::optional<COLORREF> ChooseColor(COLORREF initial) override;

private:
    // A QPointer, so an owner destroyed after SetOwner reads as null rather than dangling.
    QPointer<QWidget> m_owner;
};

} // namespace kpx
