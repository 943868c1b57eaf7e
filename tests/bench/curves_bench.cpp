// The Q-s and s-lgt views: a paint through QtDc against the same drawing by QPainter
// directly, and one mouse move (hit test and readout) against one paint of a large test.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "curves/qs_view.h"
#include "curves/slgt_view.h"
#include "platform/frame.h"
#include "platform/qt/qt_dc.h"
#include "platform/recording_dc.h"
#include "record/tarn_doc.h"
#include "tests/bench/bench_pairs.h"
#include "tests/bench/bench_qt_app.h"

namespace kpx {
namespace {

// The size of the window's client rect, of every image and of the recording Dc, so the Dc paint
// and its replay cover the same pixels.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A window with a fixed client rect and no scrolling whose other calls do nothing, so a view can
// paint and hit-test without a real window. Client and screen coordinates are the same.
class BenchWindow : public CurveWindow {
public:
    Rect GetClientRect() const override { return {0, 0, kWidth, kHeight}; }
    void Invalidate(const Rect*, bool) override {}
    void SetScrollSizes(Size) override {}
    Point GetScrollPosition() const override { return {}; }
    void SetCursor(CurveCursor) override {}
    Point ClientToScreen(Point p) const override { return p; }
    int TrackPopupMenu(const MenuData&, Point) override { return 0; }
};

// Keeps the last status text a mouse move writes, so MoveOverPoints can hand it to DoNotOptimize
// and the readout is not optimised away.
class StatusFrame : public NullFrame {
public:
    std::string last;
    void SetStatusText(int, std::string_view text) override { last = text; }
};

CurveContext ContextOf(CTarnDoc& doc, Frame& frame) {
    // The context holds a pointer to frame, so frame must outlive it. Bench and SlgtBench ensure
    // this by declaring frame before context.
    CurveContext c(doc);
    c.frame = &frame;
    return c;
}

// Minutes of a grade's readings as a slow maintained load takes them: 5, 15, 30, 45, 60, then
// every half hour.
int MinutesOf(int reading) {
    static constexpr int kFirst[] = {5, 15, 30, 45, 60};
    // Needs reading >= 0. Reading 0 gives 5, 4 gives 60, 5 gives 90 and 6 gives 120.
    return reading < 5 ? kFirst[reading] : 60 + (reading - 4) * 30;
}

// grades loading grades of readings readings each (grade 0 has one), marks at three loads.
struct Bench {
    // Grade g is at load g*100 with displacement g*g*0.05 + r*0.001. The marks at loads 600, 1000
    // and 1400 get load²*0.05/10000; 600 gives 1.8, which is grade 6's base displacement, so each
    // mark sits at a grade's load and base displacement.
    Bench(int grades, int readings) : context(ContextOf(doc, frame)), view(context) {
        CTestData& data = doc.GetTestData();
        // Clears whatever grades the document starts with, so the grade count is exactly grades.
        data.DeleteAllGrades();
        for (int g = 0; g < grades; ++g) {
            auto grade = std::make_unique<COneGradeData>();
            const int n = g == 0 ? 1 : readings;
            for (int r = 0; r < n; ++r) {
                READING_REC rec{};
                rec.grade = g;
                rec.loading = 1;
                rec.load = g * 100;
                rec.minutes = MinutesOf(r);
                rec.displacement[0] = g * g * 0.05 + r * 0.001;
                grade->Add(rec);
            }
            data.AddTail(std::move(grade));
        }
        // Runs after all readings are added and before the view is given its window and painted.
        doc.RecalcAverages();
        doc.GetGraphSettings().style.markSymbol = 1;
        for (const int load : {600, 1000, 1400})
            doc.AddMark(load, load * load * 0.05 / 10000);
        view.SetWindow(&window);
    }
    // Members are built in this order, so doc and frame exist before the initialiser list builds
    // context from them, and context exists before view.
    CTarnDoc doc;
    StatusFrame frame;
    BenchWindow window;
    CurveContext context;
    CQ_s view;
};

// What the Dc drew, in device pixels, replayed by QPainter without the Dc.
struct Drawn {
    // Outline is a logged Polygon drawn with pen and brush. Polygon is a logged FillPolygon drawn
    // in one colour with no pen.
    enum Kind { Line, Polyline, Outline, Rectangle, Ellipse, Fill, Polygon, Text };
    Kind kind;
    QColor colour;
    QPen pen;
    QBrush brush;
    QVector<QPoint> points;
    QRect rect;
    QString text;
    int height = 0;
};

// Takes the seven characters "#rrggbb" starting at the first '#' after key. A line without key
// gives black.
QColor ColourAfter(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return Qt::black;
    const std::size_t hash = line.find('#', at);
    return QColor(QString::fromStdString(line.substr(hash, 7)));
}

// "pen=style/width/#rrggbb" as the Dc logged it.
QPen PenOf(const std::string& line) {
    const std::size_t at = line.find("pen=");
    if (at == std::string::npos)
        return QPen(Qt::black);
    const std::size_t slash = line.find('/', at);
    const std::size_t slash2 = line.find('/', slash + 1);
    const std::string style = line.substr(at + 4, slash - at - 4);
    QPen pen(ColourAfter(line, "pen="), std::stoi(line.substr(slash + 1, slash2 - slash - 1)));
    pen.setStyle(style == "null"         ? Qt::NoPen
                 : style == "dash"       ? Qt::DashLine
                 : style == "dot"        ? Qt::DotLine
                 : style == "dashdot"    ? Qt::DashDotLine
                 : style == "dashdotdot" ? Qt::DashDotDotLine
                                         : Qt::SolidLine);
    return pen;
}

// No brush at all and "brush=null" both mean no fill.
QBrush BrushOf(const std::string& line) {
    if (line.find("brush=null") != std::string::npos || line.find("brush=") == std::string::npos)
        return Qt::NoBrush;
    return QBrush(ColourAfter(line, "brush="));
}

std::vector<int> NumbersOf(const std::string& s) {
    std::vector<int> out;
    int sign = 1, value = 0;
    bool in = false;
    for (char c : s) {
        if (c == '-' && !in) {
            sign = -1;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            in = true;
        } else {
            if (in)
                out.push_back(sign * value);
            sign = 1;
            value = 0;
            in = false;
        }
    }
    if (in)
        out.push_back(sign * value);
    return out;
}

// Everything the view drew, and how many drawing calls the replay has no equivalent for.
struct Captured {
    std::vector<Drawn> items;
    int unreplayed = 0;
};

Captured Capture(CImage& view) {
    RecordingDc dc(RecordingDc::Screen(kWidth, kHeight));
    view.Paint(dc);
    Captured captured;
    std::vector<Drawn>& out = captured.items;
    for (const std::string& line : dc.Log()) {
        Drawn d{};
        const std::string head = line.substr(0, line.find(' '));
        // Cuts the line before " pen=", or else before " #", so the hex digits of a colour are not
        // read as coordinates. With neither, find gives npos and the whole line is kept.
        const std::string geometry = line.substr(
            0, line.find(" pen=") != std::string::npos ? line.find(" pen=") : line.find(" #"));
        const std::vector<int> n = NumbersOf(geometry);
        if (head == "Line" && n.size() >= 4) {
            d.kind = Drawn::Line;
            d.points = {QPoint(n[0], n[1]), QPoint(n[2], n[3])};
            d.pen = PenOf(line);
        } else if ((head == "Polyline" || head == "Polygon") && n.size() >= 4) {
            d.kind = head == "Polyline" ? Drawn::Polyline : Drawn::Outline;
            for (std::size_t i = 0; i + 1 < n.size(); i += 2)
                d.points.push_back(QPoint(n[i], n[i + 1]));
            d.pen = PenOf(line);
            d.brush = BrushOf(line);
        } else if ((head == "Ellipse" || head == "Rectangle") && n.size() >= 4) {
            d.kind = head == "Ellipse" ? Drawn::Ellipse : Drawn::Rectangle;
            // The log's right and bottom are exclusive, and QRect from two points is inclusive:
            // (10, 20, 30, 40) becomes (10, 20) to (29, 39), which is 20 by 20.
            d.rect = QRect(QPoint(n[0], n[1]), QPoint(n[2] - 1, n[3] - 1));
            d.pen = PenOf(line);
            d.brush = BrushOf(line);
        } else if (head == "Fill" && n.size() >= 4) {
            d.kind = Drawn::Fill;
            d.rect = QRect(QPoint(n[0], n[1]), QPoint(n[2] - 1, n[3] - 1));
            d.colour = ColourAfter(line, " #");
        } else if (head == "FillPolygon") {
            d.kind = Drawn::Polygon;
            for (std::size_t i = 0; i + 1 < n.size(); i += 2)
                d.points.push_back(QPoint(n[i], n[i + 1]));
            d.colour = ColourAfter(line, " #");
        } else if (head == "Text") {
            const std::size_t open = line.find('"');
            const std::size_t close = line.find('"', open + 1);
            // The position comes from the numbers before the opening quote, and the size from the
            // closing quote onward, so digits inside the text are never read. The second size
            // number is the height, 12 when there is none.
            const std::vector<int> at = NumbersOf(line.substr(0, open));
            const std::vector<int> size = NumbersOf(line.substr(close));
            d.kind = Drawn::Text;
            d.points = {QPoint(at[0], at[1])};
            d.text = QString::fromStdString(line.substr(open + 1, close - open - 1));
            d.height = size.size() >= 2 ? size[1] : 12;
            d.colour = ColourAfter(line, "color=");
        } else {
            // Only these three kinds count as unreplayed. Any other unknown line is dropped
            // without being counted.
            if (head == "Edge" || head == "Opaque" || head == "BitBlt")
                ++captured.unreplayed;
            continue;
        }
        out.push_back(std::move(d));
    }
    return captured;
}

void ReplayWithQPainter(QImage& image, const std::vector<Drawn>& items) {
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Built once; each text item changes only its pixel size.
    QFont font("Times New Roman");
    for (const Drawn& d : items) {
        switch (d.kind) {
        case Drawn::Line:
            p.setPen(d.pen);
            p.drawLine(d.points[0], d.points[1]);
            break;
        case Drawn::Polyline:
            p.setPen(d.pen);
            p.drawPolyline(d.points);
            break;
        case Drawn::Outline:
            p.setPen(d.pen);
            p.setBrush(d.brush);
            p.drawPolygon(d.points);
            break;
        case Drawn::Rectangle:
            p.setPen(d.pen);
            p.setBrush(d.brush);
            p.drawRect(d.rect);
            break;
        case Drawn::Ellipse:
            p.setPen(d.pen);
            p.setBrush(d.brush);
            p.drawEllipse(d.rect);
            break;
        case Drawn::Fill:
            p.fillRect(d.rect, d.colour);
            break;
        case Drawn::Polygon:
            p.setPen(Qt::NoPen);
            p.setBrush(d.colour);
            p.drawPolygon(d.points);
            break;
        case Drawn::Text:
            // A logged height of 16 gives pixel size 12, and the baseline drawText expects is
            // moved down by the same 12. max keeps the pixel size at least 1 for heights 0 and 1.
            font.setPixelSize(std::max(1, d.height * 3 / 4));
            p.setFont(font);
            p.setPen(d.colour);
            p.drawText(d.points[0].x(), d.points[0].y() + d.height * 3 / 4, d.text);
            break;
        }
    }
}

// One paint through QtDc an iteration.
void PaintThroughDc(benchmark::State& state, CImage& view) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // The image is allocated once, but a new QtDc is made each iteration, so setting up the Dc is
    // part of what is timed.
    for (auto _ : state) {
        QtDc dc(&image);
        view.Paint(dc);
        benchmark::DoNotOptimize(image.bits());
    }
}

// The same drawing by QPainter directly.
void PaintThroughQPainter(benchmark::State& state, CImage& view) {
    // The view paints and its log is parsed once before the loop, so only the QPainter replay is
    // timed.
    const Captured captured = Capture(view);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        ReplayWithQPainter(image, captured.items);
        benchmark::DoNotOptimize(image.bits());
    }
    // Lets the output show how many items the replay drew, next to the time.
    state.counters["items"] = static_cast<double>(captured.items.size());
    // Nonzero means the peer does less than the view.
    state.counters["unreplayed"] = captured.unreplayed;
}

