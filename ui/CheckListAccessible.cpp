/*
 * Implements IAccessible by hand for a check-list box. The object keeps a reference count, a
 * pointer to the CheckListItems it describes, and the system's standard client object for the
 * list's window. Child ids follow the usual convention: CHILDID_SELF is the list and 1..Count are
 * its items, which ItemOf maps to 0-based indices. Most methods check and clear their out
 * parameter and then call Resolve, so after Detach they return CO_E_OBJNOTCONNECTED. Selection,
 * focus, position and visibility are read live from the list-box window with LB_ messages, and
 * only what the list cannot answer is passed to the system object.
 */
#include "ui/CheckListAccessible.h"

#include "runtime/ModuleHandle.h"
#include "ui/CheckListItems.h"

#include <string>

namespace zt::ui {
namespace {

// oleacc.dll, from the system's folder by its full path, loaded when an accessibility tool first asks
// and kept for the rest of the process: the objects that it makes, and the references that it hands to
// the tools, may outlive any list. Null when it cannot be loaded.
HMODULE Oleacc() {
    // The function-local static loads the library at most once, and release() gives up ownership
    // of the handle so that it is never freed.
    static const HMODULE module = LoadSystemModule(L"oleacc.dll").release();
    return module;
}

using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

// Both marker values are negative, so neither can be confused with a 0-based item index.
constexpr long kSelf = -1;
constexpr long kNoItem = -2;

HRESULT ToBstr(const std::wstring& text, BSTR* out) {
    *out = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

void SetLong(VARIANT* out, long value) {
    // Callers clear the VARIANT with VariantInit before setting it here.
    out->vt = VT_I4;
    out->lVal = value;
}

} // namespace

CheckListAccessible* CheckListAccessible::Create(CheckListItems& list) {
    IAccessible* system = nullptr;
    const auto createStd = EntryPoint<CreateStdAccessibleObjectFn>(Oleacc(), "CreateStdAccessibleObject");
    // If the library or the entry point is missing, or creation fails, the object works without a
    // system object and answers those questions itself.
    if (createStd == nullptr || FAILED(createStd(list.ListWindow(), OBJID_CLIENT, __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&system))))
        system = nullptr;
    auto* created = new CheckListAccessible(list, system); // owned through its reference count
    // The constructor took its own reference to system, so releasing the one returned by
    // CreateStdAccessibleObject leaves this object as its only owner.
    if (system != nullptr)
        system->Release();
    return created;
}

CheckListAccessible::CheckListAccessible(CheckListItems& list, IAccessible* system)
    : list_(&list), system_(system) {
    if (system_ != nullptr)
        system_->AddRef();
}

CheckListAccessible::~CheckListAccessible() {
    if (system_ != nullptr)
        system_->Release();
}

LRESULT CheckListAccessible::Reference(WPARAM flags) {
    const auto lresultFromObject = EntryPoint<LresultFromObjectFn>(Oleacc(), "LresultFromObject");
    return lresultFromObject != nullptr
               ? lresultFromObject(__uuidof(IAccessible), flags, static_cast<IAccessible*>(this))
               : 0;
}

void CheckListAccessible::Detach() {
    // Everything is cut loose now rather than at destruction, because tools may keep their
    // references to this object long after the list is gone.
    list_ = nullptr;
    if (system_ != nullptr) {
        system_->Release();
        system_ = nullptr;
    }
}

HRESULT CheckListAccessible::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // All three interface IDs map to the same pointer, because IAccessible derives from IDispatch,
    // which derives from IUnknown.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CheckListAccessible::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG CheckListAccessible::Release() {
    // The count starts at 1 for the creator's reference, and the object deletes itself when the
    // count drops to zero.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this; // the lifetime of a COM object ends with its last reference
    return static_cast<ULONG>(left);
}

