// The program's own pictures: toolbar buttons with hot variants, the About picture, the cover.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

namespace kpx {

// A toolbar button's image (toolbar 128 or 134, image index of its ToolbarData): the normal
// picture and, as QIcon::Active (hover on a tool button), the hot one (bitmaps 175 and 176).
// Sharp at any screen scale. Null for an unknown button. Fits QtCommandBinder::IconSource.
QIcon ToolbarIcon(int toolbarId, int image);

// Bitmap 181 of the About box at size (logical pixels) for a device-pixel ratio.
QPixmap AboutPicture(QSize size, qreal devicePixelRatio);

// The cover picture with the program's name, the contents of "封面.BMP" (480 x 300).
QImage CoverImage();

// The desktop's icon of the program: the About picture centred on a transparent square of
// side pixels, as PNG bytes.
QByteArray DesktopIconPng(int side);

} // namespace kpx
