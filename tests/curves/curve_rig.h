// A document with a test of given grades, and the window, frame and pane a curve view talks
// to, recording what it is told; a view on them painted through a recording Dc and driven
// by the pointer the way the window drives it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "curves/curve_window.h"
#include "curves/image_view.h"
#include "curves/reading_edit_dialogs.h"
#include "platform/file_dialog.h"
#include "platform/frame.h"
#include "platform/menu_data.h"
#include "platform/prompt.h"
#include "platform/recording_dc.h"
#include "record/tarn_doc.h"

namespace kpx::test {

struct CurveGrade {
    int loading = 1;
    int load = 0;
    double settlement = 0.0; // on channel 1, the one averaged channel
};

// Grade 0 has one reading; every later grade two, the first repeating the grade before.
inline void FillTest(CTarnDoc& doc, const std::vector<CurveGrade>& grades) {
    CTestData& data = doc.GetTestData();
    data.DeleteAllGrades();
    double previous = 0.0;
    for (std::size_t g = 0; g < grades.size(); ++g) {
        auto grade = std::make_unique<COneGradeData>();
        READING_REC r{};
        r.grade = static_cast<int>(g);
        r.loading = grades[g].loading;
        r.load = grades[g].load;
        if (g > 0) {
            r.displacement[0] = previous;
            grade->Add(r);
        }
        r.displacement[0] = grades[g].settlement;
        grade->Add(r);
        previous = grades[g].settlement;
        data.AddTail(std::move(grade));
    }
    doc.RecalcReadingTimes();
    doc.RecalcAverages();
}

// Loads 0, 400, 600, 800 with settlements growing to 8 mm.
inline std::vector<CurveGrade> FourGrades() {
    return {{1, 0, 0.0}, {1, 400, 1.5}, {1, 600, 3.0}, {1, 800, 8.0}};
}

class SpyWindow : public CurveWindow {
public:
    Rect client{0, 0, 800, 600};
    Point scroll;
    std::vector<Rect> invalidated; // an empty rectangle for the whole area
    std::vector<Size> scrollSizes;
    CurveCursor cursor = CurveCursor::Arrow;
    std::vector<int> menuAnswers; // commands the menus return, in order; 0 none
    std::vector<Point> menuPositions;
    std::vector<int> forwarded;
    // Called while the menu is open, to look at the items' states.
    std::function<void()> whileMenuOpen;

    Rect GetClientRect() const override { return client; }
    void Invalidate(const Rect* rect, bool) override {
        invalidated.push_back(rect != nullptr ? *rect : Rect{});
    }
    void SetScrollSizes(Size total) override { scrollSizes.push_back(total); }
    Point GetScrollPosition() const override { return scroll; }
    void SetCursor(CurveCursor c) override { cursor = c; }
    Point ClientToScreen(Point p) const override { return {p.x + 1000, p.y + 100}; }
    int TrackPopupMenu(const MenuData&, Point screen) override {
        menuPositions.push_back(screen);
        if (whileMenuOpen)
            whileMenuOpen();
        if (menuAnswers.empty())
            return 0;
        const int id = menuAnswers.front();
        menuAnswers.erase(menuAnswers.begin());
        return id;
    }
    void ForwardCommand(int id) override { forwarded.push_back(id); }
    bool WholeRepaint() const {
        for (const Rect& r : invalidated)
            if (r.IsRectNull())
                return true;
        return false;
    }
};

class RecordingFrame : public NullFrame {
public:
    std::vector<std::string> status; // pane 1
    std::vector<std::pair<int, bool>> paneMenus;
    std::vector<int> optionPages;
    void SetStatusText(int pane, std::string_view text) override {
        if (pane == 1)
            status.emplace_back(text);
    }
    void ShowPaneMenu(int menuId, bool show) override { paneMenus.push_back({menuId, show}); }
    void OpenOptionsDialog(int page) override { optionPages.push_back(page); }
};

class RecordingPane : public CurvePane {
public:
    explicit RecordingPane(CTarnDoc& doc) : m_doc(doc) {}
    std::vector<double> scales;
    void SetDisplayScale(double scale) override {
        scales.push_back(scale);
        m_doc.GetGraphSettings().displayScale = scale;
    }

private:
    CTarnDoc& m_doc;
};

// A view of the document that records the updates it receives.
class SpyView : public View {
public:
    struct Update {
        View* sender;
        std::intptr_t hint;
        void* object;
    };
    std::vector<Update> updates;
    void OnUpdate(View* sender, std::intptr_t hint, void* object) override {
        updates.push_back({sender, hint, object});
    }
};

// Everything a curve view talks to, recording.
struct CurveRig {
    CurveRig() : pane(doc), context(doc) {
        doc.SetPrompt(&prompt);
        context.frame = &frame;
        context.prompt = &prompt;
        context.dialogs = &dialogs;
        context.curveDialogs = &curveDialogs;
        context.fileDialogs = &fileDialogs;
        context.pane = &pane;
        doc.AddView(&spy);
    }
    ~CurveRig() { doc.RemoveView(&spy); }

    CTarnDoc doc;
    ScriptedPrompt prompt;
    RecordingFrame frame;
    ScriptedReadingEditDialogs dialogs;
    ScriptedCurveDialogs curveDialogs;
    ScriptedFileDialogs fileDialogs;
    RecordingPane pane;
    SpyView spy;
    CurveContext context;
};

inline int CountLines(const RecordingDc& dc, std::string_view prefix) {
    return static_cast<int>(std::count_if(dc.Log().begin(), dc.Log().end(),
                                          [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
}

// A view in the spy window; no message box may come up unasked.
template <class ViewT> class CurveViewTest : public ::testing::Test {
protected:
    CurveViewTest() : view(rig.context) { view.SetWindow(&window); }
    ~CurveViewTest() override { EXPECT_TRUE(rig.prompt.Unexpected().empty()); }

    // A screen paint of the whole client area.
    std::unique_ptr<RecordingDc> Paint() {
        auto dc = std::make_unique<RecordingDc>(
            RecordingDc::Screen(window.client.Width(), window.client.Height()));
        view.Paint(*dc);
        return dc;
    }

    // The client pixel of a logical point of the screen mapping.
    Point Pixel(Point logical) const {
        RecordingDc dc(RecordingDc::Screen(window.client.Width(), window.client.Height()));
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetViewportOrg(-window.scroll.x, -window.scroll.y);
        dc.LPtoDP(&logical);
        return logical;
    }

    // The pointer rests on p, as every mouse message starts.
    void Hover(Point p) {
        view.OnSetCursor(p);
        view.OnMouseMove(0, p);
        view.OnSetCursor(p);
    }
    void Press(Point p) {
        view.OnSetCursor(p);
        view.OnLButtonDown(kMouseLButton, p);
    }
    void DragTo(Point p) {
        view.OnSetCursor(p);
        view.OnMouseMove(kMouseLButton, p);
    }
    void Release(Point p) {
        view.OnLButtonUp(0, p);
        view.OnSetCursor(p);
        view.OnMouseMove(0, p);
    }
    // The state of a command while the view's menu is open over p.
    bool EnabledInMenuAt(Point p, int id) {
        Hover(p);
        CommandState state;
        window.whileMenuOpen = [&] {
            StateCmdUI ui(id, state);
            view.OnUpdateCommand(ui);
        };
        view.OnContextMenu(window.ClientToScreen(p));
        window.whileMenuOpen = nullptr;
        return state.enabled;
    }

    CurveRig rig;
    SpyWindow window;
    ViewT view;
};

} // namespace kpx::test
