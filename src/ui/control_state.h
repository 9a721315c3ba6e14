#pragma once
// What only the program changes on a control, kept the same way by both views: the
// template row, enabled, visible and read-only states, the text limit, a list's columns,
// rows and picture names, a spin's range and buddy; and the controls of a realised
// template found by id. A view adds what a person changes (typed text, checks, selection,
// focus) and its widgets; every rule written here holds for both views at once.

#include "ui/control_rules.h"
#include "ui/template.h"
#include "ui/view.h"

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quarn::ui {

struct ListColumn {
    std::string title;
    int width = 0;
    Align align = Align::Left;
};

struct ListRow {
    std::vector<std::string> cells;  // cell 0 is the item text
    int image = -1;
};

struct ControlState {
    // Starts as the template row says.
    void FromTemplate(const ControlTemplate& row);

    const ControlTemplate* source = nullptr;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    int limit = 0;
    // list view
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    std::vector<std::string> imageNames;
    // spin
    int lowest = 0, highest = 100, buddy = 0;

    // List rules. A column or row index beyond the end is the end. Rows have a cell per
    // column (at least one).
    int InsertColumn(int column, std::string_view title, int width, Align align);
    int InsertRow(int row, std::string_view text, int image);
    bool HasRow(int row) const { return row >= 0 && row < RowCount(); }
    int RowCount() const { return static_cast<int>(rows.size()); }
    // False for a row or column that is not there (the cell of column 0 always is).
    bool SetCell(int row, int column, std::string_view text);
    bool SetRowImage(int row, int image);
    bool EraseRow(int row);
    std::string Cell(int row, int column) const;  // "" outside the rows and cells
    int RowImage(int row) const;                  // -1 outside the rows

    // Spin rules: the range in either order, positions clamped into it.
    void SetRange(int lowestPosition, int highestPosition);
    int ClampToRange(int position) const;
};

// The index in the template of the radio button that starts the group of the control at
// index (groups run from a control marked kGroupStart to the next one).
std::size_t RadioGroupStart(const DialogTemplate& dialogTemplate, std::size_t index);
// The indexes of the radio buttons of that group, in template order.
std::vector<std::size_t> RadioGroupMembers(const DialogTemplate& dialogTemplate, std::size_t index);
// The control a spin with kAutoBuddy takes as its buddy: the one before it; 0 for none.
int AutoBuddyId(const DialogTemplate& dialogTemplate, std::size_t spinIndex);

// The controls of one realised template in template order, found by id (the first
// control of an id). An unknown id, or an operation on a control of another kind, is a
// programming error: std::logic_error naming the view, the template, the control and the
// operation.
template <class Control>
class ControlTable {
public:
    ControlTable(std::string viewName, int templateId) : viewName_(std::move(viewName)), templateId_(templateId) {}

    Control& Add(Control control)
    {
        const int id = control.source->id;
        controls_.push_back(std::move(control));
        if (id != -1 && !byId_.count(id)) byId_[id] = controls_.size() - 1;
        return controls_.back();
    }
    void Reserve(std::size_t count) { controls_.reserve(count); }

    bool Has(int id) const { return byId_.count(id) != 0; }
    std::size_t Size() const { return controls_.size(); }
    Control& operator[](std::size_t index) { return controls_[index]; }
    const Control& operator[](std::size_t index) const { return controls_[index]; }
    std::size_t IndexOf(const Control& control) const { return static_cast<std::size_t>(&control - controls_.data()); }
    auto begin() { return controls_.begin(); }
    auto end() { return controls_.end(); }
    auto begin() const { return controls_.begin(); }
    auto end() const { return controls_.end(); }

    Control& At(int id) { return const_cast<Control&>(static_cast<const ControlTable&>(*this).At(id)); }
    const Control& At(int id) const
    {
        const auto found = byId_.find(id);
        if (found == byId_.end()) {
            throw std::logic_error(viewName_ + ": template " + std::to_string(templateId_) + " has no control " +
                                   std::to_string(id));
        }
        return controls_[found->second];
    }
    Control& Of(int id, std::initializer_list<ControlKind> kinds, const char* operation)
    {
        return const_cast<Control&>(static_cast<const ControlTable&>(*this).Of(id, kinds, operation));
    }
    const Control& Of(int id, std::initializer_list<ControlKind> kinds, const char* operation) const
    {
        const Control& control = At(id);
        for (const ControlKind kind : kinds) {
            if (control.source->kind == kind) return control;
        }
        throw std::logic_error(viewName_ + ": " + operation + " on control " + std::to_string(id) + " of template " +
                               std::to_string(templateId_) + ", which is a " + KindName(control.source->kind));
    }

private:
    std::string viewName_;
    int templateId_;
    std::vector<Control> controls_;
    std::unordered_map<int, std::size_t> byId_;
};

}  // namespace quarn::ui
