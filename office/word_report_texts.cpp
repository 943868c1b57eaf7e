// The report's texts from the document's records.
#include "office/word_report_texts.h"

#include "office/word_report_format.h"
#include "record/tarn_doc.h"
#include "tables/source_table.h"

namespace kpx {

namespace {

// Values at or below this print as the caption alone.
constexpr double kShownAbove = 0.01;

// blank: what follows each colon (the curve header has one).
std::string AreaText(const PROJECT_INFO& p, const char* blank) {
    return p.plateArea > kShownAbove ? ReportFormat("压板面积：%s%4.2f ㎡", blank, p.plateArea)
                                     : std::string("压板面积：");
}

std::string RatioText(const PROJECT_INFO& p, const char* blank) {
    return p.replacementRatio > kShownAbove
               ? ReportFormat("置换率：%s%5.3f", blank, p.replacementRatio)
               : std::string("置换率：");
}

std::string LengthText(const PROJECT_INFO& p, const char* blank) {
    return p.pileLength > kShownAbove ? ReportFormat("桩长：%s%5.1f m", blank, p.pileLength)
                                      : std::string("桩长：");
}

// A pile shape of 1 prints the side twice, as d×d; any other shape prints Φd. A diameter below 1
// prints the caption alone.
std::string DiameterText(const CTarnDoc& doc, const char* blank) {
    const int d = doc.GetProjectInfo().pileDiameter;
    if (d < 1) {
        return "桩径：";
    }
    return doc.GetPileShape() == 1 ? ReportFormat("桩径：%s%d×%d mm", blank, d, d)
                                   : ReportFormat("桩径：%sΦ%d mm", blank, d);
}

// Each channel with the given use, numbered from 1 and followed by three blanks, as "s1   s3   ";
// "无" when none has it.
std::string ChannelListText(const INSTRUMENT_INFO& info, int use) {
    std::string text;
    for (int c = 0; c < kChannelCount; ++c) {
        if (info.channelUse[c] == use) {
            text += ReportFormat("s%d   ", c + 1);
        }
    }
    return text.empty() ? "无" : text;
}

std::string PressureText(const CTarnDoc& doc) {
    const TEST_HEADER& th = doc.m_TestHeader;
    const INSTRUMENT_INFO& ins = doc.GetInstrumentInfo();
    // The pressure calculation mode picks the text, and any other mode gives an empty one. %+
    // always shows the constant's sign, so K 2 and B −0.5 read "= 2.000000*P(Mpa)-0.500000".
    switch (th.pressureCalc) {
    case 0:
        return ReportFormat("  千斤顶内径：%d mm", ins.cylinderBore);
    case 1:
        return "  率定表编号：" + FieldUtf8(ins.jackNo);
    case 2:
        return ReportFormat("  率定方程：F(KN) = %.6f*P(Mpa)%+.6f", double(th.equationK),
                            double(th.equationB));
    case 3:
        return ReportFormat("  回归方程：P(Mpa) = %.6f*F(KN)%+.6f", double(th.equationK),
                            double(th.equationB));
    default:
        return std::string();
    }
}

} // namespace

// Each field is padded to a fixed GBK width, so that the two lines' fields stand under each other.
// Test points show area and ratio; piles show length and diameter.
std::array<std::string, 2> TitleBlockLines(const CTarnDoc& doc) {
    const PROJECT_INFO& p = doc.GetProjectInfo();
    const bool foundation = p.foundation != 0;
    std::array<std::string, 2> lines;
    lines[0] = "工地名称：" + PadToGbkWidth(FieldUtf8(p.siteName), 43) +
               (foundation ? "试验点号：" : "试验桩号：") + PadToGbkWidth(FieldUtf8(p.pileNo), 17);
    lines[1] = "测试日期：" + PadToGbkWidth(ReportDate(p.testDate), 16);
    if (foundation) {
        lines[1] += PadToGbkWidth(AreaText(p, ""), 28) + PadToGbkWidth(RatioText(p, ""), 27);
    } else {
        lines[1] += PadToGbkWidth(LengthText(p, ""), 28) + PadToGbkWidth(DiameterText(doc, ""), 27);
    }
    return lines;
}

// The same project fields as the title block, unpadded and one to a cell, with one blank after
// each colon.
std::array<std::vector<std::string>, 2> CurveHeaderProjectCells(const CTarnDoc& doc) {
    const PROJECT_INFO& p = doc.GetProjectInfo();
    const bool foundation = p.foundation != 0;
    std::array<std::vector<std::string>, 2> rows;
    rows[0] = {"工程名称： " + FieldUtf8(p.siteName),
               (foundation ? "试验点号： " : "试验桩号： ") + FieldUtf8(p.pileNo)};
    rows[1] = {"测试日期： " + ReportDate(p.testDate)};
    if (foundation) {
        rows[1].push_back(AreaText(p, " "));
        rows[1].push_back(RatioText(p, " "));
    } else {
        rows[1].push_back(LengthText(p, " "));
        rows[1].push_back(DiameterText(doc, " "));
    }
    return rows;
}

// Here area, length, ratio and diameter are printed whatever their value, without the kShownAbove
// check.
std::vector<std::vector<std::string>> ParameterBlockCells(const CTarnDoc& doc) {
    const PROJECT_INFO& p = doc.GetProjectInfo();
    const INSTRUMENT_INFO& ins = doc.GetInstrumentInfo();
    const TEST_HEADER& th = doc.m_TestHeader;
    const bool foundation = p.foundation != 0;
    const bool kpa = p.loadUnit == 1;

    // The gauge numbers of every channel in use, each followed by four blanks.
    std::string gauges = "位移传感器编号：";
    for (int c = 0; c < kChannelCount; ++c) {
        if (ins.channelUse[c] != kChannelUnused) {
            gauges += FieldUtf8(ins.gaugeNo[c]) + "    ";
        }
    }
    return {
        {"工程名称：" + FieldUtf8(p.siteName),
         (foundation ? "试验点号：" : "试验桩号：") + FieldUtf8(p.pileNo)},
        {"测试时间：" + ReportDate(ins.testDate, true),
         foundation ? ReportFormat("压板面积：%4.2f ㎡", p.plateArea)
                    : ReportFormat("桩长：%5.1f m", p.pileLength),
         foundation ? ReportFormat("置换率：%5.3f", p.replacementRatio)
                    : ReportFormat("桩径：%d mm", p.pileDiameter)},
        {ReportFormat("  GPS坐标信息：经度=%.6f, 纬度=%.6f", th.longitude, th.latitude),
         "测试仪器编号：" + FieldUtf8(th.uploadNo)},
        {"试验方法：" + FieldUtf8(th.testStandard),
         ReportFormat(kpa ? "最大预估载荷：%d kPa" : "最大预估载荷：%d kN", ins.maxLoad)},
        {"千斤顶编号：" + FieldUtf8(ins.jackNo), ReportFormat("千斤顶数量：%d", ins.jackCount),
         PressureText(doc)},
        {"位移测试通道：" + ChannelListText(ins, kChannelTestPile),
         "锚桩位移监测通道：" + ChannelListText(ins, kChannelAnchorPile)},
        {gauges},
        {std::string("压力传感器类型：") + (ins.pressurePair == 1 ? "油压" : "力"),
         "压力传感器编号：" + FieldUtf8(ins.pressureSensorNo)},
        {"加载读数间隔：" + IntervalListText(ins.loadIntervals, 7)},
        {"卸载读数间隔：" + IntervalListText(ins.unloadIntervals, 5)},
    };
}

// The maximum is the settlement at the last load grade. Only when unloading grades follow does it
// add the rebound, the maximum less the last grade's settlement, and its share of the maximum. For
// 20.00 mm falling back to 15.00 mm, that is 5.00 mm and 25.00%. A zero maximum gives a ratio of
// 0; without unloading, both are captions alone.
std::string SummaryClosingText(const CTarnDoc& doc) {
    const CTestData& data = doc.GetTestData();
    const bool uplift = doc.GetProjectInfo().testDirection == 2;
    const int grades = data.GetGradeCount();
    const int loadGrades = data.GetLoadGradeCount();
    const double maximum = data.GetGradeSettlement(loadGrades - 1);
    std::string rebound = "最大回弹量:";
    std::string ratio = "回弹率:";
    if (grades > loadGrades) {
        const double back = maximum - data.GetGradeSettlement(grades - 1);
        rebound = ReportFormat("最大回弹量: %6.2f mm", back);
        ratio = ReportFormat("回弹率: %5.2f%%", maximum == 0.0 ? 0.0 : back / maximum * 100.0);
    }
    // The three parts are padded to GBK widths 31, 30 and 20, so that they line up as columns in
    // one text.
    return PadToGbkWidth(
               ReportFormat(uplift ? "最大上拔量: %6.2f mm" : "最大沉降量: %6.2f mm", maximum),
               31) +
           PadToGbkWidth(rebound, 30) + PadToGbkWidth(ratio, 20);
}

} // namespace kpx
