// The form's controls as data, onto Qt controls and back.
#include "forms/qt/form_binder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include "forms/param_form.h"
#include "platform/data_exchange.h"
#include "platform/qt/qt_data_exchange.h"

namespace kpx {

namespace {

// Entries keep their order, so the combo's row indexes match the entry indexes Push compares and
// fills.
QStringList ToQt(const std::vector<std::string>& entries) {
    QStringList list;
    for (const std::string& e : entries)
        list << QString::fromStdString(e);
    return list;
}

} // namespace

FormBinder::FormBinder(CParamForm& form, Prompt& prompt, QObject* parent)
    : QObject(parent), m_form(form), m_prompt(prompt) {}

// A later Add with the same id replaces the earlier entry.
void FormBinder::Add(int id, Kind kind, QWidget* widget) {
    m_entries[id] = Entry{kind, widget};
}

// Changes made while the form writes its own controls are dropped, so OnControlChanged hears only
// the user's changes.
void FormBinder::Report(int id) {
    if (!m_form.Exchange().IsExchanging())
        emit changed(id);
}

void FormBinder::Edit(int id, QLineEdit* edit) {
    Add(id, Kind::Edit, edit);
    connect(edit, &QLineEdit::textChanged, this, [this, id, edit] {
        // textChanged also fires when the binder sets the text itself, hence the exchange check.
        if (m_form.Exchange().IsExchanging())
            return;
        // A text from a file that was longer than the edit takes was shown without the
        // limit; once the user has brought it within, typing is limited again.
        const std::size_t limit = m_form.Controls().Limit(id);
        // m_limited holds the ids whose edit has its byte limit on. Example: limit 15, a file's
        // 20-byte text was shown without it; once the user deletes down to 15 GBK bytes, the text
        // is written back once with the limit, under a guard so that write is not reported again.
        if (limit > 0 && !m_limited.count(id) &&
            GbkByteCount(edit->text().toStdString()) <= limit) {
            const ExchangeGuard guard(m_form.Exchange());
            DataExchange dx(false, m_prompt);
            std::string text = edit->text().toStdString();
            // Writing the text back can move the cursor, so its place is kept and restored.
            const int cursor = edit->cursorPosition();
            dx.Text(edit, text, limit);
            edit->setCursorPosition(cursor);
            m_limited.insert(id);
        }
        // Reported on every user keystroke, including the one that put the limit back on.
        emit changed(id);
    });
    // The filter is what turns the edit's focus-out into focusLost.
    edit->installEventFilter(this);
}

bool FormBinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_form.Exchange().IsExchanging()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box, a menu or another window taking the focus is no leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Only edits are looked up here; a date reports its leaving through editingFinished
            // instead.
            for (const auto& [id, entry] : m_entries) {
                if (entry.kind == Kind::Edit && entry.widget.data() == watched) {
                    // Told once the focus has moved: a message box and the focus going back
                    // from inside the edit's own focus-out would leave it without a cursor.
                    QMetaObject::invokeMethod(
                        this, [this, id] { emit focusLost(id); }, Qt::QueuedConnection);
                    break;
                }
            }
        }
    }
    // The event is never consumed: the edit still handles its own focus-out.
    return QObject::eventFilter(watched, event);
}

void FormBinder::Label(int id, QLabel* label) {
    Add(id, Kind::Label, label);
}

void FormBinder::Check(int id, QAbstractButton* button) {
    Add(id, Kind::Check, button);
    // clicked comes from the user, not from setChecked; Report still drops any during an exchange.
    connect(button, &QAbstractButton::clicked, this, [this, id] { Report(id); });
}

void FormBinder::Radios(std::initializer_list<std::pair<int, QAbstractButton*>> buttons) {
    if (buttons.size() == 0)
        return;
    // The group's first id stands for the whole group: only that button is Kind::Radio, the rest
    // are Kind::Look, so Pull and Push skip them one by one and exchange the group's value through
    // m_groups.
    Group group{buttons.begin()->first, {}};
    // Each group exclusive on its own, whichever widget holds its buttons.
    auto* exclusive = new QButtonGroup(this);
    for (const auto& [id, button] : buttons) {
        Add(id, id == group.firstId ? Kind::Radio : Kind::Look, button);
        group.buttons.push_back(button);
        exclusive->addButton(button);
        const int first = group.firstId;
        // A click on any button reports the first id, as OnControlChanged expects of a radio
        // group.
        connect(button, &QAbstractButton::clicked, this, [this, first] { Report(first); });
    }
    m_groups.push_back(std::move(group));
}

void FormBinder::List(int id, QComboBox* combo) {
    Add(id, Kind::List, combo);
    // activated fires only on the user's choice, not on index changes Push makes.
    connect(combo, &QComboBox::activated, this, [this, id] { Report(id); });
}

void FormBinder::Date(int id, QDateEdit* edit) {
    Add(id, Kind::Date, edit);
    // dateChanged also fires on dates Push writes; Report filters those out.
    connect(edit, &QDateEdit::dateChanged, this, [this, id] { Report(id); });
    // A date's leaving is told when its editing finishes, directly rather than queued as for
    // edits.
    connect(edit, &QDateEdit::editingFinished, this, [this, id] {
        if (!m_form.Exchange().IsExchanging())
            emit focusLost(id);
    });
}

