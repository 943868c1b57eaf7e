// Data exchange over QLineEdit, QLabel, check boxes, radio groups and combo boxes.
#include "platform/qt/qt_data_exchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include "platform/data_exchange.h"
#include "platform/local_time.h"

namespace kpx {

namespace {

QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Keeps an edit's text within a GBK byte limit: what is typed or pasted at the cursor is
// cut so that the whole fits, never inside a character.
class GbkLimitValidator : public QValidator {
public:
    GbkLimitValidator(std::size_t maxBytes, QObject* parent)
        : QValidator(parent), m_maxBytes(maxBytes) {}

    void SetLimit(std::size_t maxBytes) { m_maxBytes = maxBytes; }

    // Text within the limit is accepted as is. Otherwise the part after the cursor is kept whole,
    // and the part before it is cut to the bytes left over. For example, with a limit of 10 and 4
    // bytes after the cursor, the text before it keeps at most 6 bytes. A two-byte character that
    // would straddle that boundary is dropped. The cursor ends where the kept part ends.
    State validate(QString& input, int& pos) const override {
        const std::string text = input.toStdString();
        if (GbkByteCount(text) <= m_maxBytes)
            return Acceptable;
        const std::string before = input.left(pos).toStdString();
        const std::string after = input.mid(pos).toStdString();
        const std::size_t afterBytes = GbkByteCount(after);
        // Even cutting everything before the cursor cannot fit the text, so the edit is refused.
        if (afterBytes > m_maxBytes)
            return Invalid;
        const QString kept = ToQt(CutToGbkBytes(before, m_maxBytes - afterBytes));
        input = kept + ToQt(after);
        pos = static_cast<int>(kept.size());
        return Acceptable;
    }

private:
    std::size_t m_maxBytes;
};

// A limit of 0 removes only a GbkLimitValidator. A validator of another kind is left alone, and no
// limit is added over it. validator() returns a const pointer, hence the const_cast to change the
// limit in place.
void LimitEdit(QLineEdit* edit, std::size_t maxBytes) {
    auto* current = dynamic_cast<const GbkLimitValidator*>(edit->validator());
    if (maxBytes == 0) {
        if (current)
            edit->setValidator(nullptr);
        return;
    }
    if (current) {
        const_cast<GbkLimitValidator*>(current)->SetLimit(maxBytes);
    } else if (!edit->validator()) {
        edit->setValidator(new GbkLimitValidator(maxBytes, edit));
    }
}

// Unchecks every button of a group, which exclusive groups do not allow by clicking.
void UncheckAll(std::span<QAbstractButton* const> group) {
    for (QAbstractButton* b : group) {
        if (!b || !b->isChecked())
            continue;
        QButtonGroup* owner = b->group();
        const bool ownerExclusive = owner && owner->exclusive();
        const bool autoExclusive = b->autoExclusive();
        // Both the group's exclusivity and the button's autoExclusive are lifted just long enough
        // to uncheck it, then restored.
        if (ownerExclusive)
            owner->setExclusive(false);
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(autoExclusive);
        if (ownerExclusive)
            owner->setExclusive(true);
    }
}

} // namespace

DataExchange::DataExchange(bool saveAndValidate, Prompt& prompt, ExchangeState* state)
    : m_save(saveAndValidate), m_prompt(prompt) {
    // The guard is taken only when loading with a state given; saving never takes it.
    if (state && !saveAndValidate)
        m_guard.emplace(*state);
}

// Loading writes the formatted value into the edit. Saving parses the edit's text; on failure it
// reports and leaves value untouched. m_lastField lets a following MinMax point at this edit.
template <typename T, typename Parse, typename Format>
void DataExchange::Number(QLineEdit* edit, T& value, Parse parse, Format format) {
    if (Done() || !edit)
        return;
    m_lastField = edit;
    if (!m_save) {
        edit->setText(ToQt(format(value)));
        return;
    }
    const FieldResult<T> result = parse(edit->text().toStdString());
    if (!result.ok()) {
        Fail(edit, result.message);
        return;
    }
    value = *result.value;
}

void DataExchange::Text(QLineEdit* edit, int& value) {
    Number(
        edit, value, [](const std::string& t) { return ParseIntField(t); }, FormatIntField);
}

// The ranged overloads give min and max to the parser, so an out-of-range entry fails like a
// malformed one.
void DataExchange::Text(QLineEdit* edit, int& value, int min, int max) {
    Number(
        edit, value, [=](const std::string& t) { return ParseIntField(t, min, max); },
        FormatIntField);
}

void DataExchange::Text(QLineEdit* edit, unsigned& value) {
    Number(
        edit, value, [](const std::string& t) { return ParseUnsignedField(t); }, FormatIntField);
}

void DataExchange::Text(QLineEdit* edit, unsigned& value, unsigned min, unsigned max) {
    Number(
        edit, value, [=](const std::string& t) { return ParseUnsignedField(t, min, max); },
        FormatIntField);
}

void DataExchange::Text(QLineEdit* edit, double& value) {
    Number(
        edit, value, [](const std::string& t) { return ParseDoubleField(t); }, FormatDoubleField);
}

void DataExchange::Text(QLineEdit* edit, double& value, double min, double max) {
    Number(
        edit, value, [=](const std::string& t) { return ParseDoubleField(t, min, max); },
        FormatDoubleField);
}

void DataExchange::Text(QLineEdit* edit, float& value) {
    Number(
        edit, value, [](const std::string& t) { return ParseFloatField(t); }, FormatFloatField);
}

void DataExchange::Text(QLineEdit* edit, float& value, float min, float max) {
    Number(
        edit, value, [=](const std::string& t) { return ParseFloatField(t, min, max); },
        FormatFloatField);
}

// Loading also installs or updates the byte limit on the edit, and 0 removes it. Saving checks the
// byte count again and fails without changing value.
void DataExchange::Text(QLineEdit* edit, std::string& value, std::size_t maxBytes) {
    if (Done() || !edit)
        return;
    m_lastField = edit;
    if (!m_save) {
        LimitEdit(edit, maxBytes);
        edit->setText(ToQt(value));
        return;
    }
    std::string text = edit->text().toStdString();
    if (maxBytes > 0) {
        if (std::string message = CheckTextLength(text, maxBytes); !message.empty()) {
            Fail(edit, message);
            return;
        }
    }
    value = std::move(text);
}

void DataExchange::Text(QLabel* label, std::string& value) {
    if (Done() || !label)
        return;
    m_lastField = label;
    if (!m_save)
        label->setText(ToQt(value));
    else
        value = label->text().toStdString();
}

// State 2 makes a check box tristate and partially checked, any other nonzero value checks it, and
// 0 unchecks it. Saving maps back to 2, 1 or 0. A button that is not a check box only knows 1 and
// 0.
void DataExchange::Check(QAbstractButton* button, int& state) {
    if (Done() || !button)
        return;
    m_lastField = button;
    auto* box = qobject_cast<QCheckBox*>(button);
    if (!m_save) {
        if (box) {
            if (state == 2)
                box->setTristate(true);
            box->setCheckState(state == 2   ? Qt::PartiallyChecked
                               : state != 0 ? Qt::Checked
                                            : Qt::Unchecked);
        } else {
            button->setChecked(state != 0);
        }
        return;
    }
    if (box)
        state = box->checkState() == Qt::PartiallyChecked ? 2 : box->isChecked() ? 1 : 0;
    else
        state = button->isChecked() ? 1 : 0;
}

void DataExchange::Radio(std::span<QAbstractButton* const> group, int& index) {
    if (Done() || group.empty())
        return;
    m_lastField = group.front();
    if (!m_save) {
        // The chosen button is checked, then any other checked button is unchecked one at a time,
        // since the buttons need not share an exclusive group. An index out of range or on a null
        // entry unchecks them all.
        if (index >= 0 && static_cast<std::size_t>(index) < group.size() && group[index]) {
            group[index]->setChecked(true);
            for (std::size_t i = 0; i < group.size(); ++i) {
                if (group[i] && static_cast<int>(i) != index && group[i]->isChecked())
                    UncheckAll(group.subspan(i, 1));
            }
        } else {
            UncheckAll(group);
        }
        return;
    }
    // Saving gives the first checked button's index, or -1 when none is checked.
    index = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (group[i] && group[i]->isChecked()) {
            index = static_cast<int>(i);
            break;
        }
    }
}

