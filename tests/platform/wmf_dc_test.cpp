// The metafile backend, read back with a small reader written from the documented layout.
#include "platform/wmf_dc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace kpx {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Function numbers as the format documents them, kept apart from the writer's table.
enum : std::uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDeleteObject = 0x01F0,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kExtTextOut = 0x0A32,
};

// One record as read back: raw holds the words after the record's three-word size and function
// prefix, and params the same words read as signed 16-bit values for coordinates.
struct WmfRecord {
    std::uint16_t function = 0;
    std::vector<int> params; // signed 16-bit values
    std::vector<std::uint16_t> raw;
};

// The fields of the optional 22-byte placeable header and of the 18-byte standard header, plus the
// records that follow, as Parse reads them.
struct WmfFile {
    bool placeable = false;
    std::vector<std::uint16_t> placeableWords; // 11 words
    std::uint16_t type = 0, headerSize = 0, version = 0, objects = 0, members = 0;
    // sizeWords is the file in 16-bit words without the placeable header, and maxRecord the word
    // count of the largest record, as the header test below checks.
    std::uint32_t sizeWords = 0, maxRecord = 0;
    std::vector<WmfRecord> records; // without META_EOF
    bool endsWithEof = false;
    std::size_t recordBytes = 0; // header and records, EOF included
};

// Little-endian; at() throws std::out_of_range when the data ends before the field being read.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
// The low word comes first, so the bytes D7 CD C6 9A read as 0x9AC6CDD7.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return U16(b, at) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

// Parse reads the optional placeable header, the fixed 18-byte header, then records until a
// META_EOF record or until fewer than six bytes remain, checking each record's size against the
// header's largest-record field as it goes.
WmfFile Parse(const std::vector<std::uint8_t>& b) {
    WmfFile f;
    std::size_t at = 0;
    // The placeable key counts only as the first four bytes; otherwise parsing starts at the
    // standard header.
    if (b.size() >= 4 && U32(b, 0) == 0x9AC6CDD7) {
        f.placeable = true;
        for (int i = 0; i < 11; ++i) {
            f.placeableWords.push_back(U16(b, 2 * i));
        }
        // The placeable header is 11 words, 22 bytes, the last of them its checksum.
        at = 22;
    }
    const std::size_t start = at;
    f.type = U16(b, at);
    f.headerSize = U16(b, at + 2);
    f.version = U16(b, at + 4);
    f.sizeWords = U32(b, at + 6);
    f.objects = U16(b, at + 10);
    f.maxRecord = U32(b, at + 12);
    f.members = U16(b, at + 16);
    at += 18;
    // Six bytes hold a record's 32-bit word count and its function; a shorter tail is left unread
    // and the loop ends with endsWithEof still false.
    while (at + 6 <= b.size()) {
        const std::uint32_t words = U32(b, at);
        WmfRecord r;
        r.function = U16(b, at + 4);
        // Three words is the smallest record: the size and the function with no parameters.
        EXPECT_GE(words, 3u);
        EXPECT_LE(words, f.maxRecord);
        // Parameters start after those three words, so a record of 5 words yields two.
        for (std::uint32_t i = 3; i < words; ++i) {
            const std::uint16_t w = U16(b, at + 2 * i);
            r.raw.push_back(w);
            r.params.push_back(static_cast<std::int16_t>(w));
        }
        // The size counts 16-bit words, so the offset moves by twice it.
        at += 2 * static_cast<std::size_t>(words);
        if (r.function == kEof) {
            // The EOF record must end the data: any bytes after it leave endsWithEof false.
            f.endsWithEof = at == b.size();
            break;
        }
        f.records.push_back(std::move(r));
    }
    // recordBytes leaves out the placeable header: it runs from the standard header through the
    // EOF record.
    f.recordBytes = at - start;
    return f;
}

std::vector<std::uint16_t> Functions(const WmfFile& f) {
    std::vector<std::uint16_t> out;
    for (const WmfRecord& r : f.records) {
        out.push_back(r.function);
    }
    return out;
}

// The bytes of a record's parameters from word `from` on.
std::string Bytes(const WmfRecord& r, std::size_t from, std::size_t count) {
    // Word from + i / 2 supplies byte i, its low byte for even i and its high byte for odd i, so
    // from 5 with count 8 reads words 5 to 8.
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t w = r.raw.at(from + i / 2);
        s.push_back(static_cast<char>(i % 2 == 0 ? w & 0xFF : w >> 8));
    }
    return s;
}

WmfDc::Options Bare() {
    // The defaults with only the placeable header turned off, so the file starts at the standard
    // header.
    WmfDc::Options o;
    o.placeable = false;
    return o;
}

