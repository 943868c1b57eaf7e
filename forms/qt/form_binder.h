// Mirrors a form's FormControls onto its Qt controls and reports what the user changes.
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace kpx {

class CParamForm;
class Prompt;

class FormBinder : public QObject {
    Q_OBJECT

public:
    FormBinder(CParamForm& form, Prompt& prompt, QObject* parent = nullptr);

    void Edit(int id, QLineEdit* edit);
    // A label whose text the form sets.
    void Label(int id, QLabel* label);
    void Check(int id, QAbstractButton* button);
    // A radio group: its value under the first button's id, each button's look under its own.
    void Radios(std::initializer_list<std::pair<int, QAbstractButton*>> buttons);
    void List(int id, QComboBox* combo);
    void Date(int id, QDateEdit* edit);
    // A control whose look alone (shown, enabled) is the form's.
    void Look(int id, QWidget* widget);

    QWidget* Widget(int id) const;

    // The controls into the form's FormControls.
    void Pull();
    // The FormControls onto the controls, as the form's own write: values, entries, labels,
    // looks. An edit whose text is already the one to show is left alone, so that a write
    // during typing does not move the cursor.
    void Push();

signals:
    // A change the user made; a radio group reports its first button's id.
    void changed(int id);
    // The user left an edit or a date picker.
    void focusLost(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Edit, Label, Check, Radio, List, Date, Look };
    struct Entry {
        Kind kind = Kind::Look;
        QPointer<QWidget> widget;
    };
    struct Group {
        int firstId = 0;
        std::vector<QAbstractButton*> buttons;
    };

    void Add(int id, Kind kind, QWidget* widget);
    void Report(int id);

    CParamForm& m_form;
    Prompt& m_prompt;
    std::map<int, Entry> m_entries;
    std::vector<Group> m_groups;
    std::set<int> m_limited; // edits whose limit has been given
};

} // namespace kpx
