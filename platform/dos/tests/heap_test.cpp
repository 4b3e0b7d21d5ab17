#include "platform/dos/heap.h"

#include <gtest/gtest.h>

#include "platform/machine/machine.h"

namespace platform {
namespace {

TEST(Heap, BlocksCountAgainstTheBudgetUntilTheyGo) {
  SelectMachine("xt-cga");
  ResetHeapBudget();
  EXPECT_EQ(HeapFreeBytes(), 420000u);  // the profile's conventional memory
  SetHeapBudget(10000);
  {
    HeapBlock a(4000);
    HeapBlock b(3000);
    EXPECT_EQ(HeapFreeBytes(), 3000u);
    HeapBlock moved = std::move(a);
    EXPECT_EQ(HeapFreeBytes(), 3000u);  // moving keeps one owner
    b = HeapBlock(8000);                 // over the budget: nothing left, never negative
    EXPECT_EQ(HeapFreeBytes(), 0u);
  }
  EXPECT_EQ(HeapFreeBytes(), 10000u);
  ResetHeapBudget();
}

TEST(Heap, TheHostHasItsAvailableMemory) {
  SelectMachine("host");
  ResetHeapBudget();
  EXPECT_GT(HeapFreeBytes(), 1u << 20);
}

}  // namespace
}  // namespace platform
