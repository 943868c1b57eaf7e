// A picture of an open font list with its tip and the window under them, as the screen shows
// them, at the screen's device-pixel ratio.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace kpx::test {

inline QImage ListAndTipPicture(QWidget& window, const QWidget* popup, QWidget& tip,
                                double scale = 1.0) {
    const QRect popupRect(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    const QRect whole = popupRect.united(tip.geometry())
                            .united(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
    QImage shot(whole.size() * scale, QImage::Format_RGB32);
    shot.setDevicePixelRatio(scale);
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawPixmap(window.mapToGlobal(QPoint(0, 0)) - whole.topLeft(), window.grab());
    painter.drawPixmap(popupRect.topLeft() - whole.topLeft(), const_cast<QWidget*>(popup)->grab());
    painter.drawPixmap(tip.geometry().topLeft() - whole.topLeft(), tip.grab());
    painter.end();
    return shot;
}

} // namespace kpx::test