TEST(WmfDc, HeaderSizesAndPlaceableChecksumAgree) {
    WmfDc::Options o;
    o.bounds = {0, 0, 1333, 2000};
    WmfDc dc(o);
    // This pen takes slot 0.
    dc.SelectObject(LogPen{PS_SOLID, 3, RGB(0, 0, 0)});
    dc.Rectangle(10, 20, 300, 400);
    // The dashed hairline pen takes slot 1, and slot 0 is deleted once it is selected, as the
    // expected record list shows.
    dc.SelectObject(LogPen{PS_DASH, 0, RGB(255, 0, 0)});
    dc.LineTo(5, 5);
    const std::vector<std::uint8_t> bytes = dc.Finish();

    const WmfFile f = Parse(bytes);
    ASSERT_TRUE(f.placeable);
    // The two key words, a zero handle, the bounds 0, 0, 1333, 2000, 254 units per inch, two
    // reserved zeros, and a checksum that XORs the first ten words; zeros drop out of an XOR,
    // leaving the five named values.
    EXPECT_THAT(f.placeableWords, ElementsAre(0xCDD7, 0x9AC6, 0, 0, 0, 1333, 2000, 254, 0, 0,
                                              0xCDD7 ^ 0x9AC6 ^ 1333 ^ 2000 ^ 254));
    EXPECT_EQ(f.type, 1);
    EXPECT_EQ(f.headerSize, 9);
    EXPECT_EQ(f.version, 0x0300);
    EXPECT_EQ(f.members, 0);
    EXPECT_TRUE(f.endsWithEof);
    EXPECT_EQ(bytes.size(), 22 + f.recordBytes);
    // sizeWords counts the standard header and every record in words, so twice it is recordBytes.
    EXPECT_EQ(f.sizeWords * 2, f.recordBytes);
    // Two slots suffice: slot 0 is freed before the solid pen for the dash needs one.
    EXPECT_EQ(f.objects, 2);
    // Starting at 3 covers the EOF record, which has no parameters.
    std::uint32_t largest = 3;
    for (const WmfRecord& r : f.records) {
        largest = std::max<std::uint32_t>(largest, 3 + static_cast<std::uint32_t>(r.raw.size()));
    }
    EXPECT_EQ(f.maxRecord, largest);
    // The dashed line goes out as one dash of a solid pen, in the slot the first pen freed.
    EXPECT_THAT(Functions(f), ElementsAre(kCreatePen, kSelectObject, kRectangle, kCreatePen,
                                          kSelectObject, kDeleteObject, kCreatePen, kSelectObject,
                                          kLineTo, kSelectObject, kDeleteObject));

    const std::string path = ::testing::TempDir() + "wmf_dc_test.wmf";
    // The file written holds the bytes unchanged, as the read-back comparison checks.
    ASSERT_TRUE(WriteWmfFile(path, bytes));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> back{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(back, bytes);
    std::remove(path.c_str());
    // A path whose folder does not exist gives false.
    EXPECT_FALSE(WriteWmfFile("/nonexistent-dir/x.wmf", bytes));

    WmfDc bare(Bare());
    // With nothing drawn, Finish still writes the header and the EOF record.
    const std::vector<std::uint8_t> empty = bare.Finish();
    const WmfFile e = Parse(empty);
    EXPECT_FALSE(e.placeable);
    EXPECT_TRUE(e.records.empty());
    EXPECT_TRUE(e.endsWithEof);
    // 18 header bytes plus a 6-byte EOF make 24 bytes, the 12 words of sizeWords.
    EXPECT_EQ(empty.size(), 18u + 6u);
    EXPECT_EQ(e.sizeWords, 12u);
    // No object was created, so the header claims no slots.
    EXPECT_EQ(e.objects, 0);
}

TEST(WmfDc, PlaceableBoundsDefaultToWhatWasDrawn) {
    // Without bounds in the options, the placeable box is the extent of the coordinates used, the
    // MoveTo start included.
    WmfDc dc;
    dc.MoveTo(-10, 5);
    dc.LineTo(40, 7);
    dc.Ellipse(0, -20, 30, 10);
    const WmfFile f = Parse(dc.Finish());
    ASSERT_TRUE(f.placeable);
    // -10 comes only from the MoveTo point, so a move of the position widens the box even though
    // it draws nothing.
    EXPECT_EQ(static_cast<std::int16_t>(f.placeableWords[3]), -10);
    // The ellipse gives the top, -20, and the bottom, 10; the line's end gives the right edge, 40.
    EXPECT_EQ(static_cast<std::int16_t>(f.placeableWords[4]), -20);
    EXPECT_EQ(f.placeableWords[5], 40);
    EXPECT_EQ(f.placeableWords[6], 10);
}

TEST(WmfDc, MappingCallsWriteTheirRecords) {
    WmfDc dc(Bare());
    dc.SetWindowExt(5, 5); // ignored outside the scalable modes: nothing to write
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetWindowOrg(-250, 150);
    dc.OffsetWindowOrg(10, 0);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1333, -2000);
    dc.SetViewportExt(100, 100);
    dc.SetViewportOrg(5, 6);
    const WmfFile f = Parse(dc.Finish());
    // Seven records for eight calls, since the first SetWindowExt wrote nothing.
    ASSERT_EQ(f.records.size(), 7u);
    EXPECT_EQ(f.records[0].function, kSetMapMode);
    EXPECT_THAT(f.records[0].params, ElementsAre(MM_LOMETRIC));
    EXPECT_EQ(f.records[1].function, kSetWindowOrg);
    // Points are stored y first, so the origin (-250, 150) reads back as 150, -250.
    EXPECT_THAT(f.records[1].params, ElementsAre(150, -250));
    // OffsetWindowOrg is written as a SetWindowOrg with the resulting origin: -250 + 10 = -240.
    EXPECT_THAT(f.records[2].params, ElementsAre(150, -240));
    EXPECT_THAT(f.records[3].params, ElementsAre(MM_ANISOTROPIC));
    EXPECT_EQ(f.records[4].function, kSetWindowExt);
    EXPECT_THAT(f.records[4].params, ElementsAre(-2000, 1333));
    EXPECT_EQ(f.records[5].function, kSetViewportExt);
    EXPECT_THAT(f.records[5].params, ElementsAre(100, 100));
    EXPECT_EQ(f.records[6].function, kSetViewportOrg);
    EXPECT_THAT(f.records[6].params, ElementsAre(6, 5));
}

