/*
 * Keeps the list's items and tick marks in a vector and mirrors them into a native owner-drawn
 * list box once its window exists. Add and SetChecked update the vector first and touch the window
 * only when a handle is allocated, and HandleCreated replays every stored item. Mouse clicks, the
 * space bar and ClickCheck all end in ToggleByUser, which flips the tick through SetChecked and
 * then fires OnClickCheck. Each native item's data holds 1 or 0 for its tick, while DrawItem
 * paints from the vector. The accessible object is made on the first WM_GETOBJECT for the client
 * and detached when the list goes.
 */
#include "ui/CheckListBox.h"

#include "ui/Application.h"
#include "ui/CheckListAccessible.h"
#include "ui/Layout.h"

#include <windowsx.h>

namespace zt::ui {
namespace {

// Strips leading and trailing blanks only, not tabs: for L"  Box " first is 2 and the last
// non-blank is 4, so substr(2, 3) gives L"Box". An empty or all-blank text gives an empty string.
std::wstring Trimmed(const std::wstring& text) {
    const std::size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

} // namespace

CheckListBox::CheckListBox() = default;

CheckListBox::~CheckListBox() {
    // A screen reader may hold the object longer than the list lives.
    if (accessible_)
        accessible_->Detach();
}

// The accessible object is reference counted, so the owning pointer drops its reference with
// Release instead of deleting it.
void CheckListBox::AccessibleRelease::operator()(CheckListAccessible* object) const {
    object->Release();
}

// A zero or negative value in the row keeps the current setting, so columns_ never drops below 1.
void CheckListBox::Configure(const LayoutRow& row) {
    if (row.columns > 0)
        columns_ = row.columns;
    if (row.itemHeight > 0)
        itemHeight_ = row.itemHeight;
}

// items_.at throws std::out_of_range for a bad index. An unchanged state returns early with no
// repaint and no accessibility event. The vector index is used as the native index, which holds
// because the list has no LBS_SORT and items are appended to both in the same order.
void CheckListBox::SetChecked(std::size_t index, bool checked) {
    Entry& entry = items_.at(index);
    if (entry.checked == checked)
        return;
    entry.checked = checked;
    if (!HandleAllocated())
        return;
    const auto native = static_cast<WPARAM>(index);
    SendMessageW(Handle(), LB_SETITEMDATA, native, checked ? 1 : 0);
    RECT rect;
    if (SendMessageW(Handle(), LB_GETITEMRECT, native, reinterpret_cast<LPARAM>(&rect)) != LB_ERR)
        InvalidateRect(Handle(), &rect, FALSE);
    // Accessibility child ids are 1-based, so item 0 is reported as child 1.
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, Handle(), OBJID_CLIENT, static_cast<LONG>(index) + 1);
}

// Before the window exists the item is only stored; HandleCreated adds it to the native list
// later.
std::size_t CheckListBox::Add(std::wstring text) {
    items_.push_back({std::move(text), false});
    const std::size_t index = items_.size() - 1;
    if (HandleAllocated())
        AddNative(index);
    return index;
}

void CheckListBox::Clear() {
    items_.clear();
    if (HandleAllocated())
        SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
}

// LBS_HASSTRINGS keeps the text in the native list despite owner drawing; LBS_MULTICOLUMN fills
// columns top to bottom and scrolls sideways, hence WS_HSCROLL; LBS_NOINTEGRALHEIGHT keeps the
// window at exactly the height it is given.
Control::CreateParams CheckListBox::GetCreateParams() const {
    return {L"LISTBOX",
            LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY |
                WS_HSCROLL,
            WS_EX_CLIENTEDGE};
}

// The item height is set before any item is added so every row takes the scaled height.
void CheckListBox::HandleCreated() {
    SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, Scale()(itemHeight_));
    UpdateColumnWidth();
    for (std::size_t i = 0; i < items_.size(); ++i)
        AddNative(i);
}

// LB_ADDSTRING returns the new native index, or a negative error code, in which case no tick data
// is stored.
void CheckListBox::AddNative(std::size_t index) {
    const LRESULT native =
        SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items_[index].text.c_str()));
    if (native >= 0)
        SendMessageW(Handle(), LB_SETITEMDATA, static_cast<WPARAM>(native), items_[index].checked ? 1 : 0);
}

// Splits the client width evenly among the columns: a 300-pixel client with 3 columns gives
// 100-pixel columns.
void CheckListBox::UpdateColumnWidth() {
    RECT client;
    GetClientRect(Handle(), &client);
    SendMessageW(Handle(), LB_SETCOLUMNWIDTH, static_cast<WPARAM>(client.right / columns_), 0);
}