// One mouse move an iteration, between x and x + 1 on a line where every point is tested
// and none is hot.
void MoveOverPoints(benchmark::State& state, CImage& view, const StatusFrame& frame, int x) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    {
        QtDc dc(&image);
        // One untimed paint before the loop, so the moves run against a view that has already
        // painted.
        view.Paint(dc);
    }
    const int first = x;
    for (auto _ : state) {
        const Point at{x, 333};
        view.OnSetCursor(at);
        view.OnMouseMove(0, at);
        // Swaps between x and x + 1, so two moves in a row are never at the same point.
        x = x == first ? first + 1 : first;
        benchmark::DoNotOptimize(frame.last.data());
    }
}

// A 20-grade test with its real readings: the zero-load grade and 19 grades of ten.
void BM_QsPaint_Dc(benchmark::State& state) {
    // Creates the offscreen application and installs the fonts before any QFont, QImage or
    // painting.
    BenchApp();
    // Built before the loop, so filling the document is not timed. It is built again each time the
    // library calls this function.
    Bench b(20, 10);
    PaintThroughDc(state, b.view);
}
BENCHMARK(BM_QsPaint_Dc)->Unit(benchmark::kMicrosecond);

void BM_QsPaint_QPainter(benchmark::State& state) {
    BenchApp();
    Bench b(20, 10);
    PaintThroughQPainter(state, b.view);
}
BENCHMARK(BM_QsPaint_QPainter)->Unit(benchmark::kMicrosecond);

