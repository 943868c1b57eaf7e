// The About box: the program icon, its version line, one line about it and "确定".
#pragma once

#include <QDialog>

class QPushButton;

namespace kpx::freshet {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    QPushButton* OkButton() const { return m_ok; }

private:
    QPushButton* m_ok = nullptr;
};

// The program icon, drawn so that it needs no file.
QIcon FreshetIcon();

} // namespace kpx::freshet
