// What a curve view needs of its window, of the pane that holds it, and of its dialogs.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "curves/coord_dialog_values.h"
#include "platform/gdi_types.h"

namespace kpx {

class CTestData;
struct MenuData;
struct PROJECT_INFO;

enum class CurveCursor { Arrow, SizeNS };

// The platform window of a curve view. Sizes and points are client pixels.
class CurveWindow {
public:
    virtual ~CurveWindow() = default;
    virtual Rect GetClientRect() const = 0;
    // A null rectangle is the whole client area.
    virtual void Invalidate(const Rect* rect, bool erase) = 0;
    // The scroll range: the whole picture in pixels (a size within the client area needs no bar).
    virtual void SetScrollSizes(Size total) = 0;
    virtual Point GetScrollPosition() const = 0;
    virtual void SetCursor(CurveCursor cursor) = 0;
    virtual Point ClientToScreen(Point p) const = 0;
    // Tracks the first popup of the menu at the screen point and returns the command chosen,
    // 0 when the menu closed without one.
    virtual int TrackPopupMenu(const MenuData& menu, Point screen) = 0;
    // A command chosen from the view's menu that the view does not handle itself (it goes
    // the normal route through the main frame).
    virtual void ForwardCommand(int /*id*/) {}
};

// The curve pane holds the display scale (0 = fit to window).
class CurvePane {
public:
    virtual ~CurvePane() = default;
    virtual void SetDisplayScale(double scale) = 0;
};

// The curve dialogs as the commands see them. Each shows its dialog modally.
class CurveDialogs {
public:
    virtual ~CurveDialogs() = default;
    // The mark dialog; true when it closed with OK on a valid point, which it leaves in load
    // and settlement.
    virtual bool Mark(const CTestData& data, std::string_view unit, int& load,
                      double& settlement) = 0;
    // The coordinates dialog on the presets; true when it closed with OK, values accepted.
    virtual bool Coordinates(const CTestData& data, CoordValues& values) = 0;
    // The image-export options; true on OK with the colour mode and the ratio in percent.
    virtual bool ExportOptions(int& colourMode, unsigned& ratio) = 0;
    // The channel setup on a working copy of the project info; true on OK.
    virtual bool ChannelSetup(PROJECT_INFO& info) = 0;
};

// Answers from a script, for tests; an unscripted dialog is cancelled.
class ScriptedCurveDialogs : public CurveDialogs {
public:
    void AnswerMark(int load, double settlement) { m_marks.push_back({true, load, settlement}); }
    void CancelMark() { m_marks.push_back({}); }
    void AnswerCoordinates(const CoordValues& v) { m_coords.push_back({true, v}); }
    void CancelCoordinates() { m_coords.push_back({}); }
    void AnswerExport(int colourMode, unsigned ratio) {
        m_exports.push_back({true, colourMode, ratio});
    }
    void CancelExport() { m_exports.push_back({}); }

    bool Mark(const CTestData& data, std::string_view unit, int& load, double& settlement) override;
    bool Coordinates(const CTestData& data, CoordValues& values) override;
    bool ExportOptions(int& colourMode, unsigned& ratio) override;
    bool ChannelSetup(PROJECT_INFO& info) override;

    // What each dialog was shown with.
    std::vector<std::string> shown;
    std::vector<CoordValues> coordPresets;

private:
    struct MarkAnswer {
        bool ok = false;
        int load = 0;
        double settlement = 0.0;
    };
    struct CoordAnswer {
        bool ok = false;
        CoordValues values;
    };
    struct ExportAnswer {
        bool ok = false;
        int colour = 0;
        unsigned ratio = 150;
    };
    std::deque<MarkAnswer> m_marks;
    std::deque<CoordAnswer> m_coords;
    std::deque<ExportAnswer> m_exports;
};

} // namespace kpx
