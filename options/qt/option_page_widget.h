// The window base of every options page: template placement in dialog units, checked boxes
// (silent while typing, checked on leaving and on OK), the thumbnail on the preview area.
//
// A page window is made by its factory (option_page_registry.h) as a hidden child of the
// dialog, moved onto the dialog's page area (kPageAreaRect) and sized to it. The subclass's
// constructor makes its controls with Place(...), gives its logic with SetPage(...) and binds
// its checked boxes with AddBox(...). The dialog then calls InitPage() once, in page order.
#pragma once

#include <map>
#include <string_view>

#include <QPointer>
#include <QWidget>

#include "options/dialog_units.h"
#include "options/option_page.h"
#include "platform/exchange_guard.h"

class QComboBox;
class QLineEdit;

namespace kpx {

class OptionPageWidget : public QWidget, public OptionPageWindow {
    Q_OBJECT

public:
    OptionPageWidget(OptionPageHost& host, QWidget* parent = nullptr);
    ~OptionPageWidget() override;

    OptionPageHost& Host() const { return m_host; }
    // The page's logic; null for a page without one (the group placeholder).
    COptionPage* Page() const { return m_page; }

    // Called once by the dialog while it initialises: the logic's OnInitDialog. A subclass
    // that mirrors members onto controls overrides it, calls the base, then writes them.
    virtual void InitPage();
    // OK (button or Enter): the box with the focus, when it is one of this page's, is
    // committed as leaving it would; false when it was refused (its message was shown and
    // the focus is back in it), and the dialog then stays open.
    bool CommitFocusedBox();

    // OptionPageWindow
    void SetBoxText(int id, std::string_view text) override;
    void RedrawPreview() override;

    // Gives box id the focus with its whole text selected, also once the focus change that
    // led here is over (a line edit losing the focus drops its selection afterwards).
    void FocusBox(int id);

    // The box bound under id (the edit of an editable list), or null.
    QLineEdit* Box(int id) const;
    // The dialog's control of a template id made by Place, or null.
    QWidget* Control(int id) const;
    // Marks this page's own writes into its controls; change handlers return while it is set.
    ExchangeState& Exchange() { return m_exchange; }

    // A widget (the dialog's Cancel) that the focus may move to without a box being checked.
    static void SetSkipsBoxChecks(QWidget* widget);

protected:
    // The logic, owned by the subclass; the window becomes its OptionPageWindow.
    void SetPage(COptionPage* page);
    // An edit (or an editable list's edit) whose typing goes to OnBoxTyped and whose leaving
    // goes to OnLeaveBox. Writes through SetBoxText are not typing.
    void AddBox(int id, QLineEdit* edit);
    void AddBox(int id, QComboBox* editableList);
    // Whether every paint draws the thumbnail on the preview area (PreviewAreaInPage()).
    void SetShowsPreview(bool shows) { m_showsPreview = shows; }
    bool ShowsPreview() const { return m_showsPreview; }

    // Puts a control at its template rectangle (x, y, width, height in dialog units of
    // 9-point "宋体") and names it by its id (objectName is the number; tests find it so).
    // An id of 0 or less leaves it unnamed.
    template <typename W> W* Place(W* widget, int id, int x, int y, int width, int height) {
        PlaceWidget(widget, id, DluRect(x, y, width, height));
        return widget;
    }
    void PlaceWidget(QWidget* widget, int id, const Rect& pixels);

    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The leave check of box id under the dialog's BoxCheckScope; true when accepted. A
    // refusal focuses the box the check names (box id when it names none of this page's).
    bool LeaveBox(int id);
    int BoxIdOf(const QObject* object) const;
    void BindBox(int id, QWidget* focusHolder, QLineEdit* edit);
    QWidget* FocusHolder(int id) const;

    OptionPageHost& m_host;
    COptionPage* m_page = nullptr;
    ExchangeState m_exchange;
    bool m_showsPreview = false;
    struct BoundBox {
        QPointer<QWidget> focusHolder; // the edit, or the list whose edit it is
        QPointer<QLineEdit> edit;
    };
    std::map<int, BoundBox> m_boxes;
    std::map<int, QPointer<QWidget>> m_controls;
};

} // namespace kpx
