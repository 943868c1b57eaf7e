// One load grade: a growable array of readings.
#include "record/one_grade_data.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/archive.h"

namespace kpx {

namespace {
// A factory for the class name is registered during static initialisation.
const bool kRegistered = RegisterRuntimeClass(COneGradeData::kClassName,
                                              [] { return std::make_unique<COneGradeData>(); });
} // namespace

// The copy's capacity is the larger of the other's size and its step. Size 5, capacity 20 and step
// 0 give capacity 5; size 0 gives no block.
COneGradeData::COneGradeData(const COneGradeData& other) : CObject(), m_growBy(other.m_growBy) {
    (void)kRegistered;
    std::copy_n(other.m_data.get(), other.m_size, SetSizeForOverwrite(other.m_size));
}

// The guard is needed because resizing can free or replace the block being copied from.
COneGradeData& COneGradeData::operator=(const COneGradeData& other) {
    if (this != &other) {
        m_growBy = other.m_growBy;
        std::copy_n(other.m_data.get(), other.m_size, SetSizeForOverwrite(other.m_size));
    }
    return *this;
}

// One allocation holds the grade, padded up to READING_REC's alignment, followed by n readings.
// The in-grade deleter leaves that part to the grade's own delete. If the array later grows into a
// separate block, the old in-grade space simply goes unused.
std::unique_ptr<COneGradeData> COneGradeData::WithReadings(int n) {
    if (n <= 0)
        return std::make_unique<COneGradeData>();
    constexpr std::size_t kHead = (sizeof(COneGradeData) + alignof(READING_REC) - 1) /
                                  alignof(READING_REC) * alignof(READING_REC);
    void* storage = ::operator new(kHead + sizeof(READING_REC) * static_cast<std::size_t>(n));
    std::unique_ptr<COneGradeData> grade(::new (storage) COneGradeData());
    auto* readings = reinterpret_cast<READING_REC*>(static_cast<std::byte*>(storage) + kHead);
    grade->m_data = Block(readings, ReadingBlockDeleter{true});
    grade->m_size = n;
    grade->m_capacity = n;
    return grade;
}

COneGradeData::Block COneGradeData::NewBlock(int capacity) {
    // READING_REC is an implicit-lifetime type: the readings begin as they are written.
    return Block(static_cast<READING_REC*>(
        ::operator new(sizeof(READING_REC) * static_cast<std::size_t>(capacity))));
}

// The step is changed before resizing, so a new step already applies to this growth.
void COneGradeData::SetSize(int n, int growBy) {
    assert(n >= 0);
    if (growBy >= 0)
        m_growBy = growBy;
    Resize(n, true);
}

READING_REC* COneGradeData::SetSizeForOverwrite(int n) {
    assert(n >= 0);
    Resize(n, false);
    return m_data.get();
}

// A negative n frees the block as 0 does. Shrinking keeps the block and its capacity.
void COneGradeData::Resize(int n, bool zeroFill) {
    if (n <= 0) {
        m_data = Block(); // and the deleter of a separate block
        m_size = 0;
        m_capacity = 0;
        return;
    }
    if (!m_data) {
        // The first block is exactly as large as asked, or one grow-by step.
        const int capacity = std::max(n, m_growBy);
        m_data = NewBlock(capacity);
        m_capacity = capacity;
        m_size = 0;
    } else if (n > m_capacity) {
        // The automatic step for size 100 is 100 / 8 = 12, so capacity 100 grows to max(n, 112).
        // Size 20 gives 2, raised to the minimum of 4.
        const int step = m_growBy != 0 ? m_growBy : std::clamp(m_size / 8, 4, 1024);
        const int capacity = std::max(n, m_capacity + step);
        Block block = NewBlock(capacity);
        std::copy_n(m_data.get(), m_size, block.get());
        m_data = std::move(block);
        m_capacity = capacity;
    }
    // Only readings past the old size are zero-filled, including any that a shrink left behind
    // within the capacity.
    if (zeroFill && n > m_size)
        std::fill(m_data.get() + m_size, m_data.get() + n, READING_REC{});
    m_size = n;
}

// This returns the new reading's index: at size 4 it returns 4 and the size becomes 5.
int COneGradeData::Add(const READING_REC& reading) {
    const int pos = m_size;
    // The reading may live in this array; copy it before the block can move.
    const READING_REC copy = reading;
    SetSizeForOverwrite(pos + 1)[pos] = copy;
    return pos;
}

// At size 3, pos 1 with count 2 moves readings 1 and 2 to 3 and 4, then writes the reading at 1
// and 2. At size 2, pos 5 with count 1 gives size 6, with readings 2 to 4 zeroed.
void COneGradeData::InsertAt(int pos, const READING_REC& reading, int count) {
    assert(pos >= 0 && count > 0);
    const READING_REC copy = reading;
    if (pos >= m_size) {
        SetSize(pos + count);
    } else {
        const int oldSize = m_size;
        SetSizeForOverwrite(m_size + count);
        std::move_backward(m_data.get() + pos, m_data.get() + oldSize,
                           m_data.get() + oldSize + count);
    }
    std::fill(m_data.get() + pos, m_data.get() + pos + count, copy);
}

// The capacity is kept, and a count of 0 changes nothing.
void COneGradeData::RemoveAt(int pos, int count) {
    assert(pos >= 0 && count >= 0 && pos + count <= m_size);
    std::move(m_data.get() + pos + count, m_data.get() + m_size, m_data.get() + pos);
    m_size -= count;
}

void COneGradeData::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint64_t>(m_size));
        ar.Write(m_data.get(), sizeof(READING_REC) * static_cast<std::size_t>(m_size));
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    // Refuse a count the archive cannot hold before allocating for it.
    if (count > ar.Remaining() / sizeof(READING_REC))
        throw ArchiveError("reading count exceeds the archive");
    // The zero fill from SetSize is overwritten by the read. A count of 0 frees the block.
    SetSize(static_cast<int>(count));
    ar.Read(m_data.get(), sizeof(READING_REC) * static_cast<std::size_t>(count));
}

} // namespace kpx
