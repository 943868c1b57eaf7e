// The About box and the program icon.
#include "Freshet/qt/about_dlg.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include "Freshet/freshet_texts.h"

namespace kpx::freshet {

// Paints the icon afresh at 16, 32 and 48 pixels into one QIcon, so each use gets the size nearest
// to it without any image file being read.
QIcon FreshetIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 102, 204));
        // The disc is inset by half a pixel and drawn one pixel smaller than the side, so that its
        // antialiased edge stays inside the pixmap.
        p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
        // A downward arrow: what the program does.
        QPainterPath arrow;
        // Every point is a fraction of the side, so one shape serves all three sizes: a shaft from
        // 0.40 to 0.60 across, down to half height, then a head from 0.24 to 0.76 that meets at
        // 0.80; at 32 pixels the tip lies at y 25.6.
        arrow.moveTo(s * 0.40, s * 0.18);
        arrow.lineTo(s * 0.60, s * 0.18);
        arrow.lineTo(s * 0.60, s * 0.50);
        arrow.lineTo(s * 0.76, s * 0.50);
        arrow.lineTo(s * 0.50, s * 0.80);
        arrow.lineTo(s * 0.24, s * 0.50);
        arrow.lineTo(s * 0.40, s * 0.50);
        arrow.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// The icon spans both text rows in column 0, and the OK button sits at the top of column 2.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(kAboutTitle));
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(FreshetIcon().pixmap(32, 32));
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(QString::fromUtf8(kAboutVersionText), this), 0, 1);
    layout->addWidget(new QLabel(QString::fromUtf8(kAboutLineText), this), 1, 1);
    m_ok = new QPushButton(QString::fromUtf8(kAboutOk), this);
    m_ok->setDefault(true);
    layout->addWidget(m_ok, 0, 2, Qt::AlignTop);
    layout->setHorizontalSpacing(16);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Fixes the size to what the layout asks for, so the box cannot be resized.
    setFixedSize(sizeHint());
}

} // namespace kpx::freshet
