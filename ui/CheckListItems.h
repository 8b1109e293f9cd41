#pragma once
// What the accessible object of a check-list box reads of the list and asks of it, without knowing
// the list: its items and their tick marks, its window, the caption of the group it sits in, and a
// click on an item's tick.
#include <cstddef>
#include <string>
#include <windows.h>

namespace zt::ui {

class CheckListItems {
public:
    virtual std::size_t Count() const = 0;
    virtual const std::wstring& Item(std::size_t index) const = 0;
    virtual bool Checked(std::size_t index) const = 0;
    // The list's native window, or nullptr while it has none.
    virtual HWND ListWindow() = 0;
    // The caption of the control that holds the list, trimmed; empty when there is none.
    virtual std::wstring GroupCaption() const = 0;
    // What a click on the item's tick does, on behalf of an accessibility tool: an error goes where
    // a click's errors go, and the answer is false.
    virtual bool ClickCheckFromTool(std::size_t index) = 0;

protected:
    ~CheckListItems() = default;
};

} // namespace zt::ui
