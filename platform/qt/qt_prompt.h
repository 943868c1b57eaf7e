// Message boxes on QMessageBox with the framework's buttons, icons and result codes.
#pragma once

#include <functional>

#include <QPointer>

#include "platform/prompt.h"

class QMessageBox;
class QWidget;

namespace kpx {

class QtPrompt : public Prompt {
public:
    // owner: the window the boxes belong to; none means the active window.
    explicit QtPrompt(QWidget* owner = nullptr);
    ~QtPrompt() override;

    void SetOwner(QWidget* owner);

    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override;
    void Beep(unsigned type) override;

    // Runs the prepared box until a button ends it; exec() unless replaced, as tests do to
    // look at the box and press one of its buttons.
    using Runner = std::function<void(QMessageBox&)>;
    void SetRunner(Runner runner);

private:
    QPointer<QWidget> m_owner;
    Runner m_runner;
};

} // namespace kpx
