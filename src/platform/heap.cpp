#include "platform/heap.h"

#include <cstdlib>

namespace kestrova::platform {
namespace {

class SystemHeap final : public Heap {
public:
    void* allocate(std::size_t size) override { return std::calloc(size == 0 ? 1 : size, 1); }
    // A copy buffer of a quarter megabyte zeroed for every photo would cost
    // more than the copy of a small photo itself.
    void* allocateUnfilled(std::size_t size) override { return std::malloc(size == 0 ? 1 : size); }
    void release(void* block) override { std::free(block); }
};

SystemHeap systemHeap;
Heap* currentHeap = &systemHeap;

}  // namespace

Heap& heap() { return *currentHeap; }

ScopedHeap::ScopedHeap(Heap& replacement) : previous_(currentHeap) { currentHeap = &replacement; }
ScopedHeap::~ScopedHeap() { currentHeap = previous_; }

}  // namespace kestrova::platform