TEST(WmfDc, OneRecordPerStateChangeAndPrimitive) {
    WmfDc dc(Bare());
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetBkColor(RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.SetPolyFillMode(WINDING);
    dc.MoveTo(10, 20);
    dc.LineTo(30, 40);
    const Point line[] = {{1, 2}, {3, 4}, {5, 6}};
    dc.Polyline(line, 3);
    dc.Polygon(line, 3);
    dc.Rectangle(1, 2, 3, 4);
    dc.Ellipse(-5, -6, 7, 8);
    dc.IntersectClipRect(0, 0, 100, 50);
    dc.TextOut(5, 6, "AB");
    dc.SaveDC();
    dc.RestoreDC(-1);
    const WmfFile f = Parse(dc.Finish());
    EXPECT_THAT(Functions(f),
                ElementsAre(kSetTextColor, kSetBkColor, kSetBkMode, kSetTextAlign, kSetPolyFillMode,
                            kMoveTo, kLineTo, kPolyline, kPolygon, kRectangle, kEllipse,
                            kIntersectClipRect, kTextOut, kSaveDc, kSetBkMode, kRestoreDc));
    ASSERT_EQ(f.records.size(), 16u);
    // A COLORREF takes two words, low first: RGB(1, 2, 3) is 0x030201, read back as 0x0201 and
    // 0x0003.
    EXPECT_THAT(f.records[0].raw, ElementsAre(0x0201, 0x0003));
    EXPECT_THAT(f.records[1].raw, ElementsAre(0xFFFF, 0x00FF));
    EXPECT_THAT(f.records[2].params, ElementsAre(TRANSPARENT));
    // TA_CENTER (6) ORed with TA_BASELINE (24) is 30.
    EXPECT_THAT(f.records[3].params, ElementsAre(30));
    EXPECT_THAT(f.records[4].params, ElementsAre(WINDING));
    EXPECT_THAT(f.records[5].params, ElementsAre(20, 10));
    EXPECT_THAT(f.records[6].params, ElementsAre(40, 30));
    // Polyline and polygon records give the point count, then the points as x, y pairs in order,
    // not reversed as MoveTo's point is.
    EXPECT_THAT(f.records[7].params, ElementsAre(3, 1, 2, 3, 4, 5, 6));
    EXPECT_THAT(f.records[8].params, ElementsAre(3, 1, 2, 3, 4, 5, 6));
    // Rectangle and ellipse parameters run backwards: bottom, right, top, left.
    EXPECT_THAT(f.records[9].params, ElementsAre(4, 3, 2, 1));
    EXPECT_THAT(f.records[10].params, ElementsAre(8, 7, -6, -5));
    EXPECT_THAT(f.records[11].params, ElementsAre(50, 100, 0, 0));
    // TextOut gives the byte count, the text two bytes to a word with the first character in the
    // low byte, then y and x.
    EXPECT_THAT(f.records[12].params, ElementsAre(2, 'A' | ('B' << 8), 6, 5));
    EXPECT_TRUE(f.records[13].params.empty());
    // Said again in the saved state: libwmf starts one opaque.
    EXPECT_THAT(f.records[14].params, ElementsAre(TRANSPARENT));
    // RestoreDC carries its relative argument, -1.
    EXPECT_THAT(f.records[15].params, ElementsAre(-1));
}

TEST(WmfDc, ObjectSlotsAreReusedAndKeptForSavedStates) {
    WmfDc dc(Bare());
    dc.SelectObject(LogPen{PS_SOLID, 3, RGB(0x10, 0x20, 0x30)}); // slot 0
    dc.SelectObject(SolidBrush(RGB(1, 2, 3)));                   // slot 1
    dc.SelectObject(LogPen{PS_DOT, 0, 0});                       // slot 2, frees 0
    dc.SelectObject(LogPen{PS_NULL, 0, 0});                      // reuses 0, frees 2
    dc.SaveDC();
    // Slot 2 is the lowest free one; slot 0 holds the pen the saved state will bring back, so it
    // is not deleted here.
    dc.SelectObject(LogPen{PS_SOLID, 1, 0}); // slot 2; 0 stays for the saved state
    // On restore the saved pen in slot 0 is current again, so slot 2's pen is deleted after the
    // RestoreDC record.
    dc.RestoreDC(-1);                        // 2 is no longer used
    const WmfFile f = Parse(dc.Finish());
    EXPECT_THAT(Functions(f),
                ElementsAre(kCreatePen, kSelectObject, kCreateBrush, kSelectObject, kCreatePen,
                            kSelectObject, kDeleteObject, kCreatePen, kSelectObject, kDeleteObject,
                            kSaveDc, kCreatePen, kSelectObject, kRestoreDc, kDeleteObject));
    ASSERT_EQ(f.records.size(), 15u);
    // A pen record holds the style, a width point (x 3, y 0) and the colour: 0x302010 reads back
    // as 0x2010 and 0x0030.
    EXPECT_THAT(f.records[0].raw, ElementsAre(PS_SOLID, 3, 0, 0x2010, 0x0030));
    EXPECT_THAT(f.records[1].params, ElementsAre(0));
    // A brush record holds the style, the colour in two words and a hatch word of 0.
    EXPECT_THAT(f.records[2].raw, ElementsAre(BS_SOLID, 0x0201, 0x0003, 0));
    EXPECT_THAT(f.records[3].params, ElementsAre(1));
    EXPECT_THAT(f.records[5].params, ElementsAre(2));
    EXPECT_THAT(f.records[6].params, ElementsAre(0));
    EXPECT_THAT(f.records[8].params, ElementsAre(0));
    EXPECT_THAT(f.records[9].params, ElementsAre(2));
    EXPECT_THAT(f.records[12].params, ElementsAre(2));
    EXPECT_THAT(f.records[14].params, ElementsAre(2));
    // Three slots were in use at once, during the saved state.
    EXPECT_EQ(f.objects, 3);
}

TEST(WmfDc, ChineseTextIsWrittenAsGbkWithItsFont) {
    WmfDc dc(Bare());
    // GB2312_CHARSET is 134, the 0x86 among the font record's bytes.
    LogFont font = MakeFont(-12, FW_BOLD, "宋体", GB2312_CHARSET);
    font.italic = true;
    dc.SelectObject(font);
    dc.TextOut(7, 9, "荷载kN");
    const WmfFile f = Parse(dc.Finish());
    EXPECT_THAT(Functions(f), ElementsAre(kCreateFont, kSelectObject, kTextOut));
    ASSERT_EQ(f.records.size(), 3u);
    const WmfRecord& fr = f.records[0];
    // Nine words of fixed fields, then a 32-byte face of 16 words.
    ASSERT_EQ(fr.raw.size(), 9u + 16u);
    // The first five words are height, width, escapement, orientation and weight.
    EXPECT_THAT(std::vector<int>(fr.params.begin(), fr.params.begin() + 5),
                ElementsAre(-12, 0, 0, 0, FW_BOLD));
    // The next eight bytes: italic set, no underline or strikeout, the charset 0x86, then four
    // zeros.
    EXPECT_EQ(Bytes(fr, 5, 8), std::string("\x01\x00\x00\x86\x00\x00\x00\x00", 8));
    // The face takes four bytes, two per character, and the rest of the 32-byte field is zero.
    EXPECT_EQ(Bytes(fr, 9, 32), std::string("\xCB\xCE\xCC\xE5", 4) + std::string(28, '\0'));
    const WmfRecord& t = f.records[2];
    // The six text bytes are two for each Chinese character and one each for k and N, where the
    // UTF-8 source has eight.
    ASSERT_EQ(t.params.at(0), 6);
    EXPECT_EQ(Bytes(t, 1, 6), "\xBA\xC9\xD4\xD8kN");
    // The last two parameters are y and x, 9 and 7.
    EXPECT_THAT(std::vector<int>(t.params.end() - 2, t.params.end()), ElementsAre(9, 7));

    // A face of 16 Chinese characters keeps 15 and the terminating zero.
    WmfDc longer(Bare());
    // Sixteen characters would fill all 32 bytes and leave no room for the terminating zero.
    std::string face;
    for (int i = 0; i < 16; ++i) {
        face += "宋";
    }
    longer.SelectObject(MakeFont(-12, FW_NORMAL, face, GB2312_CHARSET));
    const WmfFile g = Parse(longer.Finish());
    ASSERT_FALSE(g.records.empty());
    std::string kept;
    for (int i = 0; i < 15; ++i) {
        kept += "\xCB\xCE";
    }
    // Fifteen characters take 30 bytes; the two left over are zero.
    EXPECT_EQ(Bytes(g.records[0], 9, 32), kept + std::string(2, '\0'));
}

TEST(WmfDc, FillsAndDrawTextUseOpaqueAndBaselineText) {
    WmfDc dc(Bare());
    // FillSolidRect is written as a background colour record and an opaque ExtTextOut with no text
    // over the rectangle.
    dc.FillSolidRect(Rect{1, 2, 11, 22}, RGB(0, 0, 255));
    // FillRect with a solid brush is written the same way, then a record puts back the background
    // colour that was current, the blue FillSolidRect left.
    dc.FillRect(Rect{0, 0, 4, 4}, SolidBrush(RGB(0, 255, 0)));
    dc.SelectObject(MakeFont(-20, FW_NORMAL, "Arial"));
    Rect r{0, 0, 200, 40};
    dc.DrawText("Ab", &r, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP);
    const Point tri[] = {{0, 0}, {10, 0}, {0, 10}};
    dc.FillPolygonRgn(tri, 3, WINDING, SolidBrush(RGB(9, 9, 9)));
    const WmfFile f = Parse(dc.Finish());
    EXPECT_THAT(Functions(f),
                ElementsAre(kSetBkColor, kExtTextOut, kSetBkColor, kExtTextOut, kSetBkColor,
                            kCreateFont, kSelectObject, kSetTextAlign, kTextOut, kSetTextAlign,
                            kSaveDc, kCreatePen, kSelectObject, kCreateBrush, kSelectObject,
                            kSetPolyFillMode, kPolygon, kRestoreDc, kDeleteObject, kDeleteObject));
    ASSERT_EQ(f.records.size(), 20u);
    // ExtTextOut parameters: y 2, x 1, a count of 0, option 2 (ETO_OPAQUE), then the rectangle in
    // reading order, left, top, right, bottom.
    EXPECT_THAT(f.records[1].params, ElementsAre(2, 1, 0, 2, 1, 2, 11, 22));
    EXPECT_THAT(f.records[2].raw, ElementsAre(0xFF00, 0x0000));
    // 0x00FF0000 is RGB(0, 0, 255), the blue again.
    EXPECT_THAT(f.records[4].raw, ElementsAre(0x0000, 0x00FF));
    // DrawText switches to baseline alignment for its TextOut and back to top alignment after it.
    EXPECT_THAT(f.records[7].params, ElementsAre(TA_LEFT | TA_BASELINE));
    // Cell 20, ascent 15: the baseline of a line at the top.
    EXPECT_THAT(f.records[8].params, ElementsAre(2, 'A' | ('b' << 8), 15, 0));
    EXPECT_THAT(f.records[9].params, ElementsAre(TA_LEFT | TA_TOP));
    // The polygon fill draws with a null pen in slot 1 and its brush in slot 2, the font holding
    // slot 0; both are deleted after the RestoreDC.
    EXPECT_THAT(f.records[11].raw, ElementsAre(PS_NULL, 0, 0, 0, 0));
    EXPECT_THAT(f.records[12].params, ElementsAre(1));
    EXPECT_THAT(f.records[14].params, ElementsAre(2));
    EXPECT_THAT(f.records[15].params, ElementsAre(WINDING));
    EXPECT_THAT(f.records[17].params, ElementsAre(-1));
    EXPECT_THAT(f.records[18].params, ElementsAre(1));
    EXPECT_THAT(f.records[19].params, ElementsAre(2));
    // Font, pen and brush hold three slots at once.
    EXPECT_EQ(f.objects, 3);
}

TEST(WmfDc, ClippedExtTextOutCarriesItsRectangle) {
    WmfDc dc(Bare());
    const Rect box{0, 0, 50, 20};
    dc.ExtTextOut(3, 4, ETO_CLIPPED | ETO_OPAQUE, &box, "x");
    dc.ExcludeClipRect(10, 10, 20, 20);
    dc.SelectClipRect(nullptr);
    const WmfFile f = Parse(dc.Finish());
    ASSERT_EQ(f.records.size(), 3u);
    EXPECT_EQ(f.records[0].function, kExtTextOut);
    // With a rectangle, ExtTextOut carries y, x, the count 1, the options, the rectangle from left
    // to bottom, and the text.
    EXPECT_THAT(f.records[0].params,
                ElementsAre(4, 3, 1, ETO_CLIPPED | ETO_OPAQUE, 0, 0, 50, 20, 'x'));
    EXPECT_EQ(f.records[1].function, 0x0415); // exclude the rectangle
    // As with the other clip rectangles, the sides run bottom, right, top, left.
    EXPECT_THAT(f.records[1].params, ElementsAre(20, 20, 10, 10));
    EXPECT_EQ(f.records[2].function, 0x012C); // no clip region
    // Selecting a null clip rectangle writes a record with handle 0.
    EXPECT_THAT(f.records[2].params, ElementsAre(0));
    EXPECT_FALSE(dc.IsPrinting());
    // The device reports itself as a metafile, not as a printer.
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_METAFILE);
}

