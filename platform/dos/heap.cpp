/*
 * Keeps a running count of the bytes held by live blocks and sets it against a budget, to answer
 * how much is free. The budget is worked out at the first question and then kept until it is
 * replaced or reset. Blocks only count; creating one does not check the budget.
 */
#include "platform/dos/heap.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <optional>

#include "platform/machine/machine.h"

namespace platform {

namespace {

uint64_t in_use = 0;
std::optional<uint32_t> budget;

uint32_t MachineBudget() {
  Machine& machine = TheMachine();
  if (machine.IsHost()) {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return UINT32_MAX;
    uint64_t available = (static_cast<uint64_t>(info.freeram) + info.bufferram) * info.mem_unit;
    return static_cast<uint32_t>(std::min<uint64_t>(available, UINT32_MAX));
  }
  return machine.Profile().dos.heap_bytes;
}

}  // namespace

uint32_t HeapFreeBytes() {
  if (!budget) budget = MachineBudget();
  // Blocks may exceed the budget, and the subtraction would then wrap around.
  return in_use >= *budget ? 0 : static_cast<uint32_t>(*budget - in_use);
}

void SetHeapBudget(uint32_t bytes) { budget = bytes; }
void ResetHeapBudget() { budget.reset(); }

HeapBlock::HeapBlock(std::size_t size) : bytes_(size) { in_use += size; }

// The count stays as it is; the emptied source later subtracts 0.
HeapBlock::HeapBlock(HeapBlock&& other) noexcept : bytes_(std::move(other.bytes_)) { other.bytes_.clear(); }

HeapBlock& HeapBlock::operator=(HeapBlock&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = std::move(other.bytes_);
    other.bytes_.clear();
  }
  return *this;
}

HeapBlock::~HeapBlock() { Release(); }

void HeapBlock::Release() {
  in_use -= bytes_.size();
  bytes_.clear();
  bytes_.shrink_to_fit();
}

}  // namespace platform
