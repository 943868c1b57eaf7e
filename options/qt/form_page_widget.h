// The shared window pattern of the options pages with boxes, checks, radios and lists: the
// controls made at their template places, the user's doings handed to the page's logic, and
// the logic's state shown again after each of them (Sync). Box texts are the logic's own
// writes (SetBoxText); Sync never touches them, so a half-typed box is left alone.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "options/qt/option_page_widget.h"
#include "options/qt/page_statics.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kpx {

class PageUpDown;

// A template rectangle: x, y, width, height in dialog units.
struct DluBox {
    int x, y, width, height;
};

QString PageText(std::string_view utf8);
std::string PageUtf8(const QString& text);

class FormPageWidget : public OptionPageWidget {
    Q_OBJECT

public:
    FormPageWidget(OptionPageHost& host, QWidget* parent = nullptr);
    ~FormPageWidget() override;

    void InitPage() override;
    // The logic's state onto the checks, radios, lists, looks and spins.
    virtual void Sync() {}

    // The static texts and group frames the page paints.
    const PageStatics& Statics() const { return m_statics; }

    // A radio group's buttons in order.
    const std::vector<QRadioButton*>& Radios(int firstId) const;

protected:
    // The page's logic, owned by the subclass: its box handlers are followed by Sync.
    void SetLogic(COptionPage* logic);
    // Runs a handler of the logic for a change the user made, then Sync; nothing while the
    // page writes its own controls.
    void Handle(const std::function<void()>& handler);

    // A static text, and a group frame with its title behind the controls placed over it:
    // painted by the page (page_statics.h).
    void Label(const char* text, int x, int y, int width, int height = 8);
    void Group(const QString& title, int x, int y, int width, int height);
    // A single-line box with horizontal scrolling, checked through the logic.
    QLineEdit* BoxEdit(int id, int x, int y, int width, int height = 12, bool numeric = true);
    // The up-down control at the right of its box (the box loses the spin's width).
    PageUpDown* UpDown(int id, QLineEdit* buddy, int min, int max,
                       const std::function<void(int)>& onStep);
    QCheckBox* Check(int id, const char* text, int x, int y, int width,
                     const std::function<void(bool)>& onClick, int height = 10);
    // Radios that act as one group; onClick gets the index of the one clicked.
    void RadioGroup(std::initializer_list<std::pair<int, const char*>> buttons,
                    std::initializer_list<DluBox> places, const std::function<void(int)>& onClick);
    QComboBox* List(int id, const std::vector<std::string>& entries, int x, int y, int width,
                    const std::function<void(int)>& onChoose, int height = 12);
    QPushButton* Button(int id, const char* text, int x, int y, int width, int height,
                        const std::function<void()>& onClick);

    // Shows index (none checked outside the group).
    void ShowRadio(int firstId, int index);
    void ShowList(QComboBox* list, int index);

    void paintEvent(QPaintEvent* event) override;

private:
    struct Radio {
        int firstId;
        std::vector<QRadioButton*> buttons;
    };
    std::vector<Radio> m_radios;
    PageStatics m_statics;
    std::unique_ptr<COptionPage> m_relay;
};

} // namespace kpx
