// The render tests' tools: the external players run through the shell, the pictures kept in
// the test's output folder, and where a picture's ink lies.
#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kpx::test {

inline bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline int Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

inline QString Out(const QString& name) {
    return QDir(KPX_TEST_OUTPUT_DIR).filePath(name);
}

inline std::string Quoted(const QString& s) {
    return "'" + s.toStdString() + "'";
}

// Where the picture's ink lies (pixels unlike the page's white), and whether any is coloured.
struct Ink {
    QRect box;
    bool coloured = false;
};

inline Ink InkOf(const QImage& image) {
    Ink ink;
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 245 && c.green() > 245 && c.blue() > 245)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            const int spread =
                std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            ink.coloured |= spread > 24;
        }
    }
    if (right >= 0)
        ink.box = QRect(QPoint(left, top), QPoint(right, bottom));
    return ink;
}

} // namespace kpx::test
