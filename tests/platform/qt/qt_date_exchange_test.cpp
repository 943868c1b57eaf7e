// The date exchange: a picker shows the local date of a second count, and a picked date keeps
// the count's time of day.
#include <QDateEdit>
#include <gtest/gtest.h>

#include "platform/local_time.h"
#include "platform/qt/qt_data_exchange.h"
#include "tests/platform/qt/qt_app_fixture.h"

namespace kpx {
namespace {

// Exchanges one second count with a date picker.
struct DatePicker : test::QtAppUser {
    bool Exchange(bool save) {
        return UpdateData(save, prompt, state, [this](DataExchange& dx) { dx.Date(&edit, date); });
    }
    QDateEdit edit;
    std::int64_t date = 0;
    SilentPrompt prompt;
    ExchangeState state;
};

// Converts a local wall-clock time to seconds. A failed conversion fails the test and returns 0 so
// the loop goes on.
std::int64_t Local(int y, int mo, int d, int h, int mi, int s) {
    const std::optional<std::int64_t> t = FromLocal(y, mo, d, h, mi, s);
    EXPECT_TRUE(t.has_value());
    return t.value_or(0);
}

TEST(DataExchangeDate, ShowsTheLocalDateAndKeepsTheTimeOfDayOfWhatIsPicked) {
    struct Case {
        std::int64_t seconds;
        QDate picked;
    };
    // The cases cross a leap day and year ends, at midnight and at the last second of a day.
    const Case cases[] = {
        {Local(2023, 11, 15, 6, 13, 20), QDate(2024, 2, 29)},
        {Local(2013, 5, 1, 23, 59, 59), QDate(2012, 12, 31)},
        {Local(1999, 12, 31, 0, 0, 0), QDate(2000, 1, 1)},
    };
    for (const Case& c : cases) {
        DatePicker p;
        p.date = c.seconds;
        ASSERT_TRUE(p.Exchange(false));
        const std::optional<LocalDateTime> local = ToLocal(c.seconds);
        ASSERT_TRUE(local);
        EXPECT_EQ(p.edit.date(), QDate(local->year, local->month, local->day));
        p.edit.setDate(c.picked);
        ASSERT_TRUE(p.Exchange(true));
        // The picked day must carry the original hour, minute and second.
        EXPECT_EQ(p.date, Local(c.picked.year(), c.picked.month(), c.picked.day(), local->hour,
                                local->minute, local->second));
    }
}

TEST(DataExchangeDate, TheSameDateLeavesTheCountAsItWas) {
    DatePicker p;
    // A value before the epoch is included. A write followed by a read without a change must
    // return the exact count, seconds included.
    for (std::int64_t seconds : {std::int64_t{0}, std::int64_t{1700000001}, std::int64_t{-86399}}) {
        p.date = seconds;
        ASSERT_TRUE(p.Exchange(false));
        ASSERT_TRUE(p.Exchange(true));
        EXPECT_EQ(p.date, seconds);
    }
}

TEST(DataExchangeDate, TheWriteIsTheDialogsOwnAndHandlersIgnoreIt) {
    DatePicker p;
    int acted = 0;
    QObject::connect(&p.edit, &QDateEdit::dateChanged, [&] {
        if (!p.state.IsExchanging())
            ++acted;
    });
    p.date = Local(2020, 6, 1, 12, 0, 0);
    // The exchange's own write to the picker is not counted.
    ASSERT_TRUE(p.Exchange(false));
    EXPECT_EQ(acted, 0);
    // A change made outside an exchange counts as the user's.
    p.edit.setDate(QDate(2020, 6, 2));
    EXPECT_EQ(acted, 1);
}

} // namespace
} // namespace kpx
