// One load grade: a growable array of readings.
#include "record/one_grade_data.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/archive.h"

namespace kpx {

namespace {
const bool kRegistered = RegisterRuntimeClass(COneGradeData::kClassName,
                                              [] { return std::make_unique<COneGradeData>(); });
} // namespace

COneGradeData::COneGradeData(const COneGradeData& other) : CObject(), m_growBy(other.m_growBy) {
    (void)kRegistered;
    SetSize(other.m_size);
    std::copy_n(other.m_data.get(), other.m_size, m_data.get());
}

COneGradeData& COneGradeData::operator=(const COneGradeData& other) {
    if (this != &other) {
        m_growBy = other.m_growBy;
        SetSize(other.m_size);
        std::copy_n(other.m_data.get(), other.m_size, m_data.get());
    }
    return *this;
}

void COneGradeData::SetSize(int n, int growBy) {
    assert(n >= 0);
    if (growBy >= 0)
        m_growBy = growBy;
    if (n <= 0) {
        m_data.reset();
        m_size = 0;
        m_capacity = 0;
        return;
    }
    if (!m_data) {
        // The first block is exactly as large as asked, or one grow-by step.
        const int capacity = std::max(n, m_growBy);
        m_data = std::make_unique<READING_REC[]>(capacity);
        m_capacity = capacity;
    } else if (n > m_capacity) {
        const int step = m_growBy != 0 ? m_growBy : std::clamp(m_size / 8, 4, 1024);
        const int capacity = std::max(n, m_capacity + step);
        auto block = std::make_unique<READING_REC[]>(capacity);
        std::copy_n(m_data.get(), m_size, block.get());
        m_data = std::move(block);
        m_capacity = capacity;
    } else if (n > m_size) {
        std::fill(m_data.get() + m_size, m_data.get() + n, READING_REC{});
    }
    m_size = n;
}

int COneGradeData::Add(const READING_REC& reading) {
    const int pos = m_size;
    // The reading may live in this array; copy it before the block can move.
    const READING_REC copy = reading;
    SetSize(pos + 1);
    m_data[pos] = copy;
    return pos;
}

void COneGradeData::GetAt(int pos, READING_REC& out) const {
    assert(pos >= 0 && pos < m_size);
    out = m_data[pos];
}

void COneGradeData::SetAt(int pos, const READING_REC& reading) {
    assert(pos >= 0 && pos < m_size);
    m_data[pos] = reading;
}

void COneGradeData::InsertAt(int pos, const READING_REC& reading, int count) {
    assert(pos >= 0 && count > 0);
    const READING_REC copy = reading;
    if (pos >= m_size) {
        SetSize(pos + count);
    } else {
        const int oldSize = m_size;
        SetSize(m_size + count);
        std::move_backward(m_data.get() + pos, m_data.get() + oldSize,
                           m_data.get() + oldSize + count);
    }
    std::fill(m_data.get() + pos, m_data.get() + pos + count, copy);
}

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
    SetSize(static_cast<int>(count));
    ar.Read(m_data.get(), sizeof(READING_REC) * static_cast<std::size_t>(count));
}

} // namespace kpx
