// Marks the time in which a dialog writes its own controls, so change handlers can ignore it.
#pragma once

namespace kpx {

// One per dialog or form. Handlers of change notifications return at once while
// IsExchanging() is true.
class ExchangeState {
public:
    bool IsExchanging() const { return m_depth > 0; }

private:
    friend class ExchangeGuard;
    int m_depth = 0;
};

// Held while controls are written; guards nest.
class ExchangeGuard {
public:
    explicit ExchangeGuard(ExchangeState& state) : m_state(state) { ++m_state.m_depth; }
    ~ExchangeGuard() { --m_state.m_depth; }
    ExchangeGuard(const ExchangeGuard&) = delete;
    ExchangeGuard& operator=(const ExchangeGuard&) = delete;

private:
    ExchangeState& m_state;
};

} // namespace kpx
