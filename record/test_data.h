// The grades of one test, in grade order; grade 0 is the zero-load grade.
#pragma once

#include <memory>
#include <vector>

#include "record/one_grade_data.h"

namespace kpx {

class CTestData {
public:
    CTestData() = default;
    CTestData(const CTestData& other);
    CTestData& operator=(const CTestData& other);
    CTestData(CTestData&&) noexcept = default;
    CTestData& operator=(CTestData&&) noexcept = default;
    ~CTestData() = default;

    // Largest |load|, and the largest (never below 0) and smallest (never above 0) average; an
    // unloading grade contributes only its last reading.
    void GetExtremes(int& maxAbsLoad, double& maxAverage, double& minAverage) const;
    // Average of the grade's last reading; 0.0 when the grade does not exist.
    double GetGradeSettlement(int g) const;
    // False when grade g does not exist; true otherwise, even when r was out of range and
    // nothing was copied.
    bool GetReading(READING_REC& out, int g, int r) const;
    bool SetReading(const READING_REC& reading, int g, int r);

    int GetGradeCount() const { return static_cast<int>(m_grades.size()); }
    // Grades whose first reading has loading flag exactly 1.
    int GetLoadGradeCount() const;
    int GetReadingCount(int g) const;
    int GetGradeLoad(int g) const; // -1 when grade g does not exist
    int GetGradeTime(int g) const; // minutes of the last reading; -1 when g does not exist

    void DeleteAllGrades() { m_grades.clear(); }
    // Later grades are renumbered.
    void DeleteGrade(int g);
    // A new grade after g repeating g's last reading at g's first two times; later grades are
    // renumbered.
    void InsertGradeAfter(int g);
    // Doubles reading r of grade g; r must be valid.
    void InsertReading(int g, int r);
    // r must be valid.
    void DeleteReading(int g, int r);

    int GetTotalReadingCount() const;
    // 1 + the sum over grades of (readings - 1).
    int GetTimePointCount() const;

    // The grade at position g, or null when it does not exist.
    COneGradeData* GetGrade(int g);
    const COneGradeData* GetGrade(int g) const;
    // Appends a grade; the list owns it.
    void AddTail(std::unique_ptr<COneGradeData> grade);

private:
    std::vector<std::unique_ptr<COneGradeData>> m_grades;
};

} // namespace kpx
