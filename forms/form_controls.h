// What a form's controls show, as data: values, list entries, labels, and whether each control
// is shown, enabled or read-only. The widget mirrors it onto its Qt controls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kpx {

struct FormControl {
    std::string text;                 // edits and labels
    std::string accepted;             // edits: the form's last own text, or the last one left
    int value = 0;                    // check 0/1; radio group or list: index, -1 for none
    std::int64_t date = 0;            // date pickers: seconds
    std::vector<std::string> entries; // lists
    std::size_t limit = 0;            // edits: GBK bytes that may be typed, 0 for no limit
    bool visible = true;
    bool enabled = true;
    bool readOnly = false;
};

// Controls by id. A radio group keeps its value under the id of its first button; the look of
// each button stays under its own id.
class FormControls {
public:
    const std::string& Text(int id) const { return At(id).text; }
    // The form's own write: the text shown, and the one a refused text goes back to.
    void SetText(int id, std::string text) {
        FormControl& c = m_controls[id];
        c.text = std::move(text);
        c.accepted = c.text;
    }
    // The user's typing: the text alone.
    void SetTyped(int id, std::string text) { m_controls[id].text = std::move(text); }
    const std::string& AcceptedText(int id) const { return At(id).accepted; }
    void Accept(int id) { m_controls[id].accepted = At(id).text; }
    int Value(int id) const { return At(id).value; }
    void SetValue(int id, int value) { m_controls[id].value = value; }
    std::int64_t Date(int id) const { return At(id).date; }
    void SetDate(int id, std::int64_t date) { m_controls[id].date = date; }
    const std::vector<std::string>& Entries(int id) const { return At(id).entries; }
    void SetEntries(int id, std::vector<std::string> entries) {
        m_controls[id].entries = std::move(entries);
    }
    // The text of the selected entry of a list, empty when none is selected.
    std::string SelectedEntry(int id) const;
    std::size_t Limit(int id) const { return At(id).limit; }
    void SetLimit(int id, std::size_t maxBytes) { m_controls[id].limit = maxBytes; }

    bool IsVisible(int id) const { return At(id).visible; }
    bool IsEnabled(int id) const { return At(id).enabled; }
    bool IsReadOnly(int id) const { return At(id).readOnly; }
    void Show(int id, bool show) { m_controls[id].visible = show; }
    void Enable(int id, bool enable) { m_controls[id].enabled = enable; }
    void SetReadOnly(int id, bool readOnly) { m_controls[id].readOnly = readOnly; }

    const FormControl& At(int id) const;
    FormControl& Control(int id) { return m_controls[id]; }

private:
    std::map<int, FormControl> m_controls;
};

} // namespace kpx
