// A static text that acts as a web link: link colours by state, underline, hand cursor, tooltip.
#pragma once

#include <functional>

#include <QLabel>
#include <QUrl>

#include "Freshet/hyperlink_logic.h"

namespace kpx {
class Prompt;
}

namespace kpx::freshet {

class CHyperLink : public QLabel {
    Q_OBJECT
public:
    explicit CHyperLink(QWidget* parent = nullptr);

    // Stores the target; once the control is set up, fits it to its text and updates the tip.
    void SetLinkTarget(const QString& target);
    QString LinkTarget() const { return m_target; }
    // Sets the control up as a link; the dialog calls it once its text, font and place are given.
    void PreSubclassWindow();
    // Resizes the control to its text (see FitLinkToText) when fitting is on.
    void FitToText();
    // Opens the target; a shell-style result (above 32 is success).
    int OpenLink(const QString& target);
    void OnClicked();

    // Style bits SS_CENTER, SS_RIGHT, SS_CENTERIMAGE taken from the label's alignment.
    unsigned StaticStyle() const;
    QColor CurrentColour() const;
    bool Hovering() const { return m_hovering; }
    bool Visited() const { return m_visited; }
    void SetFitToText(bool on) { m_fitToText = on; }
    void SetPrompt(Prompt* prompt) { m_prompt = prompt; }
    // How a web address is opened; the desktop's default by default.
    using Opener = std::function<bool(const QUrl&)>;
    void SetOpener(Opener opener) { m_opener = std::move(opener); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Enter and Space open the link as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetHovering(bool on);
    void ApplyColour();

    ColorRef m_linkColour = kLinkColour;
    ColorRef m_visitedColour = kVisitedColour;
    ColorRef m_hoverColour = kHoverColour;
    bool m_hovering = false;
    bool m_visited = false;
    bool m_underline = true;
    bool m_fitToText = true;
    bool m_subclassed = false;
    QString m_target;
    Prompt* m_prompt = nullptr;
    Opener m_opener;
};

} // namespace kpx::freshet
