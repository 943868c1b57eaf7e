// The grades of one test, in grade order.
#include "record/test_data.h"

#include <cstdint>
#include <cstdlib>

namespace kpx {

// Copying is done by the assignment operator, which starts here from an empty list.
CTestData::CTestData(const CTestData& other) {
    *this = other;
}

CTestData& CTestData::operator=(const CTestData& other) {
    // Self-assignment returns at once; it would otherwise only copy the grades again.
    if (this == &other)
        return *this;
    // The copies are built in a separate vector and moved in only at the end, so m_grades keeps
    // its old grades if a copy throws. Each grade is copied, so the two objects share no grade.
    std::vector<std::unique_ptr<COneGradeData>> grades;
    grades.reserve(other.m_grades.size());
    for (const auto& g : other.m_grades)
        grades.push_back(std::make_unique<COneGradeData>(*g));
    m_grades = std::move(grades);
    return *this;
}

COneGradeData* CTestData::GetGrade(int g) {
    // Negative indexes and indexes at or past the count both give null. This check is what makes
    // the cast to size_t below safe to index with.
    if (g < 0 || g >= GetGradeCount())
        return nullptr;
    return m_grades[static_cast<std::size_t>(g)].get();
}

const COneGradeData* CTestData::GetGrade(int g) const {
    if (g < 0 || g >= GetGradeCount())
        return nullptr;
    return m_grades[static_cast<std::size_t>(g)].get();
}

void CTestData::AddTail(std::unique_ptr<COneGradeData> grade) {
    // A null grade is dropped. Every path that adds to m_grades stores a grade, so the other
    // methods dereference grades without testing for null.
    if (grade)
        m_grades.push_back(std::move(grade));
}

void CTestData::GetExtremes(int& maxAbsLoad, double& maxAverage, double& minAverage) const {
    maxAbsLoad = 0;
    maxAverage = 0.0;
    minAverage = 0.0;
    for (const auto& grade : m_grades) {
        // Empty grades are skipped; indexing their first reading would go out of range.
        const int n = grade->GetSize();
        if (n <= 0)
            continue;
        READING_REC work = (*grade)[0];
        for (int i = 0; i < n; ++i) {
            // The flag of the reading read last decides: an unloading grade gives its last.
            work = (*grade)[work.loading != 0 ? i : n - 1];
            // The load is widened before the absolute value and clamped after it. For example, a
            // load of INT32_MIN gives 2147483648, which is stored as 2147483647.
            const long long wide = std::llabs(static_cast<long long>(work.load));
            const int absLoad = wide > INT32_MAX ? INT32_MAX : static_cast<int>(wide);
            if (absLoad > maxAbsLoad)
                maxAbsLoad = absLoad;
            // Both averages start at 0.0, so a reading can only widen the range away from zero.
            if (work.average > maxAverage)
                maxAverage = work.average;
            if (work.average < minAverage)
                minAverage = work.average;
        }
    }
}

// An empty grade also gives 0.0.
double CTestData::GetGradeSettlement(int g) const {
    const COneGradeData* grade = GetGrade(g);
    if (!grade || grade->GetSize() == 0)
        return 0.0;
    return (*grade)[grade->GetSize() - 1].average;
}

bool CTestData::GetReading(READING_REC& out, int g, int r) const {
    const COneGradeData* grade = GetGrade(g);
    if (!grade)
        return false;
    if (r >= 0 && r < grade->GetSize())
        grade->GetAt(r, out);
    return true;
}

// Like GetReading, this returns true whenever grade g exists, even when r is out of range and
// nothing is written.
bool CTestData::SetReading(const READING_REC& reading, int g, int r) {
    COneGradeData* grade = GetGrade(g);
    if (!grade)
        return false;
    if (r >= 0 && r < grade->GetSize())
        grade->SetAt(r, reading);
    return true;
}

int CTestData::GetLoadGradeCount() const {
    // Empty grades are not counted.
    int count = 0;
    for (const auto& grade : m_grades)
        if (grade->GetSize() > 0 && (*grade)[0].loading == 1)
            ++count;
    return count;
}

int CTestData::GetReadingCount(int g) const {
    const COneGradeData* grade = GetGrade(g);
    return grade ? grade->GetSize() : 0;
}

int CTestData::GetGradeLoad(int g) const {
    const COneGradeData* grade = GetGrade(g);
    // An empty grade also gives -1.
    if (!grade || grade->GetSize() == 0)
        return -1;
    return (*grade)[0].load;
}

int CTestData::GetGradeTime(int g) const {
    const COneGradeData* grade = GetGrade(g);
    // An empty grade also gives -1.
    if (!grade || grade->GetSize() == 0)
        return -1;
    return (*grade)[grade->GetSize() - 1].minutes;
}

namespace {
// Grade numbers of a read file are taken as stored and may lie at the ends of the range;
// they wrap there, as the stored 32 bits do.
void ShiftGradeNumbers(COneGradeData& grade, int delta) {
    // The addition is done in unsigned 32 bits, so it cannot overflow as a signed value. For
    // example, INT32_MIN shifted by -1 becomes INT32_MAX.
    for (int i = 0; i < grade.GetSize(); ++i)
        grade[i].grade = static_cast<std::int32_t>(static_cast<std::uint32_t>(grade[i].grade) +
                                                   static_cast<std::uint32_t>(delta));
}
} // namespace

void CTestData::DeleteGrade(int g) {
    if (!GetGrade(g))
        return;
    // Every grade after g has its readings' grade numbers lowered by one before g is erased. For
    // example, deleting grade 1 of four turns the numbers of grades 2 and 3 into 1 and 2.
    for (int k = g + 1; k < GetGradeCount(); ++k)
        ShiftGradeNumbers(*m_grades[static_cast<std::size_t>(k)], -1);
    m_grades.erase(m_grades.begin() + g);
}

void CTestData::InsertGradeAfter(int g) {
    const COneGradeData* grade = GetGrade(g);
    if (!grade || grade->GetSize() == 0)
        return;
    const int n = grade->GetSize();
    const READING_REC first = (*grade)[0];
    // A grade with one reading uses that reading's time for both added readings.
    const READING_REC second = n > 1 ? (*grade)[1] : first;
    READING_REC copy = (*grade)[n - 1];
    // Both added readings keep every field of g's last reading except grade and minutes.
    copy.grade = g + 1;

    auto added = std::make_unique<COneGradeData>();
    copy.minutes = first.minutes;
    added->Add(copy);
    copy.minutes = second.minutes;
    added->Add(copy);
    // The new grade sits at g + 1. Only the grades that were after g, now from g + 2 on, get their
    // numbers raised. For example, inserting after grade 1 of four leaves the old grades 2 and 3
    // at positions 3 and 4, numbered 3 and 4.
    m_grades.insert(m_grades.begin() + g + 1, std::move(added));

    for (int k = g + 2; k < GetGradeCount(); ++k)
        ShiftGradeNumbers(*m_grades[static_cast<std::size_t>(k)], +1);
}

void CTestData::InsertReading(int g, int r) {
    COneGradeData* grade = GetGrade(g);
    if (!grade || r < 0 || r >= grade->GetSize())
        return;
    // The copy of reading r goes in at r, and the original moves to r + 1.
    grade->InsertAt(r, (*grade)[r]);
}

void CTestData::DeleteReading(int g, int r) {
    COneGradeData* grade = GetGrade(g);
    if (!grade || r < 0 || r >= grade->GetSize())
        return;
    grade->RemoveAt(r);
}

int CTestData::GetTotalReadingCount() const {
    int total = 0;
    for (const auto& grade : m_grades)
        total += grade->GetSize();
    return total;
}

int CTestData::GetTimePointCount() const {
    // Grades of 3 and 4 readings give 1 + 2 + 3 = 6. No grades gives 1, and each empty grade
    // subtracts one.
    int points = 1;
    for (const auto& grade : m_grades)
        points += grade->GetSize() - 1;
    return points;
}

} // namespace kpx