// An index past the items is ignored and OnClickCheck does not fire.
void CheckListBox::ToggleByUser(std::size_t index) {
    if (index >= items_.size())
        return;
    SetChecked(index, !items_[index].checked);
    if (OnClickCheck)
        OnClickCheck(*this);
}

// LB_ITEMFROMPOINT returns the nearest item in the low word and sets the high word when the point
// lies outside every item.
void CheckListBox::ToggleAt(LPARAM point) {
    const LRESULT hit = SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, point);
    if (HIWORD(hit) == 0) // inside an item, not in the empty room after the last one
        ToggleByUser(LOWORD(hit));
}

// Setting the selection by message raises no notification by itself; it is skipped when the item
// is already selected or there is no window.
void CheckListBox::ClickCheck(std::size_t index) {
    if (index >= items_.size())
        return;
    if (HandleAllocated() && SendMessageW(Handle(), LB_GETCURSEL, 0, 0) != static_cast<LRESULT>(index)) {
        SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // The list tells its parent of the new selection, as it does for a click.
        SendMessageW(GetParent(Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle()), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Handle()));
    }
    ToggleByUser(index);
}

HWND CheckListBox::ListWindow() {
    return HandleAllocated() ? Handle() : nullptr;
}

std::wstring CheckListBox::GroupCaption() const {
    return Parent() != nullptr ? Trimmed(Parent()->Text()) : std::wstring();
}

// Runs ClickCheck through the same application guard that wraps every window message, and returns
// what the guard returns.
bool CheckListBox::ClickCheckFromTool(std::size_t index) {
    return Application::Instance().Guard(this, [&] { ClickCheck(index); });
}

// Created once and kept; each request hands out a reference for the caller's flags.
LRESULT CheckListBox::AccessibleObject(WPARAM flags) {
    if (!accessible_)
        accessible_.reset(CheckListAccessible::Create(*this));
    return accessible_->Reference(flags);
}

LRESULT CheckListBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The default handling runs first so the clicked item is selected and focused before its
        // tick flips.
        const LRESULT result = DefaultProc(message, wParam, lParam);
        ToggleAt(lParam);
        return result;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            // The caret item is the focused one. Returning 0 keeps the key from the native list
            // and from Control::WndProc.
            const LRESULT caret = SendMessageW(Handle(), LB_GETCARETINDEX, 0, 0);
            if (caret >= 0)
                ToggleByUser(static_cast<std::size_t>(caret));
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L' ') // toggled on the key press; no search for an item beginning with a blank
            return 0;
        break;
    case WM_GETOBJECT:
        // Only the client object is ours; the window, its scroll bars and the rest stay the system's.
        if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT))
            return AccessibleObject(wParam);
        break;
    case WM_SIZE: {
        // The column width follows the client width, so it is recomputed after the native list has
        // taken the new size.
        const LRESULT result = DefaultProc(message, wParam, lParam);
        UpdateColumnWidth();
        return result;
    }
    default:
        break;
    }
    return Control::WndProc(message, wParam, lParam);
}

bool CheckListBox::DrawItem(DRAWITEMSTRUCT& item) {
    // An itemID of -1 comes for an empty list that has the focus; only its focus rectangle is
    // drawn. Returning true tells the parent the item was painted.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= items_.size()) {
        if (item.itemAction & ODA_FOCUS)
            DrawFocusRect(item.hDC, &item.rcItem);
        return true;
    }
    const Entry& entry = items_[item.itemID];
    HDC dc = item.hDC;
    const RECT whole = item.rcItem;
    const int height = whole.bottom - whole.top;

    FillRect(dc, &whole, GetSysColorBrush(COLOR_WINDOW));
    // The box is a square two pixels smaller than the row, centred vertically: a 20-pixel row
    // gives an 18-pixel box 1 pixel from the top. A row of 2 pixels or less uses its full height.
    const int side = height - 2 > 0 ? height - 2 : height;
    RECT box{whole.left + 1, whole.top + (height - side) / 2, 0, 0};
    box.right = box.left + side;
    box.bottom = box.top + side;
    DrawFrameControl(dc, &box, DFC_BUTTON,
                     DFCS_BUTTONCHECK | DFCS_FLAT | (entry.checked ? DFCS_CHECKED : 0) |
                         (Enabled() ? 0 : DFCS_INACTIVE));

    RECT text = whole;
    text.left = box.right + 3;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // Only the text part takes the selection colour; the box keeps the window background.
    FillRect(dc, &text, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!Enabled() ? COLOR_GRAYTEXT
                                 : selected ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_WINDOWTEXT));
    RECT inner = text;
    inner.left += 2;
    DrawTextW(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &inner,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &text);
    return true;
}

} // namespace zt::ui