TEST(WmfDc, KeepsTheLogicalUnitsOfAYUpPicture) {
    WmfDc dc; // the curves draw in 0.1 mm, y upward
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectObject(MakeFont(-50, FW_NORMAL, "Times New Roman"));
    dc.Rectangle(0, 0, 1333, -2000);
    dc.TextOut(100, -200, "AB");
    EXPECT_GT(dc.GetTextExtent("AB").cx, 0);
    // The extent's height is the font height in logical units, 50.
    EXPECT_EQ(dc.GetTextExtent("AB").cy, 50);
    const WmfFile f = Parse(dc.Finish());
    EXPECT_THAT(Functions(f),
                ElementsAre(kSetMapMode, kCreateFont, kSelectObject, kRectangle, kTextOut));
    ASSERT_EQ(f.records.size(), 5u);
    EXPECT_THAT(f.records[0].params, ElementsAre(MM_LOMETRIC));
    EXPECT_EQ(f.records[1].params[0], -50);
    // The rectangle is written in logical units as given, so the picture stays in 0.1 mm.
    EXPECT_THAT(f.records[3].params, ElementsAre(-2000, 1333, 0, 0));
    // The text point passes through the 96 dpi reference device.
    EXPECT_NEAR(f.records[4].params[2], -200, 2);
    // A round trip into pixels and back can move the point by a unit or two, hence the tolerance.
    EXPECT_NEAR(f.records[4].params[3], 100, 2);
    // The default placeable box is the drawing's extent in logical units: the rectangle spans x 0
    // to 1333 and y -2000 to 0.
    EXPECT_EQ(static_cast<std::int16_t>(f.placeableWords[4]), -2000);
    EXPECT_EQ(f.placeableWords[5], 1333);
    EXPECT_EQ(f.placeableWords[6], 0);
}