// 99 grades of 101 readings: 10,000 readings.
Bench& Large() {
    // Built on first use and shared by BM_QsHitTest_Move and BM_QsHitTest_Paint, so the large
    // document is filled only once.
    static Bench b(99, 102);
    return b;
}

void BM_QsHitTest_Move(benchmark::State& state) {
    BenchApp();
    Bench& b = Large();
    // Between points.
    MoveOverPoints(state, b.view, b.frame, 300);
}
BENCHMARK(BM_QsHitTest_Move)->Unit(benchmark::kMicrosecond);

void BM_QsHitTest_Paint(benchmark::State& state) {
    BenchApp();
    PaintThroughDc(state, Large().view);
}
BENCHMARK(BM_QsHitTest_Paint)->Unit(benchmark::kMicrosecond);

// The s-lgt view of 50 loading grades of 100 readings each: 5,000 readings.
struct SlgtBench {
    // Grade g is at load (g + 1) * 100, with readings every 5 minutes from 0 to 495 and
    // displacement g*0.4 + r*0.003. Unlike Bench, it adds no marks.
    SlgtBench() : context(ContextOf(doc, frame)), view(context) {
        CTestData& data = doc.GetTestData();
        data.DeleteAllGrades();
        for (int g = 0; g < 50; ++g) {
            auto grade = std::make_unique<COneGradeData>();
            for (int r = 0; r < 100; ++r) {
                READING_REC rec{};
                rec.grade = g;
                rec.loading = 1;
                rec.load = (g + 1) * 100;
                rec.minutes = r * 5;
                rec.displacement[0] = g * 0.4 + r * 0.003;
                grade->Add(rec);
            }
            data.AddTail(std::move(grade));
        }
        doc.RecalcAverages();
        view.SetWindow(&window);
    }
    CTarnDoc doc;
    StatusFrame frame;
    BenchWindow window;
    CurveContext context;
    Cs_lgt view;
};

