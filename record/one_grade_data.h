// One load grade: a growable array of readings.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>

#include "platform/object.h"
#include "record/reading_rec.h"

namespace kpx {

// Frees a grade's block of readings, unless the block lies in the grade's own allocation and
// goes with it.
struct ReadingBlockDeleter {
    bool inGrade = false;
    void operator()(READING_REC* p) const {
        if (!inGrade)
            ::operator delete(p);
    }
};

class COneGradeData : public CObject {
public:
    COneGradeData() = default;
    COneGradeData(const COneGradeData& other);
    COneGradeData& operator=(const COneGradeData& other);
    ~COneGradeData() override = default;

    // A grade of n readings, left unwritten as SetSizeForOverwrite leaves them, whose first
    // block lies in the grade's own allocation: one allocation for a grade read from a file.
    static std::unique_ptr<COneGradeData> WithReadings(int n);
    // Every grade, made either way, goes back to the global operator delete whole.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* p) { ::operator delete(p); }

    // n = 0 frees the block. Growing within the capacity zero-fills; beyond it the block grows
    // by the grow-by step (automatic when 0: size / 8 within 4..1024), or to n if larger.
    // growBy -1 keeps the current step.
    void SetSize(int n, int growBy = -1);
    // As SetSize keeping the step, but the readings past the old size are left unwritten: the
    // caller writes each of them before anything reads it. Returns the first reading.
    READING_REC* SetSizeForOverwrite(int n);
    int GetSize() const { return m_size; }
    int GetCapacity() const { return m_capacity; }

    int Add(const READING_REC& reading);
    // Positions must be valid (0 <= pos < size).
    void GetAt(int pos, READING_REC& out) const {
        assert(pos >= 0 && pos < m_size);
        out = m_data[pos];
    }
    void SetAt(int pos, const READING_REC& reading) {
        assert(pos >= 0 && pos < m_size);
        m_data[pos] = reading;
    }
    const READING_REC& operator[](int pos) const { return m_data[pos]; }
    READING_REC& operator[](int pos) { return m_data[pos]; }
    // Past the end, the size becomes pos + count (zero-filled between).
    void InsertAt(int pos, const READING_REC& reading, int count = 1);
    void RemoveAt(int pos, int count = 1);

    // The reading count in the archive's count encoding, then the raw 152-byte readings.
    void Serialize(Archive& ar) override;
    std::string_view GetRuntimeClassName() const override { return kClassName; }
    static constexpr std::string_view kClassName = "COneGradeData";

private:
    // Raw storage: a new block is not zero-filled when its readings are about to be written.
    using Block = std::unique_ptr<READING_REC[], ReadingBlockDeleter>;
    static Block NewBlock(int capacity);
    void Resize(int n, bool zeroFill);

    Block m_data;
    int m_size = 0;
    int m_capacity = 0;
    int m_growBy = 0;
};

} // namespace kpx
