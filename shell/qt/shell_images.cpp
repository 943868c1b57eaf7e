// The program's pictures, drawn from the SVG files in resources/shell at the size and
// device-pixel ratio they are shown at.
#include "shell/qt/shell_images.h"

#include <array>
#include <map>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include "platform/command_ids.h"
#include "platform/font_faces.h"
#include "platform/qt/app_fonts.h"

// The drawings are compiled into this static library; their registration must be asked for.
static void InitShellImages() {
    // Qt requires Q_INIT_RESOURCE outside any namespace, which is why this function sits above
    // kpx.
    Q_INIT_RESOURCE(shell_images);
}

namespace kpx {

namespace {

// The position of each name is the image index ToolbarIcon takes, 0 to 4 for the file bar and 0 to
// 8 for the curve bar.
constexpr std::array<const char*, 5> kFileButtons = {"new_test", "open", "save", "print_preview",
                                                     "print"};
constexpr std::array<const char*, 9> kCurveButtons = {
    "add_unloading", "insert_reading", "delete_reading", "export_image", "set_coordinates",
    "curve_shift",   "curve_invert",   "zoom",           "fit_window"};

// The hot images are the same drawings in livelier colours.
constexpr std::pair<const char*, const char*> kHotColours[] = {
    {"#3a6ea5", "#1a7ff0"}, {"#4a8a3c", "#2cb825"}, {"#b33c3c", "#ee2a2a"},
    {"#d9b54a", "#ffc91f"}, {"#f2d98a", "#ffe48a"}, {"#404040", "#1a1a1a"},
};

QByteArray ReadResource(const QString& name) {
    // The static local registers the resources once, on the first read.
    static const bool registered = (InitShellImages(), true);
    (void)registered;
    QFile file(QStringLiteral(":/shell/%1.svg").arg(name));
    // A missing or unreadable file gives an empty array, which ToolbarIcon turns into a null icon.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray HotVariant(QByteArray svg) {
    // Replacements run in table order over the whole text and match bytes exactly, so a colour
    // written in another case or form is left as it is.
    for (const auto& [from, to] : kHotColours)
        svg.replace(from, to);
    return svg;
}

QPixmap RenderSvg(const QByteArray& svg, QSize pixels) {
    QPixmap pm(pixels);
    // The fill makes areas the drawing leaves untouched transparent.
    pm.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&pm);
    // The drawing is stretched to the whole pixmap, so its aspect ratio is not kept here.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return pm;
}

// Draws normal, hot (Active) and greyed (Disabled) images at whatever size is asked.
class ButtonIconEngine : public QIconEngine {
public:
    ButtonIconEngine(QByteArray normal, QByteArray hot)
        : m_normal(std::move(normal)), m_hot(std::move(hot)) {}

    // The clone gets the two drawings but starts with an empty cache.
    QIconEngine* clone() const override { return new ButtonIconEngine(m_normal, m_hot); }
    // Any size can be drawn, so the size asked for is returned as it is.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // The cache key is width, height and mode; the state is ignored, so On and Off share one
        // entry, and entries are never removed.
        const auto key = std::make_pair(std::make_pair(size.width(), size.height()), int(mode));
        auto it = m_cache.find(key);
        if (it != m_cache.end())
            return it->second;
        QPixmap pm = RenderSvg(mode == QIcon::Active ? m_hot : m_normal, size);
        // The greyed image is the normal drawing passed through the current style with the
        // application palette.
        if (mode == QIcon::Disabled) {
            QStyleOption opt;
            opt.palette = QGuiApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
        }
        m_cache.emplace(key, pm);
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal dpr = painter->device()->devicePixelRatioF();
        // Example: a 16 by 16 rect at ratio 1.5 asks for a 24 by 24 pixmap, which the ratio then
        // draws back into 16 by 16 logical pixels.
        QPixmap pm = pixmap((QSizeF(rect.size()) * dpr).toSize(), mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect.topLeft(), pm);
    }

private:
    QByteArray m_normal;
    QByteArray m_hot;
    std::map<std::pair<std::pair<int, int>, int>, QPixmap> m_cache;
};

} // namespace

QIcon ToolbarIcon(int toolbarId, int image) {
    const char* name = nullptr;
    // An unknown toolbar id or an index outside its table gives a null icon.
    if (toolbarId == IDR_FILE_TOOLBAR && image >= 0 && image < int(kFileButtons.size()))
        name = kFileButtons[std::size_t(image)];
    else if (toolbarId == IDR_CURVE_TOOLBAR && image >= 0 && image < int(kCurveButtons.size()))
        name = kCurveButtons[std::size_t(image)];
    if (name == nullptr)
        return {};
    const QByteArray svg = ReadResource(QString::fromLatin1(name));
    if (svg.isEmpty())
        return {};
    // The QIcon takes ownership of the engine.
    return QIcon(new ButtonIconEngine(svg, HotVariant(svg)));
}

QPixmap AboutPicture(QSize size, qreal devicePixelRatio) {
    // Example: 100 by 75 at ratio 2.0 renders 200 by 150 pixels, tagged so it is drawn at 100 by
    // 75.
    QPixmap pm = RenderSvg(ReadResource(QStringLiteral("about")),
                           (QSizeF(size) * devicePixelRatio).toSize());
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

QByteArray DesktopIconPng(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The picture is 4:3; it keeps its shape.
    const qreal height = side * 3.0 / 4.0;
    QSvgRenderer(ReadResource(QStringLiteral("about")))
        .render(&p, QRectF(0, (side - height) / 2, side, height));
    // Painting must end before the image is saved.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QImage CoverImage() {
    QImage image(480, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QSvgRenderer(ReadResource(QStringLiteral("cover"))).render(&p, QRectF(0, 0, 480, 300));

    QFont title;
    title.setFamilies(RoleFamilies(FaceRole::CjkSans));
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    // A translucent black copy 1.5 pixels right and down sits under the white title as its shadow.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QPointF(25.5, 73.5), QString::fromUtf8("QZ静载测试分析系统"));
    p.setPen(Qt::white);
    p.drawText(QPointF(24, 72), QString::fromUtf8("QZ静载测试分析系统"));

    QFont small = title;
    small.setBold(false);
    small.setPixelSize(13);
    p.setFont(small);
    // The two smaller lines are drawn in the same light colour, beneath the title.
    p.setPen(QColor(0xdc, 0xeb, 0xf9));
    p.drawText(QPointF(26, 100), QString::fromUtf8("单桩静载试验  数据表 · 曲线 · 报告"));
    p.drawText(QPointF(26, 122), QString::fromUtf8("版本：QZ 18.0528 for kN and kPa"));
    p.end();
    return image;
}

} // namespace kpx
