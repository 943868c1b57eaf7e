// The update dialog: a thin window over FreshetController.
#pragma once

#include <memory>
#include <string>

#include <QDialog>
#include <QTimer>

#include "Freshet/freshet_controller.h"
#include "Freshet/freshet_view.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kpx {
class Prompt;
class QtPrompt;
} // namespace kpx

namespace kpx::freshet {

class CHyperLink;

#ifndef KPX_MAKER_SITE
#define KPX_MAKER_SITE "https://www.qorvane.invalid"
#endif

// The maker's home page, shown and opened by the link: the build's setting, as in KPX.
inline constexpr char kHomePageAddress[] = KPX_MAKER_SITE "/";

struct FreshetDlgParts {
    Transport* transport = nullptr;     // required
    ProgramControl* programs = nullptr; // required
    Prompt* prompt = nullptr;           // none: message boxes on this dialog
    std::string versionFileParent;      // where the private copy of the version file goes
};

class CFreshetDlg : public QDialog, private FreshetView {
    Q_OBJECT
public:
    CFreshetDlg(const FreshetArgs& args, const FreshetDlgParts& parts, QWidget* parent = nullptr);
    ~CFreshetDlg() override;

    void reject() override;
    // A termination signal: any box above the dialog goes, then the dialog as with "取消".
    void EndOnSignal();

    FreshetController& Controller() { return *m_controller; }
    QPushButton* ActionButton() const { return m_action; }
    QPushButton* CancelButton() const { return m_cancel; }
    QLabel* StatusLine() const { return m_status; }
    QLabel* CurrentVersionLine() const { return m_current; }
    QLabel* NewestVersionLine() const { return m_newest; }
    QPlainTextEdit* InfoEdit() const { return m_info; }
    QProgressBar* FileBar() const { return m_fileBar; }
    QProgressBar* TotalBar() const { return m_totalBar; }
    CHyperLink* HomePageLink() const { return m_link; }
    // The dialog's context menu, with the About item.
    QMenu* CreateContextMenu();
    void ShowAbout();

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SetTitle(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    void SetCurrentVersionText(const std::string& text) override;
    void SetNewestVersionText(const std::string& text) override;
    void SetInfoText(const std::string& text) override;
    void SetFileBar(int percent) override;
    void SetTotalBar(int percent) override;
    void SetActionButton(const std::string& text, bool enabled) override;
    void StartAnimationTimer(int intervalMs) override;
    void StopAnimationTimer() override;
    void SetWaitCursor(bool on) override;
    void EndDialog(int result) override;

    std::unique_ptr<QtPrompt> m_ownPrompt;
    QPlainTextEdit* m_info = nullptr;
    QLabel* m_current = nullptr;
    QLabel* m_newest = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_fileBar = nullptr;
    QProgressBar* m_totalBar = nullptr;
    CHyperLink* m_link = nullptr;
    QPushButton* m_action = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer m_animation;
    bool m_started = false;
    bool m_waitCursor = false;
    std::unique_ptr<FreshetController> m_controller;
};

} // namespace kpx::freshet
