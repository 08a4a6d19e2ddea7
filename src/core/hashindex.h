// Where each key of a container sits, found by its hash and a test of the
// candidates, so that a key can be looked up from a view without copying
// it: an open-addressing table of positions and hashes, the keys stay in
// the container. Positions are never removed, and fewer than 2^32 - 1 are
// kept. Lookups and additions take constant time on average, so reading n
// keys costs O(n) however they are spread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

class HashIndex {
public:
    static constexpr size_t NONE = static_cast<size_t>(-1);

    HashIndex() = default;
    HashIndex(const HashIndex& other) { *this = other; }
    HashIndex& operator=(const HashIndex& other)
    {
        if (this != &other) {
            slots_ = allocate(other.size_);
            size_ = other.size_;
            count_ = other.count_;
            for (size_t i = 0; i < size_; ++i)
                slots_[i] = other.slots_[i];
        }
        return *this;
    }
    HashIndex(HashIndex&&) = default;
    HashIndex& operator=(HashIndex&&) = default;

    // Makes room for `count` keys in all, so that adding them moves nothing.
    // A table too large costs only address space: its untouched slots are
    // never written.
    void reserve(size_t count)
    {
        if (4 * count > 3 * size_)
            resize(count);
    }

    // The first position of that hash for which isKey(position) holds, or NONE.
    template <class IsKey>
    size_t find(size_t hash, const IsKey& isKey) const
    {
        if (size_ == 0)
            return NONE;
        const uint32_t h = static_cast<uint32_t>(hash);
        const size_t mask = size_ - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.entry == 0)
                return NONE;
            if (slot.hash == h && isKey(slot.entry - 1))
                return slot.entry - 1;
        }
    }

    // Records a key known to be absent.
    void add(size_t hash, size_t position)
    {
        // At most three quarters full: with the hashes beside the positions,
        // a probe reads on through neighbouring slots of the same cache line.
        if (4 * (count_ + 1) > 3 * size_)
            resize(2 * count_ + 8);
        place(Slot{static_cast<uint32_t>(position + 1), static_cast<uint32_t>(hash)});
        ++count_;
    }

private:
    struct Slot {
        uint32_t entry; // position + 1; 0: empty
        uint32_t hash;
    };
    struct Free {
        void operator()(Slot* slots) const { std::free(slots); }
    };
    using Slots = std::unique_ptr<Slot[], Free>;

    // Zeroed slots from calloc: a large table comes as fresh pages that
    // cost nothing until written.
    static Slots allocate(size_t size)
    {
        if (size == 0)
            return Slots();
        Slot* slots = static_cast<Slot*>(std::calloc(size, sizeof(Slot)));
        if (!slots)
            throw std::bad_alloc();
        return Slots(slots);
    }

    // A power of two of slots, at most three quarters of them used by `count`.
    void resize(size_t count)
    {
        size_t size = 16;
        while (3 * size < 4 * count)
            size *= 2;
        Slots old = allocate(size);
        std::swap(old, slots_);
        const size_t oldSize = size_;
        size_ = size;
        for (size_t i = 0; i < oldSize; ++i)
            if (old[i].entry != 0)
                place(old[i]);
    }

    void place(Slot slot)
    {
        const size_t mask = size_ - 1;
        size_t i = slot.hash & mask;
        while (slots_[i].entry != 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }

    Slots slots_;
    size_t size_ = 0;
    size_t count_ = 0;
};
