// The About box: the program's name and version, its picture, the wish and the maker.
#include "shell/qt/about_dlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "shell/maker_site.h"
#include "shell/qt/shell_images.h"

namespace kpx {

namespace {

constexpr QSize kPictureSize(160, 120);

// Bitmap 181 in a sunken border, drawn again for the screen it is on.
class AboutPictureLabel : public QLabel {
public:
    explicit AboutPictureLabel(QWidget* parent) : QLabel(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
        setFixedSize(kPictureSize + QSize(2, 2));
        Redraw();
    }

protected:
    // The screen's ratio is known for sure only when painting on it.
    void paintEvent(QPaintEvent* e) override {
        Redraw();
        QLabel::paintEvent(e);
    }

private:
    void Redraw() {
        const qreal dpr = devicePixelRatioF();
        if (dpr != m_dpr) {
            m_dpr = dpr;
            setPixmap(AboutPicture(kPictureSize, dpr));
        }
    }
    qreal m_dpr = 0;
};

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(kAboutCaption));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(8);

    layout->addWidget(new AboutPictureLabel(this), 0, 0, 2, 1, Qt::AlignTop);
    auto* version = new QLabel(QString::fromUtf8(kAboutVersionText), this);
    layout->addWidget(version, 0, 1, Qt::AlignTop);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);

    layout->addWidget(new QLabel(QString::fromUtf8(kAboutWishText), this), 2, 0, 1, 3);
    layout->addWidget(new QLabel(QString::fromUtf8("Qorvane-MROV 工程检测仪器"), this), 3, 0, 1, 3);
    const QString site = QString::fromStdString(HomePageAddress());
    layout->addWidget(new QLabel(QString::fromUtf8("网址：") + site, this), 4, 0, 1, 3);
    layout->setRowStretch(1, 1);
    setFixedSize(sizeHint());
}

} // namespace kpx