TEST(WmfDc, LongPolylinesAreSplitAtTheCountLimit) {
    WmfDc dc(Bare());
    std::vector<Point> points;
    // 40000 points, past the 32767 a signed 16-bit count can hold.
    for (int i = 0; i < 40000; ++i) {
        points.push_back({i % 1000, i / 1000});
    }
    dc.Polyline(points.data(), static_cast<int>(points.size()));
    const WmfFile f = Parse(dc.Finish());
    ASSERT_EQ(f.records.size(), 2u);
    EXPECT_EQ(f.records[0].params[0], 32767);
    // The second record repeats the first's last point, so it holds 40000 - 32767 + 1 = 7234
    // points.
    EXPECT_EQ(f.records[1].params[0], 40000 - 32767 + 1);
    // The second part starts where the first ended.
    EXPECT_EQ(f.records[1].params[1], f.records[0].params[2 * 32767 - 1]);
    EXPECT_EQ(f.records[1].params[2], f.records[0].params[2 * 32767]);
}

struct Stroke {
    int x0, y0, x1, y1;
    bool operator==(const Stroke&) const = default;
};

// The lines drawn by MOVETO / LINETO records, each with the pen slot selected for it.
struct Strokes {
    std::vector<Stroke> lines;
    std::vector<int> slots;
};

// Replays MoveTo and LineTo from the start position (x, y), reading each record's point as y then
// x, and tags each line with the object last selected.
Strokes StrokesOf(const WmfFile& f, int x = 0, int y = 0) {
    Strokes out;
    int slot = -1;
    for (const WmfRecord& r : f.records) {
        if (r.function == kSelectObject) {
            // slot follows every SELECTOBJECT, whatever the object; the tests that read slots
            // select only pens.
            slot = r.params[0];
        } else if (r.function == kMoveTo) {
            y = r.params[0];
            x = r.params[1];
        } else if (r.function == kLineTo) {
            out.lines.push_back({x, y, r.params[1], r.params[0]});
            out.slots.push_back(slot);
            y = r.params[0];
            x = r.params[1];
        }
    }
    return out;
}

std::vector<WmfRecord> Pens(const WmfFile& f) {
    // Every CREATEPENINDIRECT record in order, the solid pens made for dashes included.
    std::vector<WmfRecord> out;
    for (const WmfRecord& r : f.records) {
        if (r.function == kCreatePen) {
            out.push_back(r);
        }
    }
    return out;
}

