// The window of COptionDialog: the page tree, the pages on the page area, the caption bar
// and the three buttons, laid out from the template in dialog units.
#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "options/option_dialog.h"
#include "options/qt/option_page_registry.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kpx {

class OptionPageWidget;

class COptionDialogWidget : public QDialog, public OptionDialogWindow {
    Q_OBJECT

public:
    // factories: the pages' windows, by page; an empty entry takes the registered one.
    COptionDialogWidget(OptionDialogServices services, QWidget* parent = nullptr,
                        std::array<OptionPageFactory, kOptionPageCount> factories = {});
    ~COptionDialogWidget() override;

    COptionDialog& Logic() { return m_dialog; }
    // Runs OnInitDialog once (RunModal does it before the modal run).
    void Initialise();
    // The modal run: IDOK or IDCANCEL.
    int RunModal();
    int Result() const { return m_result; }

    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidgetItem* Item(OptionItemId item) const;
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* PreviewButton() const { return m_preview; }
    QPushButton* CancelButton() const { return m_cancel; }
    OptionPageWidget* Page(OptionPageId page) const;
    OptionPageWidget* FrontPage() const;

    // OptionDialogWindow
    void CreatePages() override;
    void InsertTreeItems() override;
    void PlacePages() override;
    void SelectItem(OptionItemId item, bool expand) override;
    void ShowPage(OptionPageId page, bool show) override;
    void EnablePreview(bool enable) override;
    void RedrawCaption() override;
    bool CommitFocusedBox() override;
    void EndDialog(int result) override;

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    OptionItemId ItemId(const QTreeWidgetItem* item) const;

    COptionDialog m_dialog;
    std::array<OptionPageFactory, kOptionPageCount> m_factories;
    std::array<OptionPageWidget*, kOptionPageCount> m_pages{};
    std::array<QTreeWidgetItem*, kOptionItemCount> m_items{};
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_cancel = nullptr;
    OptionPageId m_front = kOptionPageCount;
    bool m_initialised = false;
    int m_result = 0;
};

} // namespace kpx
