// Dialog data exchange between members and Qt controls, one direction per pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <QPointer>

#include "platform/exchange_guard.h"
#include "platform/prompt.h"

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace kpx {

// One pass of exchange. Writing (saveAndValidate false) puts the members into the controls
// while the state's guard is held. Reading takes the controls into the members in call
// order; the first refused field shows its message (MB_OK | MB_ICONEXCLAMATION), gets the
// focus with its text selected, keeps its member's old value, and ends the pass: the calls
// after it do nothing.
class DataExchange {
public:
    DataExchange(bool saveAndValidate, Prompt& prompt, ExchangeState* state = nullptr);
    DataExchange(const DataExchange&) = delete;
    DataExchange& operator=(const DataExchange&) = delete;

    bool IsSaving() const { return m_save; }
    bool Ok() const { return !m_failed; }

    void Text(QLineEdit* edit, int& value);
    void Text(QLineEdit* edit, int& value, int min, int max);
    void Text(QLineEdit* edit, unsigned& value);
    void Text(QLineEdit* edit, unsigned& value, unsigned min, unsigned max);
    void Text(QLineEdit* edit, double& value);
    void Text(QLineEdit* edit, double& value, double min, double max);
    void Text(QLineEdit* edit, float& value);
    void Text(QLineEdit* edit, float& value, float min, float max);
    // maxBytes counts GBK bytes, 0 for no limit. Writing also limits the edit so that typing
    // and pasting stop at the limit on a character boundary.
    void Text(QLineEdit* edit, std::string& value, std::size_t maxBytes = 0);
    void Text(QLabel* label, std::string& value);

    // 0 clear, 1 checked, 2 indeterminate (a tri-state check box).
    void Check(QAbstractButton* button, int& state);
    // The group's buttons in order; index -1 is none checked.
    void Radio(std::span<QAbstractButton* const> group, int& index);
    void Radio(std::initializer_list<QAbstractButton*> group, int& index) {
        Radio(std::span<QAbstractButton* const>(group.begin(), group.size()), index);
    }
    // The selected entry, -1 for none.
    void ComboIndex(QComboBox* combo, int& index);
    // Writing selects the entry with that text (an editable box shows the text as typed);
    // reading takes the shown text.
    void ComboText(QComboBox* combo, std::string& text);
    // A date picker and a count of seconds since 1970: writing shows the local date of the
    // seconds; reading takes the picked date and keeps the member's local time of day (the
    // member stays as it was while the date is the same).
    void Date(QDateEdit* edit, std::int64_t& seconds);

    // The framework's separate range step, after the field's exchange: the member already
    // holds the value, and a value outside the range stays there while the field is refused.
    void MinMax(long long value, long long min, long long max);
    void MinMax(double value, double min, double max);
    // Refuses the field with a message of the caller's.
    void Fail(QWidget* field, std::string_view message);

private:
    template <typename T, typename Parse, typename Format>
    void Number(QLineEdit* edit, T& value, Parse parse, Format format);
    bool Done() const { return m_failed; }

    bool m_save;
    Prompt& m_prompt;
    std::optional<ExchangeGuard> m_guard;
    bool m_failed = false;
    QPointer<QWidget> m_lastField;
};

// Runs exchange once in the given direction; true when no field was refused.
bool UpdateData(bool saveAndValidate, Prompt& prompt, ExchangeState& state,
                const std::function<void(DataExchange&)>& exchange);

} // namespace kpx