HRESULT CheckListAccessible::GetTypeInfoCount(UINT* count) {
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CheckListAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CheckListAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT CheckListAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

HWND CheckListAccessible::Window() const {
    return list_ != nullptr ? list_->ListWindow() : nullptr;
}

long CheckListAccessible::ItemOf(const VARIANT& child) const {
    // For a list of 5 items: lVal 0 (CHILDID_SELF) gives kSelf, lVal 3 gives item 2, and lVal 6,
    // lVal -1 or any VARIANT that is not VT_I4 gives kNoItem.
    if (child.vt != VT_I4 || list_ == nullptr)
        return kNoItem;
    if (child.lVal == CHILDID_SELF)
        return kSelf;
    if (child.lVal < 1 || static_cast<std::size_t>(child.lVal) > list_->Count())
        return kNoItem;
    return child.lVal - 1;
}

HRESULT CheckListAccessible::Resolve(const VARIANT& child, long& item) const {
    if (list_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    item = ItemOf(child);
    return item == kNoItem ? E_INVALIDARG : S_OK;
}

HRESULT CheckListAccessible::NoText(const VARIANT& child, BSTR* text) const {
    if (text == nullptr)
        return E_POINTER;
    *text = nullptr;
    long item = kNoItem;
    const HRESULT hr = Resolve(child, item);
    // S_FALSE with a null string tells the tool that the child is valid but has no such text,
    // while a bad child id keeps the error from Resolve.
    return FAILED(hr) ? hr : S_FALSE;
}

bool CheckListAccessible::ItemSelected(long item) const {
    HWND hwnd = Window();
    // LB_GETSEL returns a positive value for a selected item, 0 for an unselected one and LB_ERR
    // (-1) on failure, so testing for > 0 treats a failure as not selected.
    return hwnd != nullptr && SendMessageW(hwnd, LB_GETSEL, static_cast<WPARAM>(item), 0) > 0;
}

bool CheckListAccessible::ItemFocused(long item) const {
    HWND hwnd = Window();
    // The caret index only counts as focus while the list window itself has keyboard focus.
    return hwnd != nullptr && GetFocus() == hwnd && SendMessageW(hwnd, LB_GETCARETINDEX, 0, 0) == item;
}

bool CheckListAccessible::GetItemScreenRect(long item, RECT& rect) const {
    HWND hwnd = Window();
    if (hwnd == nullptr || SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(item),
                                        reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
        return false;
    // Mapping two points converts both corners of the rectangle from client to screen coordinates,
    // which is what accLocation must report.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return true;
}

bool CheckListAccessible::ItemShown(long item) const {
    HWND hwnd = Window();
    RECT itemRect;
    RECT client;
    RECT shown;
    if (hwnd == nullptr || !IsWindowVisible(hwnd) ||
        SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&itemRect)) ==
            LB_ERR)
        return false;
    GetClientRect(hwnd, &client);
    // An item that is only partly visible still counts as shown, while a scrolled-out item's
    // rectangle lies entirely outside the client area.
    return IntersectRect(&shown, &itemRect, &client) != FALSE;
}

HRESULT CheckListAccessible::get_accParent(IDispatch** parent) {
    if (parent == nullptr)
        return E_POINTER;
    *parent = nullptr;
    if (list_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    // The list cannot tell where it sits in the window tree, so the parent comes from the system
    // object, or S_FALSE when there is none.
    return system_ != nullptr ? system_->get_accParent(parent) : S_FALSE;
}

HRESULT CheckListAccessible::get_accChildCount(long* count) {
    if (count == nullptr)
        return E_POINTER;
    if (list_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    *count = static_cast<long>(list_->Count());
    return S_OK;
}

HRESULT CheckListAccessible::get_accChild(VARIANT child, IDispatch** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (list_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    // The items are simple elements of this object, not objects of their own.
    return ItemOf(child) >= 0 ? S_FALSE : E_INVALIDARG;
}

HRESULT CheckListAccessible::get_accName(VARIANT child, BSTR* name) {
    if (name == nullptr)
        return E_POINTER;
    *name = nullptr;
    long item = kNoItem;
    if (const HRESULT hr = Resolve(child, item); FAILED(hr))
        return hr;
    if (item >= 0)
        return ToBstr(list_->Item(static_cast<std::size_t>(item)), name);
    // The list itself is named by the caption of the group it sits in.
    const std::wstring caption = list_->GroupCaption();
    return caption.empty() ? S_FALSE : ToBstr(caption, name);
}

HRESULT CheckListAccessible::get_accValue(VARIANT child, BSTR* value) {
    if (value == nullptr)
        return E_POINTER;
    *value = nullptr;
    if (list_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    // A valid child gets DISP_E_MEMBERNOTFOUND because neither the list nor its items have a
    // value; an item's tick mark is reported through get_accState instead.
    return ItemOf(child) == kNoItem ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
}

HRESULT CheckListAccessible::get_accDescription(VARIANT child, BSTR* description) {
    return NoText(child, description);
}

HRESULT CheckListAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr)
        return E_POINTER;
    VariantInit(role);
    long item = kNoItem;
    if (const HRESULT hr = Resolve(child, item); FAILED(hr))
        return hr;
    SetLong(role, item == kSelf ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_CHECKBUTTON);
    return S_OK;
}

HRESULT CheckListAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr)
        return E_POINTER;
    VariantInit(state);
    long item = kNoItem;
    if (const HRESULT hr = Resolve(child, item); FAILED(hr))
        return hr;
    HWND hwnd = Window();
    long bits = 0;
    if (hwnd == nullptr || !IsWindowVisible(hwnd))
        bits |= STATE_SYSTEM_INVISIBLE;
    if (hwnd != nullptr && !IsWindowEnabled(hwnd))
        bits |= STATE_SYSTEM_UNAVAILABLE;
    if (item == kSelf) {
        bits |= STATE_SYSTEM_FOCUSABLE;
        if (hwnd != nullptr && GetFocus() == hwnd)
            bits |= STATE_SYSTEM_FOCUSED;
    } else {
        bits |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        if (list_->Checked(static_cast<std::size_t>(item)))
            bits |= STATE_SYSTEM_CHECKED;
        if (ItemSelected(item))
            bits |= STATE_SYSTEM_SELECTED;
        if (ItemFocused(item))
            bits |= STATE_SYSTEM_FOCUSED;
        // An item scrolled out of view is reported as both off-screen and invisible.
        if (!ItemShown(item))
            bits |= STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE;
    }
    SetLong(state, bits);
    return S_OK;
}

HRESULT CheckListAccessible::get_accHelp(VARIANT child, BSTR* help) {
    return NoText(child, help);
}

HRESULT CheckListAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file != nullptr)
        *file = nullptr;
    if (topic != nullptr)
        *topic = -1;
    return list_ == nullptr ? CO_E_OBJNOTCONNECTED : DISP_E_MEMBERNOTFOUND;
}

