// The open dialog of File > Open: Qt's file dialog with a preview switch and two preview panels.
#pragma once

#include <string>

#include <QFileDialog>

#include "platform/exchange_guard.h"
#include "platform/file_dialog.h"
#include "record/file_preview.h"

class QCheckBox;

namespace kpx {

class CFileInfoWnd;
class CFilePreviewWnd;

class CPreviewFileDlg : public QFileDialog {
    Q_OBJECT

public:
    // Control ids of the added controls.
    static constexpr int kPreviewCheckId = 1019;
    static constexpr int kInfoPanelId = 105;
    static constexpr int kPicturePanelId = 106;

    // An open dialog from the caller's title, filter ("desc|*.x||"), folder and checks.
    explicit CPreviewFileDlg(const FileDialogOptions& options, QWidget* parent = nullptr);
    ~CPreviewFileDlg() override;

    // After OK: the chosen file and the status that describes it.
    const std::string& GetPathName() const { return m_pathName; }
    int Status() const { return m_state.status; }

    bool IsPreviewOn() const { return m_state.IsPreviewOn(); }
    bool IsLoaded() const { return m_state.IsLoaded(); }
    bool HasRawRecords() const { return m_state.HasRawRecords(); }
    const std::string& GetInstrumentNo() const { return m_state.GetInstrumentNo(); }
    const PreviewState& State() const { return m_state; }

    QCheckBox* PreviewCheckBox() const { return m_previewCheck; }
    CFileInfoWnd* InfoWnd() const { return m_infoWnd; }
    CFilePreviewWnd* PictureWnd() const { return m_pictureWnd; }
    // The dialog's list of files, whose right edge the picture panel follows.
    QWidget* FileList() const;

    // Closing with OK first makes the status describe the chosen file.
    void done(int result) override;

public slots:
    // The dialog's notification of a new current file.
    void OnFileNameChange(const QString& path);
    // The preview check box clicked.
    void OnPreviewCheck();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    // The list's columns in Chinese, each as wide as its usual texts; the dialog widens on its
    // first showing until they show whole.
    void InitFileColumns();
    void AlignPicturePanel();
    std::string CurrentSelection() const;
    void RedrawPanels();

    PreviewState m_state;
    ExchangeState m_exchange;
    std::string m_pathName;
    std::string m_lastCurrent; // the last current file the dialog named
    QWidget* m_extension = nullptr;
    QCheckBox* m_previewCheck = nullptr;
    CFileInfoWnd* m_infoWnd = nullptr;
    CFilePreviewWnd* m_pictureWnd = nullptr;
};

} // namespace kpx
