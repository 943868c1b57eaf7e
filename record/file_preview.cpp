// The open dialog's file preview: reading the selected file, the info lines, the thumbnail.
#include "record/file_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/byte_cursor.h"
#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "record/file_format.h"
#include "record/file_messages.h"
#include "record/file_prefix.h"
#include "record/loaded_test.h"
#include "record/preview_read.h"
#include "record/reading_average.h"

namespace kpx {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The prefix up to R - 1 of an instrument test file: everything the status needs.
constexpr std::size_t kPrefixSize = kOffsetTestCounts + 8;

// Up to max bytes from the start of the file; fewer when it is shorter or fails.
Bytes ReadStart(PreviewSource& file, std::size_t max) {
    Bytes bytes(max);
    bytes.resize(file.ReadAt(0, bytes.data(), max));
    return bytes;
}

template <typename T> T ValueAt(const Bytes& bytes, std::size_t at) {
    ByteCursor in(bytes);
    T value{};
    in.Seek(at);
    in.Read(value);
    return value;
}

std::string Printf(const char* format, auto... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string FieldUtf8(const char* field, std::size_t width) {
    return GbkToUtf8(FieldText(field, width));
}

std::string DateText(std::int64_t seconds) {
    const auto t = ToLocal(seconds);
    return t ? Printf("%04d-%02d-%02d", t->year, t->month, t->day) : std::string();
}

std::string DateTimeText(std::int64_t seconds) {
    const auto t = ToLocal(seconds);
    return t ? Printf("%04d-%02d-%02d %02d:%02d", t->year, t->month, t->day, t->hour, t->minute)
             : std::string();
}

const char* UnitText(int loadUnit) {
    return loadUnit == 1 ? " kPa" : " kN";
}

std::string DisplacementLine(int direction, double value) {
    return Printf(direction == 2 ? " 最终上拔量：%.2f mm" : " 最终沉降量：%.2f mm", value);
}

} // namespace

PreviewState::PreviewState() {
    InitTestHeader(header);
    project.testDate = 0;
}

void PreviewState::LoadPreview(const std::string& path) {
    // Only plain files: a folder or a pipe is left to the document's open.
    const std::unique_ptr<PreviewSource> file = path.empty() ? nullptr : OpenPreviewFile(path);
    LoadPreview(path, file.get());
}

void PreviewState::LoadPreview(const std::string& path, PreviewSource* file) {
    loadedPath = path;
    loaded = 0;
    oldFile = 0;
    status = kPreviewOpenDirectly;
    // Nothing of the file before may show through this one.
    kindCode = 0;
    hasRawRecords = 0;
    damaged = 0;
    header = TEST_HEADER{};
    InitTestHeader(header);
    lastRaw = RAW_RECORD{};
    grades.DeleteAllGrades();
    project = PROJECT_INFO{};
    project.testDate = 0;
    instrumentNo.clear();
    if (!file)
        return;
    const std::uint64_t size = file->Size();
    // An empty file holds nothing to read, and some that say so (/proc/kmsg) block a read.
    const Bytes prefix = size > 0 ? ReadStart(*file, kPrefixSize) : Bytes{};
    const FilePrefix facts = ReadFilePrefix(prefix);
    const std::int32_t kind = facts.kind;

    switch (JudgePrefix(facts)) {
    case PrefixVerdict::kOldFile:
        oldFile = 1;
        kindCode = kPreviewKindOldFile;
        status = kPreviewOpenDirectly;
        return;
    case PrefixVerdict::kNotATestFile:
        status = kPreviewNotATestFile;
        return;
    case PrefixVerdict::kNewerVersion:
        status = kPreviewNewerVersion;
        return;
    case PrefixVerdict::kUnknownKind:
        status = kPreviewUnknownKind;
        return;
    case PrefixVerdict::kDamaged:
        damaged = 1;
        status = kPreviewReadable;
        return;
    case PrefixVerdict::kUnfinished:
        status = kPreviewUnfinished;
        break;
    case PrefixVerdict::kReadable:
        status = kPreviewReadable;
        break;
    }
    kindCode = kind;
    // A file the document refuses for its size is not read here either.
    if (size > kMaxFileSize)
        return;

    // The readers' own layout handling and checks, so that the preview shows what opening gives.
    PreviewParts parts = ReadPreviewParts(*file, facts);
    LoadedTest& test = parts.test;
    if (!parts.outcome.Usable()) {
        damaged = parts.outcome.message == kMsgDamaged ? 1 : 0;
        return;
    }
    header = test.header;
    if (kind == kKindTestFile) {
        const std::int32_t e = ValueAt<std::int32_t>(prefix, kOffsetTestCounts);
        const std::int32_t rMinus1 = ValueAt<std::int32_t>(prefix, kOffsetTestCounts + 4);
        if (!test.raw.empty())
            lastRaw = test.raw.front();
        // R as far as the file holds it: a count the blocks do not bear out is not shown.
        const std::int64_t announced = std::max<std::int64_t>(std::int64_t{rMinus1} + 1, 0);
        lastRaw.kind = e;
        lastRaw.gradeId = static_cast<std::int32_t>(std::min(announced, parts.heldRaw));
    } else {
        hasRawRecords = kind == kKindReadingsRaw ? 1 : 0;
        grades = std::move(test.grades);
        instrumentNo.clear();
    }
    loaded = 1;
    header.ToProjectInfo(project);
}

bool PreviewState::OnFileNameChange(const std::string& path) {
    if (!IsPreviewOn() || path == loadedPath)
        return false;
    LoadPreview(path);
    return true;
}

void PreviewState::OnPreviewCheck(const std::string& selection) {
    previewOn = previewOn ? 0 : 1;
    if (previewOn)
        LoadPreview(selection);
}

int PreviewState::OnOk(const std::string& path) {
    if (path != loadedPath)
        LoadPreview(path);
    return status;
}

InfoPanel BuildInfoPanel(const PreviewState& s) {
    InfoPanel panel;
    const bool shown = s.IsPreviewOn() && s.IsLoaded();
    if (shown && s.kindCode == kKindTestFile) {
        const TEST_HEADER& h = s.header;
        const RAW_RECORD& last = s.lastRaw;
        // Over every enabled channel, rounded by the tables' rule.
        const double mean = ReadingAverage(last.displacement, HeaderEnabledChannels(h));
        panel.kind = InfoPanel::Kind::Lines;
        panel.lines = {
            " 工地：" + FieldUtf8(h.siteName, sizeof h.siteName),
            " 桩号：" + FieldUtf8(h.pileNo, sizeof h.pileNo),
            " 测试时间：" + DateText(h.testDate),
            " 最后记录时间：" + DateTimeText(last.time),
            Printf(" 最终试验荷载：%d", last.targetLoad) + UnitText(h.loadUnit),
            DisplacementLine(h.testDirection, mean),
            Printf(" 原始数据个数：%d", last.gradeId),
        };
        const std::string number = FieldUtf8(h.instrumentNo, sizeof h.instrumentNo);
        if (!number.empty())
            panel.lines.push_back(" 设备编号：" + number);
        panel.slices = static_cast<int>(panel.lines.size());
        return panel;
    }
    if (shown && (s.kindCode == kKindReadings || s.kindCode == kKindReadingsRaw)) {
        const PROJECT_INFO& p = s.project;
        const int last = s.grades.GetLoadGradeCount() - 1;
        // Without a loading grade there is no final load to show.
        const int load = last >= 0 ? s.grades.GetGradeLoad(last) : 0;
        panel.kind = InfoPanel::Kind::Lines;
        panel.lines = {
            " 工地：" + FieldUtf8(p.siteName, sizeof p.siteName),
            (p.foundation == 1 ? " 点号：" : " 桩号：") + FieldUtf8(p.pileNo, sizeof p.pileNo),
            " 测试时间：" + DateText(p.testDate),
            Printf(" 最终试验荷载：%d", load) + UnitText(p.loadUnit),
            DisplacementLine(s.header.testDirection, s.grades.GetGradeSettlement(last)),
            Printf(" 记录次数：%d", s.grades.GetTotalReadingCount()),
            std::string(" 包含原始记录：") + (s.HasRawRecords() ? "是" : "否"),
        };
        panel.slices = 7;
        return panel;
    }
    // These texts stay while the preview is off: they speak of the file looked at last.
    if (s.damaged) {
        panel.kind = InfoPanel::Kind::Text;
        panel.text = "\n\n\n   文件已损坏\n 无法打开 ！";
    } else if (s.oldFile) {
        panel.kind = InfoPanel::Kind::Text;
        panel.text = "\n\n\n   老版本RWB文件\n 无法预览详细数据 ！";
    } else if (s.status == kPreviewNotATestFile && !s.loadedPath.empty()) {
        // The dialog starts with this status; until a file is chosen there is nothing to say.
        panel.kind = InfoPanel::Kind::Text;
        panel.text = "\n\n\n   该文件不是QZ静载文件\n 无法打开 ！";
    } else if (s.status == kPreviewNewerVersion) {
        panel.kind = InfoPanel::Kind::Text;
        panel.text = "\n\n\n 该文件为高版本所创建文件\n 无法打开 ！";
    }
    return panel;
}

Rect InfoLineRect(const Rect& client, int index, int slices) {
    if (slices <= 0)
        return client;
    const int h = client.Height() / slices;
    return {client.left, client.top + h * index, client.right, client.top + h * (index + 1)};
}

namespace {

// Integer part of v + 0.5 for a finite v; 0 for NaN and infinities, and far values are held
// within what the drawing can take.
int ScaledCoordinate(double value, double extent, double divisor) {
    if (divisor == 0.0 || !std::isfinite(divisor))
        return 0;
    const double v = value * extent / divisor + 0.5;
    if (!std::isfinite(v))
        return 0;
    constexpr double kLimit = 1 << 24;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

} // namespace

Thumbnail BuildThumbnail(const PreviewState& s, const Rect& client) {
    Thumbnail t;
    if (!s.IsPreviewOn() || !s.IsLoaded())
        return t;
    if (s.kindCode == kKindTestFile) {
        t.kind = Thumbnail::Kind::Text;
        t.text = s.status == kPreviewUnfinished ? "\n\n\n   该文件试验未结束  ！"
                                                : "\n\n\n   测试文件\n 无法预览图像 ！";
        return t;
    }

    t.kind = Thumbnail::Kind::Curve;
    Rect r = client;
    r.left += 15;
    const bool uplift = s.project.testDirection == 2;
    if (uplift) {
        r.top += 5;
        r.right -= 5;
        r.bottom -= 15;
        // Load along the bottom to the right, settlement up the left edge.
        t.origin = {r.left, r.bottom};
        t.loadAxisEnd = {r.right, r.bottom};
        t.settleAxisEnd = {r.left, r.top};
        t.loadArrow = {
            {{r.right - 5, r.bottom - 5}, {r.right, r.bottom}, {r.right - 5, r.bottom + 5}}};
        t.settleArrow = {{{r.left - 5, r.top + 5}, {r.left, r.top}, {r.left + 5, r.top + 5}}};
        r.top += 8;
        r.right -= 8;
    } else {
        r.top += 15;
        r.right -= 5;
        r.bottom -= 5;
        // Load along the top to the right, settlement down the left edge.
        t.origin = {r.left, r.top};
        t.loadAxisEnd = {r.right, r.top};
        t.settleAxisEnd = {r.left, r.bottom};
        t.loadArrow = {{{r.right - 5, r.top - 5}, {r.right, r.top}, {r.right - 5, r.top + 5}}};
        t.settleArrow = {
            {{r.left - 5, r.bottom - 5}, {r.left, r.bottom}, {r.left + 5, r.bottom - 5}}};
        r.right -= 8;
        r.bottom -= 8;
    }
    t.plot = r;

    int maxLoad = 0;
    double maxSettle = 0.0;
    double minSettle = 0.0;
    s.grades.GetExtremes(maxLoad, maxSettle, minSettle);
    const double width = r.Width();
    const double height = r.Height();
    const double settleRange = maxSettle - minSettle;
    for (int g = 0; g < s.grades.GetGradeCount(); ++g) {
        if (s.grades.GetReadingCount(g) == 0)
            continue;
        const int x = ScaledCoordinate(s.grades.GetGradeLoad(g), width, maxLoad);
        const int y =
            ScaledCoordinate(s.grades.GetGradeSettlement(g) - minSettle, height, settleRange);
        t.points.push_back(uplift ? Point{r.left + x, r.bottom - y} : Point{r.left + x, r.top + y});
    }
    return t;
}

} // namespace kpx
