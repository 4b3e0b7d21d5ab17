#pragma once
// The program's heap as a DOS program sees it: blocks taken from the memory
// DOS left to the program, whose free size can be asked before allocating. The budget of the host is
// the memory the system has available; a simulated machine has the heap of
// its profile's conventional memory; tests may set a budget of their own.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Bytes of the budget not in use by live HeapBlocks.
uint32_t HeapFreeBytes();

// Replaces the budget (tests that need the out-of-memory path).
void SetHeapBudget(uint32_t bytes);
// Puts back the budget of the machine of this run.
void ResetHeapBudget();

// A heap block; its bytes count against the budget until it is destroyed.
class HeapBlock {
 public:
  HeapBlock() = default;
  explicit HeapBlock(std::size_t size);
  HeapBlock(HeapBlock&& other) noexcept;
  HeapBlock& operator=(HeapBlock&& other) noexcept;
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;
  ~HeapBlock();

  uint8_t* Data() { return bytes_.data(); }
  const uint8_t* Data() const { return bytes_.data(); }
  std::size_t Size() const { return bytes_.size(); }

 private:
  void Release();
  std::vector<uint8_t> bytes_;
};

}  // namespace platform