void DataExchange::ComboIndex(QComboBox* combo, int& index) {
    if (Done() || !combo)
        return;
    m_lastField = combo;
    if (!m_save)
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    else
        index = combo->currentIndex();
}

void DataExchange::ComboText(QComboBox* combo, std::string& text) {
    if (Done() || !combo)
        return;
    m_lastField = combo;
    if (m_save) {
        text = combo->currentText().toStdString();
        return;
    }
    const QString wanted = ToQt(text);
    // The exact, case-sensitive match is tried first. An editable combo without one shows the text
    // as edit text with no item selected.
    int found = combo->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0 && combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(wanted);
        return;
    }
    if (found < 0 && !wanted.isEmpty())
        found = combo->findText(wanted, Qt::MatchStartsWith);
    combo->setCurrentIndex(found);
}

void DataExchange::Date(QDateEdit* edit, std::int64_t& seconds) {
    if (Done() || !edit)
        return;
    m_lastField = edit;
    const std::optional<LocalDateTime> local = ToLocal(seconds);
    if (!m_save) {
        // A count the C library cannot place shows the picker's earliest date.
        edit->setDate(local ? QDate(local->year, local->month, local->day) : edit->minimumDate());
        return;
    }
    // Only the date is edited. The old time of day is kept, or midnight when the old count cannot
    // be placed. An unchanged date leaves seconds exactly as it was. An invalid date, or one
    // FromLocal cannot convert, changes nothing.
    const QDate picked = edit->date();
    if (!picked.isValid())
        return;
    if (local && picked == QDate(local->year, local->month, local->day))
        return;
    const int hour = local ? local->hour : 0;
    const int minute = local ? local->minute : 0;
    const int second = local ? local->second : 0;
    if (const std::optional<std::int64_t> value =
            FromLocal(picked.year(), picked.month(), picked.day(), hour, minute, second))
        seconds = *value;
}

// This runs only while saving and before any failure. It checks the value the previous exchange
// read and reports against that field.
void DataExchange::MinMax(long long value, long long min, long long max) {
    if (Done() || !m_save)
        return;
    if (std::string message = CheckRange(value, min, max); !message.empty())
        Fail(m_lastField, message);
}

void DataExchange::MinMax(double value, double min, double max) {
    if (Done() || !m_save)
        return;
    if (std::string message = CheckRange(value, min, max); !message.empty())
        Fail(m_lastField, message);
}

// Only the first failure is reported; later ones return at Done(). Focus moves to the field, and a
// line edit's text is selected for retyping.
void DataExchange::Fail(QWidget* field, std::string_view message) {
    if (Done())
        return;
    m_failed = true;
    m_prompt.MessageBox(message, {}, MB_OK | MB_ICONEXCLAMATION);
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

// Runs one exchange pass and returns whether every field passed.
bool UpdateData(bool saveAndValidate, Prompt& prompt, ExchangeState& state,
                const std::function<void(DataExchange&)>& exchange) {
    DataExchange dx(saveAndValidate, prompt, &state);
    exchange(dx);
    return dx.Ok();
}

} // namespace kpx
