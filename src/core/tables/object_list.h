#pragma once

#include <cstdint>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "core/tables/checks.h"

// Index errors of the lists, and the refusal of an object a list holds already.
class EListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An ordered list that owns its objects: an object leaves it only by being freed. Entries may be
// empty (null). Holding one object twice would free it twice, so an object already held at another
// index is refused. On any refusal the list is unchanged and the object stays the caller's.
template <class T>
class TObjectList {
public:
    TObjectList() = default;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    ~TObjectList() { Clear(); }

    int32_t Add(T* object)
    {
        RefuseHeldElsewhere(object, -1);
        items_.push_back(object);
        Hold(object);
        return Count() - 1;
    }

    void Insert(int32_t index, T* object)
    {
        CheckIndex(index, Count());
        RefuseHeldElsewhere(object, -1);
        items_.insert(items_.begin() + index, object);
        Hold(object);
    }

    void Delete(int32_t index)
    {
        CheckIndex(index, Count() - 1);
        // Out of the list before it is freed, so its destructor never finds itself here.
        T* object = items_[index];
        items_.erase(items_.begin() + index);
        held_.erase(object);
        delete object;
    }

    void Clear()
    {
        while (!items_.empty()) {
            T* object = items_.back();
            items_.pop_back();
            held_.erase(object);
            delete object;
        }
    }

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }

    T* GetItem(int32_t index) const
    {
        CheckIndex(index, Count() - 1);
        return items_[index];
    }

    void SetItem(int32_t index, T* object)
    {
        CheckIndex(index, Count() - 1);
        if (items_[index] == object)
            return;
        RefuseHeldElsewhere(object, index);
        T* previous = items_[index];
        items_[index] = object;
        held_.erase(previous);
        Hold(object);
        delete previous;
    }

    int32_t IndexOf(const T* object) const
    {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == object)
                return static_cast<int32_t>(i);
        return -1;
    }

private:
    static void CheckIndex(int32_t index, int32_t last)
    {
        // Tested before formatting: cells are read through here all the time.
        if (index < 0 || index > last)
            throw EListError(Format("List index out of bounds (%d)", index));
    }

    void RefuseHeldElsewhere(const T* object, int32_t index) const
    {
        if (!object || held_.count(object) == 0)
            return;
        const int32_t held = IndexOf(object);
        if (held >= 0 && held != index)
            throw EListError(Format("List already holds this object (index %d)", held));
    }

    void Hold(const T* object)
    {
        if (object)
            held_.insert(object);
    }

    std::vector<T*> items_;
    // The objects held, so that the refusal of a second copy costs no search of the list.
    std::unordered_set<const T*> held_;
};