// Shared by all four s-lgt benchmarks, so its 5,000 readings are added once.
SlgtBench& LargeSlgt() {
    static SlgtBench b;
    return b;
}

void BM_SlgtPaint_Dc(benchmark::State& state) {
    BenchApp();
    PaintThroughDc(state, LargeSlgt().view);
}
BENCHMARK(BM_SlgtPaint_Dc)->Unit(benchmark::kMicrosecond);

void BM_SlgtPaint_QPainter(benchmark::State& state) {
    BenchApp();
    PaintThroughQPainter(state, LargeSlgt().view);
}
BENCHMARK(BM_SlgtPaint_QPainter)->Unit(benchmark::kMicrosecond);

void BM_SlgtHitTest_Move(benchmark::State& state) {
    BenchApp();
    SlgtBench& b = LargeSlgt();
    // Right of the lines' ends.
    MoveOverPoints(state, b.view, b.frame, 700);
}
BENCHMARK(BM_SlgtHitTest_Move)->Unit(benchmark::kMicrosecond);

void BM_SlgtHitTest_Paint(benchmark::State& state) {
    BenchApp();
    PaintThroughDc(state, LargeSlgt().view);
}
BENCHMARK(BM_SlgtHitTest_Paint)->Unit(benchmark::kMicrosecond);

// Uses the exact run names, since Unit adds nothing to a name. A ratio above 1 means the QtDc
// paint took longer than the replay. The hit-test benchmarks have no pair or budget, so they add
// no summary line.
KPX_BENCH_PAIR("Q-s paint, 20 grades of 10 readings", "BM_QsPaint_Dc", "BM_QsPaint_QPainter");
KPX_BENCH_PAIR("s-lgt paint, 5k readings", "BM_SlgtPaint_Dc", "BM_SlgtPaint_QPainter");

} // namespace
} // namespace kpx
