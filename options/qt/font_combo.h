// CFontCombo: the installed faces with their type marks and a preview tip beside the
// highlighted item of the dropped list; a typed name that is no face is put back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QTimer>

#include "options/font_list.h"

namespace kpx {

class CTipWnd;

class CFontCombo : public QComboBox {
    Q_OBJECT

public:
    explicit CFontCombo(QWidget* parent = nullptr);
    ~CFontCombo() override;

    // Fills the list (the pages call it when they initialise) and starts the tip's timer.
    void FillFontList();
    // The same from given faces, for tests and for the platform's enumeration.
    void FillFontList(const std::vector<EnumeratedFace>& screen, bool screenOk,
                      const std::vector<EnumeratedFace>& printer);
    // The installed families as the screen enumeration gives them.
    static std::vector<EnumeratedFace> ScreenFaces();

    const FontMap& Map() const { return m_map; }
    CTipWnd* Tip() const { return m_tip.get(); }
    const std::string& RememberedText() const { return m_remembered; }
    // The 250 ms timer's work: places the tip beside the highlighted item of a dropped list.
    void OnTimer();
    void showPopup() override;
    void hidePopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Fill(FontMap map, std::vector<std::string> names);
    void OnSetFocus();
    void ValidateText();
    int MarkImage(const std::string& face) const;

    std::unique_ptr<CTipWnd> m_tip;
    std::string m_remembered;
    FontMap m_map;
    std::vector<std::string> m_names;
    QTimer m_timer;
    bool m_delegate = false;
    bool m_leftWithWindow = false; // the focus went with the window, not to a control
};

} // namespace kpx
