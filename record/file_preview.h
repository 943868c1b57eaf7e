// The open dialog's file preview without widgets: loading a file, the info panel's lines and
// the thumbnail's geometry.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi_types.h"
#include "record/preview_read.h"
#include "record/project_info.h"
#include "record/raw_record.h"
#include "record/test_data.h"
#include "record/test_header.h"

namespace kpx {

// What File > Open does with the chosen file, by the status the preview left.
enum PreviewStatus : int {
    kPreviewOpenDirectly = 0, // not readable here, or an old instrument file: the reader decides
    kPreviewNewerVersion = 1,
    kPreviewUnknownKind = 2, // "MROVA" with a kind other than 1, 2, 3
    kPreviewUnfinished = 3,  // an instrument test not finished: ask first
    kPreviewReadable = 5,
    kPreviewNotATestFile = -1,
};

inline constexpr int kPreviewKindOldFile = 5;

// The members of the open dialog that its panels and File > Open read.
struct PreviewState {
    PreviewState();

    int kindCode = 0; // 1, 2, 3, 5 for an old instrument file, 0 otherwise
    TEST_HEADER header{};
    RAW_RECORD lastRaw{}; // kind 1: the last raw record, E in kind and R in gradeId
    CTestData grades;     // kinds 2 and 3
    PROJECT_INFO project{};
    int loaded = 0;
    int oldFile = 0;
    int hasRawRecords = 0;
    int previewOn = 1;
    // The file holds what no program writes: the document refuses it as damaged when it is
    // opened, so its status stays that of a readable file and the panel says so first.
    int damaged = 0;
    std::string instrumentNo; // always empty
    int status = kPreviewNotATestFile;
    std::string loadedPath;

    bool IsPreviewOn() const { return previewOn != 0; }
    bool IsLoaded() const { return loaded != 0; }
    bool HasRawRecords() const { return hasRawRecords != 0; }
    const std::string& GetInstrumentNo() const { return instrumentNo; }

    // Reads path (which becomes the loaded path) as far as the panels and the status need.
    // Unreadable, cut and absurd files give what they hold; nothing is read past the end.
    void LoadPreview(const std::string& path);
    // The same through file (null: it could not be opened as a plain file).
    void LoadPreview(const std::string& path, PreviewSource* file);
    // A new selection: loads it when the preview is on and it is not the loaded path; true
    // when it was loaded (both panels are redrawn then).
    bool OnFileNameChange(const std::string& path);
    // The preview check box clicked: toggles; switched on, it loads the selection. Both panels
    // are redrawn afterwards.
    void OnPreviewCheck(const std::string& selection);
    // The dialog's OK on path: loads it first when it is not the loaded path, so that the
    // status always describes the chosen file. Returns the status.
    int OnOk(const std::string& path);
};

// The info panel: a button-face background, transparent text in this font.
inline constexpr char kInfoFontFace[] = "Times New Roman";
inline constexpr int kInfoFontHeight = 14;
inline constexpr int kInfoFontWeight = 400;

struct InfoPanel {
    enum class Kind { Lines, Text, Cross };
    Kind kind = Kind::Cross;
    // Lines: each drawn as a single line, vertically centred in its slice, not clipped.
    std::vector<std::string> lines; // UTF-8
    int slices = 0;                 // the client height is cut into this many equal slices
    // Text: drawn as a block from the top-left.
    std::string text;
};

// The lines need the preview on; the texts of an old file, a file that is not a test file and
// a newer version show whether it is on or not. Before a file is chosen there is the cross.
InfoPanel BuildInfoPanel(const PreviewState& state);
// The slice of the client rectangle that line index is centred in.
Rect InfoLineRect(const Rect& client, int index, int slices);

// The thumbnail: a button-face background; the curve with a 1-pixel black pen.
struct Thumbnail {
    enum class Kind { Text, Curve, Cross };
    Kind kind = Kind::Cross;
    std::string text; // Text: drawn as a block from the top-left

    // Curve: two axes from origin, each ending in an arrowhead drawn as the polyline
    // wing - tip - wing; the points are mapped into plot. The first point starts the line,
    // every later one extends it and gets a circle of radius 2.
    Point origin;
    Point loadAxisEnd;
    Point settleAxisEnd;
    std::array<Point, 3> loadArrow{};
    std::array<Point, 3> settleArrow{};
    Rect plot;
    std::vector<Point> points;
};

inline constexpr int kThumbnailCircleRadius = 2;

// A test without load has no load scale: its points lie on the settlement axis (x = 0). One
// whose settlements are all equal has no settlement scale: they lie on the load axis (y = 0).
Thumbnail BuildThumbnail(const PreviewState& state, const Rect& client);

} // namespace kpx
