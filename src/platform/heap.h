#pragma once
// The heap the album store takes its buffers from. Tests put a heap in place
// that refuses chosen sizes, to see a store that still works in little memory.
#include <cstddef>

namespace kestrova::platform {

class Heap {
public:
    virtual ~Heap() = default;
    // Zero-filled block, or null when refused.
    virtual void* allocate(std::size_t size) = 0;
    // A block whose bytes are to be written before they are read: not
    // filled, where the heap can spare that. Null when refused.
    virtual void* allocateUnfilled(std::size_t size) { return allocate(size); }
    virtual void release(void* block) = 0;
};

Heap& heap();

class ScopedHeap {
public:
    explicit ScopedHeap(Heap& replacement);
    ~ScopedHeap();
    ScopedHeap(const ScopedHeap&) = delete;
    ScopedHeap& operator=(const ScopedHeap&) = delete;

private:
    Heap* previous_;
};

// Owns one block of the heap in use when it was taken.
class HeapBlock {
public:
    HeapBlock() = default;
    HeapBlock(void* block, std::size_t size) : block_(static_cast<unsigned char*>(block)), size_(block ? size : 0) {}
    ~HeapBlock() { reset(); }
    HeapBlock(HeapBlock&& other) noexcept : block_(other.block_), size_(other.size_), owner_(other.owner_)
    {
        other.block_ = nullptr;
        other.size_ = 0;
    }
    HeapBlock& operator=(HeapBlock&& other) noexcept
    {
        if (this != &other) {
            reset();
            block_ = other.block_;
            size_ = other.size_;
            owner_ = other.owner_;
            other.block_ = nullptr;
            other.size_ = 0;
        }
        return *this;
    }

    static HeapBlock take(std::size_t size) { return HeapBlock(heap().allocate(size), size); }
    static HeapBlock takeUnfilled(std::size_t size) { return HeapBlock(heap().allocateUnfilled(size), size); }

    unsigned char* data() const { return block_; }
    std::size_t size() const { return size_; }
    explicit operator bool() const { return block_ != nullptr; }

    void reset()
    {
        if (block_)
            owner_->release(block_);
        block_ = nullptr;
        size_ = 0;
    }

private:
    unsigned char* block_ = nullptr;
    std::size_t size_ = 0;
    Heap* owner_ = &heap();
};

}  // namespace kestrova::platform