void FormBinder::Look(int id, QWidget* widget) {
    Add(id, Kind::Look, widget);
}

QWidget* FormBinder::Widget(int id) const {
    const auto it = m_entries.find(id);
    // Null for an unknown id; Pull and Push likewise skip an entry whose widget pointer is null.
    return it == m_entries.end() ? nullptr : it->second.widget.data();
}

// Widgets into FormControls: edits as typed text, checks and lists as ints, dates, then each radio
// group under its first id; labels and looks are not read.
void FormBinder::Pull() {
    FormControls& ctl = m_form.Controls();
    DataExchange dx(true, m_prompt);
    for (const auto& [id, entry] : m_entries) {
        QWidget* w = entry.widget.data();
        if (!w)
            continue;
        switch (entry.kind) {
        case Kind::Edit: {
            std::string text;
            dx.Text(static_cast<QLineEdit*>(w), text);
            ctl.SetTyped(id, std::move(text));
            break;
        }
        case Kind::Check: {
            int value = 0;
            dx.Check(static_cast<QAbstractButton*>(w), value);
            ctl.SetValue(id, value);
            break;
        }
        case Kind::List: {
            // -1 is the start value for a list.
            int value = -1;
            dx.ComboIndex(static_cast<QComboBox*>(w), value);
            ctl.SetValue(id, value);
            break;
        }
        case Kind::Date: {
            // Starts from the stored date, so the exchange reads into the control's current value.
            std::int64_t date = ctl.Date(id);
            dx.Date(static_cast<QDateEdit*>(w), date);
            ctl.SetDate(id, date);
            break;
        }
        case Kind::Radio:
        case Kind::Label:
        case Kind::Look:
            break;
        }
    }
    // Groups are read after the entries, each from -1, into the id of their first button.
    for (const Group& g : m_groups) {
        int value = -1;
        dx.Radio(g.buttons, value);
        ctl.SetValue(g.firstId, value);
    }
}

// The guard lasts for the whole push, so none of the signals that the writes below raise are
// reported as user changes.
void FormBinder::Push() {
    const FormControls& ctl = m_form.Controls();
    const ExchangeGuard guard(m_form.Exchange());
    DataExchange dx(false, m_prompt, &m_form.Exchange());
    for (const auto& [id, entry] : m_entries) {
        QWidget* w = entry.widget.data();
        if (!w)
            continue;
        switch (entry.kind) {
        case Kind::Edit: {
            auto* edit = static_cast<QLineEdit*>(w);
            std::string text = ctl.Text(id);
            const std::size_t limit = ctl.Limit(id);
            // A longer text (from a file) is shown whole and refused at the commit, so that
            // nothing of it is lost unseen.
            const bool fits = limit == 0 || GbkByteCount(text) <= limit;
            // An edit already limited and showing the same text is left alone, so its cursor stays
            // where the user put it.
            if (!m_limited.count(id) || edit->text() != QString::fromStdString(text)) {
                // A text that fits is written with its limit and joins m_limited; a longer one is
                // written with limit 0 and leaves it, so the textChanged handler can put the limit
                // back once the user shortens it.
                dx.Text(edit, text, fits ? limit : 0);
                if (fits)
                    m_limited.insert(id);
                else
                    m_limited.erase(id);
            }
            const bool readOnly = ctl.IsReadOnly(id);
            // The palette changes only when the read-only state does; it takes the parent's Window
            // colour when locked and its Base colour when not, so the edit must have a parent
            // widget.
            if (edit->isReadOnly() != readOnly) {
                edit->setReadOnly(readOnly);
                // A locked edit looks locked, on the face colour as the system draws it.
                QPalette palette = edit->palette();
                const QPalette& around = edit->parentWidget()->palette();
                palette.setColor(QPalette::Base,
                                 around.color(readOnly ? QPalette::Window : QPalette::Base));
                edit->setPalette(palette);
            }
            break;
        }
        case Kind::Label: {
            std::string text = ctl.Text(id);
            dx.Text(static_cast<QLabel*>(w), text);
            break;
        }
        case Kind::Check: {
            int value = ctl.Value(id);
            dx.Check(static_cast<QAbstractButton*>(w), value);
            break;
        }
        case Kind::List: {
            auto* combo = static_cast<QComboBox*>(w);
            const QStringList entries = ToQt(ctl.Entries(id));
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
            // The combo is refilled only when its items differ, since clearing it drops its
            // current index; the index is set afterwards either way.
            if (shown != entries) {
                combo->clear();
                combo->addItems(entries);
            }
            int value = ctl.Value(id);
            dx.ComboIndex(combo, value);
            break;
        }
        case Kind::Date: {
            std::int64_t date = ctl.Date(id);
            dx.Date(static_cast<QDateEdit*>(w), date);
            break;
        }
        case Kind::Radio:
        case Kind::Look:
            break;
        }
        // Visibility and enabling are applied to every kind, labels and looks included; hidden is
        // toggled only when it differs.
        const bool visible = ctl.IsVisible(id);
        if (w->isHidden() == visible)
            w->setHidden(!visible);
        w->setEnabled(ctl.IsEnabled(id));
    }
    // Groups are written after the entries, each from the value of its first id.
    for (const Group& g : m_groups) {
        int value = ctl.Value(g.firstId);
        dx.Radio(g.buttons, value);
    }
}

} // namespace kpx