// Players that drop or fill in a styled hairline's pattern get the dashes themselves.
TEST(WmfDc, StyledHairlinesGoOutAsDashesOfASolidPen) {
    struct Case {
        int style;
        std::vector<Stroke> dashes; // of a line from (0, 5) to (60, 5), one pixel a unit
    };
    // The patterns on one-pixel units: dash 18 on, 6 off; dot 3 and 3; dash-dot 9, 6, 3, 6;
    // dash-dot-dot 9, 3, 3, 3, 3, 3; each repeats every 24 pixels but the dot's every 6, and the
    // dash's last dash, 48 to 66, is cut at 60.
    const Case cases[] = {
        {PS_DASH, {{0, 5, 18, 5}, {24, 5, 42, 5}, {48, 5, 60, 5}}},
        {PS_DOT,
         {{0, 5, 3, 5},
          {6, 5, 9, 5},
          {12, 5, 15, 5},
          {18, 5, 21, 5},
          {24, 5, 27, 5},
          {30, 5, 33, 5},
          {36, 5, 39, 5},
          {42, 5, 45, 5},
          {48, 5, 51, 5},
          {54, 5, 57, 5}}},
        {PS_DASHDOT,
         {{0, 5, 9, 5}, {15, 5, 18, 5}, {24, 5, 33, 5}, {39, 5, 42, 5}, {48, 5, 57, 5}}},
        {PS_DASHDOTDOT,
         {{0, 5, 9, 5},
          {12, 5, 15, 5},
          {18, 5, 21, 5},
          {24, 5, 33, 5},
          {36, 5, 39, 5},
          {42, 5, 45, 5},
          {48, 5, 57, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        WmfDc dc(Bare());
        // Transparent, so the gaps are not drawn in the background colour and only dashes appear.
        dc.SetBkMode(TRANSPARENT);
        dc.SelectObject(LogPen{c.style, 0, RGB(255, 0, 0)}); // slot 0
        dc.MoveTo(0, 5);
        dc.LineTo(60, 5);
        dc.LineTo(60, 9); // the player's position is the line's end, wherever the dashes end
        const WmfFile f = Parse(dc.Finish());
        const std::vector<WmfRecord> pens = Pens(f);
        // The styled pen, and one solid pen for each of the two LineTo calls.
        ASSERT_EQ(pens.size(), 3u);
        // The styled pen keeps its own record; red, 0x0000FF, reads back as 0x00FF and 0.
        EXPECT_THAT(pens[0].raw, ElementsAre(c.style, 0, 0, 0x00FF, 0));
        // The solid pen has the styled pen's width and colour.
        EXPECT_THAT(pens[1].raw, ElementsAre(PS_SOLID, 0, 0, 0x00FF, 0));
        const Strokes s = StrokesOf(f);
        ASSERT_GE(s.lines.size(), c.dashes.size());
        EXPECT_EQ(std::vector<Stroke>(s.lines.begin(), s.lines.begin() + c.dashes.size()),
                  c.dashes);
        // The upright line goes on in the pattern, so may start in a gap.
        EXPECT_EQ(s.lines[c.dashes.size()].x0, 60);
        EXPECT_GE(s.lines[c.dashes.size()].y0, 5);
        EXPECT_LE(s.lines.back().y1, 9);
        // Every dash is drawn with the solid pen in slot 1.
        EXPECT_THAT(s.slots, ::testing::Each(1));
        // The styled pen is current again, the solid one gone.
        std::vector<int> selected, deleted;
        for (const WmfRecord& r : f.records) {
            if (r.function == kSelectObject)
                selected.push_back(r.params[0]);
            if (r.function == kDeleteObject)
                deleted.push_back(r.params[0]);
        }
        // Each LineTo selects a solid pen into slot 1, then reselects the styled pen in slot 0 and
        // deletes the solid one, so slot 1 is filled and freed twice.
        EXPECT_THAT(selected, ElementsAre(0, 1, 0, 1, 0));
        EXPECT_THAT(deleted, ElementsAre(1, 1));
    }
}

TEST(WmfDc, DashPatternsRunOnGapsFillWhenOpaqueAndWidePensStay) {
    // A line that starts where the last one ended goes on in the pattern; others start anew.
    WmfDc dc(Bare());
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(LogPen{PS_DASH, 0, 0});
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    // This line starts at (10, 0), so the dash begun on the first line runs on to 18, and after
    // the gap from 18 to 24 a new dash starts and is cut at 30.
    dc.LineTo(30, 0);
    dc.MoveTo(0, 4);
    // After MoveTo the pattern starts anew; this line, 16 long, is shorter than one 18-long dash,
    // so it goes out whole.
    dc.LineTo(0, 20);
    EXPECT_THAT(StrokesOf(Parse(dc.Finish())).lines,
                ElementsAre(Stroke{0, 0, 10, 0}, Stroke{10, 0, 18, 0}, Stroke{24, 0, 30, 0},
                            Stroke{0, 4, 0, 20}));

    // Opaque, as a fresh context is: the gaps in the background colour first.
    WmfDc opaque(Bare());
    // The colour of the gaps; the mode stays opaque, as a fresh context's is.
    opaque.SetBkColor(RGB(0, 0, 255));
    opaque.SelectObject(LogPen{PS_DOT, 0, 0});
    opaque.MoveTo(0, 0);
    opaque.LineTo(12, 0);
    const WmfFile o = Parse(opaque.Finish());
    const std::vector<WmfRecord> pens = Pens(o);
    ASSERT_EQ(pens.size(), 3u);
    // The first solid pen is the background blue, 0x00FF0000.
    EXPECT_THAT(pens[1].raw, ElementsAre(PS_SOLID, 0, 0, 0, 0x00FF));
    EXPECT_THAT(pens[2].raw, ElementsAre(PS_SOLID, 0, 0, 0, 0));
    // Gaps 3 to 6 and 9 to 12 come first in blue, then the dots 0 to 3 and 6 to 9 in black.
    EXPECT_THAT(StrokesOf(o).lines, ElementsAre(Stroke{3, 0, 6, 0}, Stroke{9, 0, 12, 0},
                                                Stroke{0, 0, 3, 0}, Stroke{6, 0, 9, 0}));

    // A polyline leaves the position where it was; a styled pen wider than a pixel stays.
    WmfDc poly(Bare());
    poly.SetBkMode(TRANSPARENT);
    poly.SelectObject(LogPen{PS_DASH, 0, 0});
    poly.MoveTo(7, 7);
    const Point path[] = {{0, 0}, {20, 0}, {20, 20}};
    // The dashes run across the corner: the first dash ends at 18, the gap runs 2 units to the
    // corner and 4 up the second segment, so the next dash starts at y 4.
    poly.Polyline(path, 3);
    poly.SelectObject(LogPen{PS_DASH, 3, 0});
    // The line starts at (7, 7), the MoveTo point the polyline left alone; with a width of 3 the
    // styled pen draws it itself.
    poly.LineTo(8, 8);
    const WmfFile p = Parse(poly.Finish());
    const Strokes ps = StrokesOf(p);
    EXPECT_THAT(ps.lines,
                ElementsAre(Stroke{0, 0, 18, 0}, Stroke{20, 4, 20, 20}, Stroke{7, 7, 8, 8}));
    // No solid pen is made or reselected around this line, so its LineTo ends the file.
    EXPECT_EQ(p.records.back().function, kLineTo);
    EXPECT_THAT(Pens(p).back().raw, ElementsAre(PS_DASH, 3, 0, 0, 0));
}

TEST(WmfDc, DashesOfAYUpPictureKeepTheScreensLengths) {
    WmfDc dc;
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(LogPen{PS_DASH, 0, 0});
    dc.MoveTo(100, -300);
    // The line moves 1000 in x and 500 in y, so x is the longer axis.
    dc.LineTo(1100, -800);
    const Strokes s = StrokesOf(Parse(dc.Finish()));
    ASSERT_GT(s.lines.size(), 10u);
    // 18 pixels of the 96 dpi reference along the longer axis: 47.6 units of 0.1 mm.
    const Stroke& first = s.lines.front();
    EXPECT_EQ(first.x0, 100);
    EXPECT_EQ(first.y0, -300);
    EXPECT_NEAR(first.x1, 148, 1);
    // 47.6 along x and half that, 23.8, down in y give (147.6, -323.8).
    EXPECT_NEAR(first.y1, -324, 1);
    // The 6-pixel gap is 15.9 units, so the second dash starts at 100 + 47.6 + 15.9 = 163.5.
    EXPECT_NEAR(s.lines[1].x0, 164, 1);
    const Stroke& last = s.lines.back();
    EXPECT_EQ(last.x1, 1100);
    // The last dash ends on the line's end point.
    EXPECT_EQ(last.y1, -800);
}

TEST(WmfDc, PlayerFrameOpensAnAnisotropicWindowOnThePicture) {
    WmfDc::Options o;
    o.playerFrame = true;
    WmfDc dc(o);
    // The map mode still governs the Dc's own arithmetic, but the file gets anisotropic instead,
    // as records[0] shows.
    dc.SetMapMode(MM_LOMETRIC);  // stays with the Dc
    dc.SetViewportOrg(-30, -40); // a scroll position: the player owns the viewport
    // With no bounds in the options the picture is this rectangle: left 50, top 10, 1333 wide and
    // 2000 high.
    dc.Rectangle(50, 10, 1383, -1990);
    dc.SetWindowOrg(100, 0);
    dc.MoveTo(150, 0); // (50, 0) from the new origin, inside the picture
    dc.LineTo(200, -100);
    const std::vector<std::uint8_t> bytes = dc.Finish();
    const WmfFile f = Parse(bytes);
    // No viewport record is written, and the window's origin and extent come before the first
    // drawing.
    EXPECT_THAT(Functions(f), ElementsAre(kSetMapMode, kSetWindowOrg, kSetWindowExt, kRectangle,
                                          kSetWindowOrg, kMoveTo, kLineTo));
    ASSERT_EQ(f.records.size(), 7u);
    EXPECT_THAT(f.records[0].params, ElementsAre(MM_ANISOTROPIC));
    EXPECT_THAT(f.records[1].params, ElementsAre(10, 50)); // the top-left of a y-up picture
    // The extent is the picture's size, its y negative so that y runs upward.
    EXPECT_THAT(f.records[2].params, ElementsAre(-2000, 1333));
    // The rectangle is written in the Dc's own logical coordinates, unchanged.
    EXPECT_THAT(f.records[3].params, ElementsAre(-1990, 1383, 10, 50));
    // The Dc's new origin (100, 0) is written moved by the picture's top-left (50, 10), giving
    // (150, 10), so the unchanged line coordinates still land inside the frame.
    EXPECT_THAT(f.records[4].params, ElementsAre(10, 150));
    EXPECT_THAT(f.records[6].params, ElementsAre(-100, 200));
    ASSERT_TRUE(f.placeable);
    EXPECT_THAT(
        std::vector<std::uint16_t>(f.placeableWords.begin() + 3, f.placeableWords.begin() + 8),
        ElementsAre(0, 0, 1333, 2000, 254));
    EXPECT_TRUE(f.endsWithEof);
    EXPECT_EQ(f.sizeWords * 2, f.recordBytes);
    EXPECT_EQ(bytes.size(), 22 + f.recordBytes);
}

// ---- Drawing far off the picture -------------------------------------------------------

// A report picture: 0.1 mm, y upward, 1333 x 2000 units in a frame of its own.
WmfDc::Options Picture() {
    WmfDc::Options o;
    o.playerFrame = true;
    // Bounds given here set the box instead of the drawing's extent.
    o.bounds = {0, -2000, 1333, 0};
    return o;
}

// The picture's box with the pen's margin: a hairline's pixel and two more on the 96 dpi
// reference, 8 units of 0.1 mm.
constexpr Rect kPictureReach{-8, -2008, 1341, 8};

// Every point the drawing records of f give, for a check against the picture.
std::vector<Point> DrawnPoints(const WmfFile& f) {
    std::vector<Point> out;
    for (const WmfRecord& r : f.records) {
        switch (r.function) {
        case kMoveTo:
        case kLineTo:
            // MoveTo and LineTo store y first.
            out.push_back({r.params[1], r.params[0]});
            break;
        case kPolyline:
        case kPolygon:
            for (int i = 0; i < r.params[0]; ++i) {
                // Polyline and polygon points follow the count in x, y order.
                out.push_back({r.params[1 + 2 * i], r.params[2 + 2 * i]});
            }
            break;
        case kEllipse:
        case kRectangle:
            // Left and top are the last two parameters, right and bottom the first two.
            out.push_back({r.params[3], r.params[2]});
            out.push_back({r.params[1], r.params[0]});
            break;
        case kTextOut:
            // TextOut ends with y then x, so the last parameter is x.
            out.push_back({r.params.back(), r.params[r.params.size() - 2]});
            break;
        default:
            break;
        }
    }
    return out;
}

// The segments of the polylines, as strokes.
std::vector<Stroke> PolylineStrokes(const WmfFile& f) {
    // Each pair of neighbouring points in a Polyline record gives one stroke; points in different
    // records are not joined.
    std::vector<Stroke> out;
    for (const WmfRecord& r : f.records) {
        if (r.function != kPolyline) {
            continue;
        }
        for (int i = 0; i + 1 < r.params[0]; ++i) {
            out.push_back({r.params[1 + 2 * i], r.params[2 + 2 * i], r.params[3 + 2 * i],
                           r.params[4 + 2 * i]});
        }
    }
    return out;
}

// A line to a point far off keeps its direction: it is cut where it leaves what can show,
// not squeezed into the 16-bit range of a record.
TEST(WmfDc, LinesFarOffAreCutWhereTheyLeaveThePicture) {
    struct Case {
        const char* name;
        bool picture; // a report picture, else a bare file (the 16-bit plane is the limit)
        std::vector<Point> path;
        bool polyline;
        std::vector<Stroke> expected; // within a unit
    };
    // -2008 and 1341 are the picture's reach below and to the right, and -8 its reach to the left;
    // the slanting line falls 0.17 over the 341 units to the edge, so stays at -1000; the 16-bit
    // case halves y with x, giving -16383.5 at 32767; the far polyline point moves x only 400 over
    // ten million units of y, so x is still 100 at -2008.
    const Case cases[] = {
        {"straight down",
         true,
         {{100, -100}, {100, -2000000000}},
         false,
         {{100, -100, 100, -2008}}},
        {"slanting off the side",
         true,
         {{1000, -1000}, {2000001000, -1001000}},
         false,
         {{1000, -1000, 1341, -1000}}},
        {"in from far off",
         true,
         {{-1000000, -1000}, {500, -1000}},
         false,
         {{-8, -1000, 500, -1000}}},
        {"past the 16-bit range",
         false,
         {{0, 0}, {200000, -100000}},
         false,
         {{0, 0, 32767, -16384}}},
        {"polyline through a far point",
         true,
         {{100, -100}, {500, -10000000}, {900, -100}},
         true,
         {{100, -100, 100, -2008}, {900, -2008, 900, -100}}},
        {"polyline inside and out",
         true,
         {{0, -100}, {100, -200}, {200, -3000000}, {300, -300}, {400, -400}},
         true,
         {{0, -100, 100, -200},
          {100, -200, 100, -2008},
          {300, -2008, 300, -300},
          {300, -300, 400, -400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bare file has no picture, so its only cut is at the edge of the signed 16-bit range.
        WmfDc dc(c.picture ? Picture() : Bare());
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetBkMode(TRANSPARENT);
        if (c.polyline) {
            // The cut splits a polyline into separate records where it leaves and comes back,
            // since one record would add a stroke along the edge between the two cut points.
            dc.Polyline(c.path.data(), static_cast<int>(c.path.size()));
        } else {
            dc.MoveTo(c.path[0]);
            dc.LineTo(c.path[1]);
        }
        const WmfFile f = Parse(dc.Finish());
        const std::vector<Stroke> got = c.polyline ? PolylineStrokes(f) : StrokesOf(f).lines;
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(got[i].x0, c.expected[i].x0, 1);
            EXPECT_NEAR(got[i].y0, c.expected[i].y0, 1);
            EXPECT_NEAR(got[i].x1, c.expected[i].x1, 1);
            EXPECT_NEAR(got[i].y1, c.expected[i].y1, 1);
        }
    }
}

// What lies far off the picture costs a few records at most, and nothing is written outside
// the picture's reach.
TEST(WmfDc, DrawingFarOffThePictureWritesFewRecords) {
    using Draw = void (*)(WmfDc&);
    struct Case {
        const char* name;
        Draw draw;
        std::size_t maxRecords; // after the pen's and font's
    };
    const Case cases[] = {
        {"dotted hairline to a far point",
         [](WmfDc& dc) {
             dc.MoveTo(100, -100);
             dc.LineTo(100, -1000000);
         },
         800},
        {"dotted hairline from a far point",
         [](WmfDc& dc) {
             dc.MoveTo(-600000, -1000000);
             dc.LineTo(600, -600);
         },
         800},
        {"dotted polyline out and back",
         [](WmfDc& dc) {
             const Point path[] = {{100, -100}, {700, -1500000}, {1300, -100}};
             dc.Polyline(path, 3);
         },
         1600},
        {"lines wholly outside",
         [](WmfDc& dc) {
             dc.MoveTo(100, -1000000);
             dc.LineTo(900, -1000000);
             dc.LineTo(900, -3000);
             dc.MoveTo(-5000, 100);
             dc.LineTo(5000, 100);
         },
         0},
        {"shapes and text far off",
         [](WmfDc& dc) {
             dc.Ellipse(95, -1000005, 105, -999995);
             dc.Rectangle(-1000000, -100, -999000, 0);
             dc.TextOut(100, -1000000, "9999.99");
             dc.FillRect(Rect{5000, -100, 5100, 0}, SolidBrush(RGB(1, 2, 3)));
             const Point tri[] = {{0, -900000}, {10, -900000}, {0, -900010}};
             dc.Polygon(tri, 3);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfDc dc(Picture());
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetBkMode(TRANSPARENT);
        // A unit of 0.1 mm is under a pixel of the 96 dpi reference, so this dotted pen goes out
        // as dashes of a solid pen, where a far line could cost a record pair for every dot.
        dc.SelectObject(LogPen{PS_DOT, 1, 0});
        dc.SelectObject(MakeFont(-50, FW_NORMAL, "Times New Roman"));
        // This Finish counts the records the map mode, background mode, pen and font alone write;
        // the later Finish gives the whole file, drawing included.
        const std::size_t before = Parse(dc.Finish()).records.size();
        c.draw(dc);
        const WmfFile f = Parse(dc.Finish());
        // A million units of dots would be tens of thousands of records; the bounds leave room
        // only for the dots within the picture.
        EXPECT_LE(f.records.size() - before, c.maxRecords);
        for (const Point& p : DrawnPoints(f)) {
            // One unit of slack on each side allows for rounding at the cut.
            EXPECT_TRUE(p.x >= kPictureReach.left - 1 && p.x <= kPictureReach.right + 1 &&
                        p.y >= kPictureReach.top - 1 && p.y <= kPictureReach.bottom + 1)
                << p.x << ", " << p.y;
        }
    }
}

// The dashes that show are those of the whole line, in its pattern from its start: a line
// cut to the picture gives the dashes that the same line written whole gives there.
TEST(WmfDc, CutDashesKeepTheLinesPattern) {
    struct Case {
        const char* name;
        std::vector<Point> path;
    };
    const Case cases[] = {
        {"out of the bottom", {{100, 100}, {100, 30000}}},
        {"in from above", {{-20000, -30000}, {1000, 1500}}},
        {"polyline out and back", {{10, 10}, {600, 25000}, {1200, 30}, {1300, 40}}},
    };
    // In the bare files' own coordinates, y downward.
    const Rect picture{0, 0, 1333, 2000};
    auto inside = [&picture](const Stroke& s) {
        return picture.PtInRect({s.x0, s.y0}) && picture.PtInRect({s.x1, s.y1});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // got[0] comes from the file without bounds, which writes these lines whole as they fit
        // the 16-bit range; got[1] has the picture as bounds and so is cut.
        std::vector<Stroke> got[2];
        for (int framed = 0; framed < 2; ++framed) {
            WmfDc::Options o = Bare();
            if (framed) {
                o.bounds = picture;
            }
            WmfDc dc(o);
            dc.SetBkMode(TRANSPARENT);
            dc.SelectObject(LogPen{PS_DASHDOT, 0, 0});
            if (c.path.size() == 2) {
                dc.MoveTo(c.path[0]);
                dc.LineTo(c.path[1]);
            } else {
                dc.Polyline(c.path.data(), static_cast<int>(c.path.size()));
            }
            for (const Stroke& s : StrokesOf(Parse(dc.Finish())).lines) {
                // A dash crossing the edge can differ between the two, cut in one and whole in the
                // other, so only strokes wholly inside are compared.
                if (inside(s)) {
                    got[framed].push_back(s);
                }
            }
        }
        // More than 20 shared dashes keep the comparison from passing on two empty lists.
        EXPECT_GT(got[0].size(), 20u);
        // Equal lists mean the framed file starts the pattern at the line's own start, not where
        // the cut line enters.
        EXPECT_EQ(got[1], got[0]);
    }
}
} // namespace
} // namespace kpx