HRESULT CheckListAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    if (shortcut == nullptr)
        return E_POINTER;
    *shortcut = nullptr;
    long item = kNoItem;
    if (const HRESULT hr = Resolve(child, item); FAILED(hr))
        return hr;
    // Only the list's own shortcut comes from the system object; items never have one.
    if (item == kSelf && system_ != nullptr)
        return system_->get_accKeyboardShortcut(child, shortcut);
    return S_FALSE;
}

HRESULT CheckListAccessible::get_accFocus(VARIANT* focus) {
    if (focus == nullptr)
        return E_POINTER;
    VariantInit(focus);
    if (list_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    HWND hwnd = Window();
    if (hwnd == nullptr || GetFocus() != hwnd)
        return S_FALSE;
    const LRESULT caret = SendMessageW(hwnd, LB_GETCARETINDEX, 0, 0);
    // For example, a caret on index 0 is reported as child 1, and a caret outside 0..Count-1 falls
    // back to the list itself.
    SetLong(focus, caret >= 0 && static_cast<std::size_t>(caret) < list_->Count()
                       ? static_cast<long>(caret) + 1
                       : CHILDID_SELF);
    return S_OK;
}

HRESULT CheckListAccessible::get_accSelection(VARIANT* selection) {
    if (selection == nullptr)
        return E_POINTER;
    VariantInit(selection);
    if (list_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    HWND hwnd = Window();
    const LRESULT selected = hwnd != nullptr ? SendMessageW(hwnd, LB_GETCURSEL, 0, 0) : LB_ERR;
    // LB_GETCURSEL returns LB_ERR when nothing is selected, which is reported as no selection.
    if (selected == LB_ERR)
        return S_FALSE;
    SetLong(selection, static_cast<long>(selected) + 1);
    return S_OK;
}

HRESULT CheckListAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (action == nullptr)
        return E_POINTER;
    *action = nullptr;
    long item = kNoItem;
    if (const HRESULT hr = Resolve(child, item); FAILED(hr))
        return hr;
    if (item == kSelf)
        return S_FALSE;
    // The action named is the one a click would perform: unchecking a checked item, or checking an
    // unchecked one.
    return ToBstr(list_->Checked(static_cast<std::size_t>(item)) ? L"Desmarcar" : L"Marcar", action);
}

HRESULT CheckListAccessible::accSelect(long flags, VARIANT child) {
    if (list_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    const long item = ItemOf(child);
    HWND hwnd = Window();
    if (item < 0 || hwnd == nullptr)
        return E_INVALIDARG;
    if (flags & (SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION | SELFLAG_EXTENDSELECTION))
        return E_INVALIDARG; // one item is selected at a time
    // Focus is taken before the selection is moved, so that when both flags are given the
    // selection change happens in a focused list.
    if (flags & SELFLAG_TAKEFOCUS)
        ::SetFocus(hwnd);
    if (flags & SELFLAG_TAKESELECTION)
        SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    return S_OK;
}

HRESULT CheckListAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    long item = kNoItem;
    if (const HRESULT hr = Resolve(child, item); FAILED(hr))
        return hr;
    RECT rect{};
    if (item == kSelf) {
        HWND hwnd = Window();
        if (hwnd == nullptr)
            return S_FALSE;
        // The list reports its whole window rectangle, border included, which GetWindowRect
        // already gives in screen coordinates.
        GetWindowRect(hwnd, &rect);
    } else if (!GetItemScreenRect(item, rect)) {
        return S_FALSE;
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

HRESULT CheckListAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr)
        return E_POINTER;
    VariantInit(end);
    long item = kNoItem;
    if (const HRESULT hr = Resolve(start, item); FAILED(hr))
        return hr;
    // The successful Resolve above guarantees that list_ is not null here.
    const long count = static_cast<long>(list_->Count());
    long to = kNoItem;
    switch (direction) {
    case NAVDIR_FIRSTCHILD:
        if (item == kSelf && count > 0)
            to = 0;
        break;
    case NAVDIR_LASTCHILD:
        if (item == kSelf && count > 0)
            to = count - 1;
        break;
    case NAVDIR_NEXT:
    case NAVDIR_DOWN:
        // With 4 items, NEXT from item 3 finds nothing, and NEXT from the list itself (kSelf) also
        // finds nothing, because it applies only to items.
        if (item >= 0 && item + 1 < count)
            to = item + 1;
        break;
    case NAVDIR_PREVIOUS:
    case NAVDIR_UP:
        if (item > 0)
            to = item - 1;
        break;
    default:
        // Other directions, such as left and right, go to the system object only for the list
        // itself; for items they return S_FALSE.
        if (item == kSelf && system_ != nullptr)
            return system_->accNavigate(direction, start, end);
        break;
    }
    if (to == kNoItem)
        return S_FALSE;
    SetLong(end, to + 1);
    return S_OK;
}

HRESULT CheckListAccessible::accHitTest(long x, long y, VARIANT* child) {
    if (child == nullptr)
        return E_POINTER;
    VariantInit(child);
    if (list_ == nullptr)
        return CO_E_OBJNOTCONNECTED;
    HWND hwnd = Window();
    RECT window;
    // A point outside the window is outside this object entirely, and that is reported as S_FALSE
    // with an empty VARIANT.
    if (hwnd == nullptr || !GetWindowRect(hwnd, &window) || x < window.left || x >= window.right ||
        y < window.top || y >= window.bottom)
        return S_FALSE;
    POINT point{x, y};
    ScreenToClient(hwnd, &point);
    RECT client;
    GetClientRect(hwnd, &client);
    SetLong(child, CHILDID_SELF);
    if (PtInRect(&client, point)) {
        const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
        // A nonzero high word means the point lies below the last item; in that case, as with a
        // point on the border, the hit stays on the list itself.
        if (HIWORD(hit) == 0 && LOWORD(hit) < list_->Count())
            child->lVal = static_cast<long>(LOWORD(hit)) + 1;
    }
    return S_OK;
}

HRESULT CheckListAccessible::accDoDefaultAction(VARIANT child) {
    long item = kNoItem;
    if (const HRESULT hr = Resolve(child, item); FAILED(hr))
        return hr;
    if (item == kSelf)
        return DISP_E_MEMBERNOTFOUND;
    // IsWindowEnabled returns FALSE when there is no window, so a missing window also ends in
    // E_FAIL.
    if (!IsWindowEnabled(Window()))
        return E_FAIL;
    // What a click on the item does, errors going where a click's errors go.
    return list_->ClickCheckFromTool(static_cast<std::size_t>(item)) ? S_OK : E_FAIL;
}

// The list's names and values come from the items and cannot be changed by a tool.
HRESULT CheckListAccessible::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT CheckListAccessible::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

} // namespace zt::ui
