#pragma once

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/sharedptr.h>
#include <wx/string.h>

#include <algorithm>
#include <vector>

// The equipment items (drum sets, flags) listed from one folder of the user's:
// lookups by place and by name, loading an item on first use, the default item
// and removal. Load is the item's method that reads its whole file again.
template <class Item, bool (Item::*Load)()>
class EquipmentCatalog {
public:
    int GetCount() const { return static_cast<int>(_items.size()); }
    bool IsEmpty() const { return _items.empty(); }
    void Clear() { _items.clear(); }
    void Reserve(size_t count) { _items.reserve(count); }
    void Add(const wxSharedPtr<Item>& item) { _items.push_back(item); }

    // Whether an item read from that file is listed already.
    bool Lists(const wxFileName& file) const {
        return std::any_of(_items.begin(), _items.end(),
                           [&file](const wxSharedPtr<Item>& listed) { return listed->GetFileName() == file; });
    }

    // Only items whose profile was read are handed out.
    Item* GetAt(int index) const {
        if (index < 0 || index >= GetCount()) {
            return nullptr;
        }
        Item* item = _items[index].get();
        return item->IsProfileRead() ? item : nullptr;
    }

    Item* GetByName(const wxString& name) const {
        for (const auto& item : _items) {
            if (item->GetName() == name) {
                return item->IsProfileRead() ? item.get() : nullptr;
            }
        }
        return nullptr;
    }

    Item* GetLoadedAt(int index) {
        if (index < 0 || index >= GetCount()) {
            return nullptr;
        }
        Item* item = _items[index].get();
        if (!item->IsLoaded()) {
            (item->*Load)();
        }
        return item->IsLoaded() ? item : nullptr;
    }

    Item* GetLoaded(const wxString& name) {
        for (int index = 0; index < GetCount(); ++index) {
            if (_items[index]->GetName() == name) {
                return GetLoadedAt(index);
            }
        }
        return nullptr;
    }

    // The item of the default name, else the first one listed.
    Item* GetDefault(const wxString& defaultName) const {
        Item* item = GetByName(defaultName);
        return item == nullptr && !IsEmpty() ? GetAt(0) : item;
    }

    Item* GetDefaultLoaded(const wxString& defaultName) {
        Item* item = GetLoaded(defaultName);
        return item == nullptr && !IsEmpty() ? GetLoadedAt(0) : item;
    }

    void RemoveAt(int index) {
        if (index < 0 || index >= GetCount()) {
            return;
        }
        _items[index]->Unload();
        _items.erase(_items.begin() + index);
    }

    void Remove(const wxString& name) {
        const int index = prv_LastIndexOf(name);
        if (index >= 0) {
            RemoveAt(index);
        }
    }

    // The item stays listed; its look is read again on its next use.
    void UnloadAt(int index) {
        if (index >= 0 && index < GetCount()) {
            _items[index]->Unload();
        }
    }

    void Unload(const wxString& name) {
        const int index = prv_LastIndexOf(name);
        if (index >= 0) {
            UnloadAt(index);
        }
    }

    // The files of the folder with that extension (no dot), in the folder's order.
    static std::vector<wxFileName> FilesIn(const wxString& folder, const wxString& extension) {
        wxArrayString paths;
        wxDir::GetAllFiles(folder, &paths, "*." + extension, wxDIR_FILES);
        std::vector<wxFileName> files;
        for (const wxString& path : paths) {
            const wxFileName file(path);
            // A file named just ".drum" is a hidden file without an extension.
            if (file.GetExt() == extension) {
                files.push_back(file);
            }
        }
        return files;
    }

private:
    int prv_LastIndexOf(const wxString& name) const {
        for (int index = GetCount() - 1; index >= 0; --index) {
            if (_items[index]->GetName() == name) {
                return index;
            }
        }
        return -1;
    }

    std::vector<wxSharedPtr<Item>> _items;
};
