/*
 * Passes interrupts, port accesses and far calls to the callbacks registered in four maps, and
 * turns elapsed time into timer ticks. Setting an occupied key replaces its callback, while
 * chaining wraps the present one in a new closure. Each callback receives the machine, so it can
 * reach memory or call other services in turn.
 */
#include "platform/machine/machine.h"

#include "platform/machine/clock.h"

namespace platform {

void Machine::Intr(uint8_t vector, Regs& regs) {
  if (auto f = function_services_.find({vector, regs.ah()}); f != function_services_.end()) {
    f->second(*this, regs);
    return;
  }
  if (auto v = vector_services_.find(vector); v != vector_services_.end()) {
    v->second(*this, regs);
  }
}

uint8_t Machine::In(uint16_t port) {
  auto p = ports_.find(port);
  if (p == ports_.end() || !p->second.first) return 0xFF;
  return p->second.first(*this, port);
}

void Machine::Out(uint16_t port, uint8_t value) {
  auto p = ports_.find(port);
  if (p != ports_.end() && p->second.second) p->second.second(*this, port, value);
}

void Machine::SetInterruptService(uint8_t vector, InterruptService service) {
  vector_services_[vector] = std::move(service);
}

void Machine::SetFunctionService(uint8_t vector, uint8_t ah, InterruptService service) {
  function_services_[{vector, ah}] = std::move(service);
}

InterruptService Machine::FunctionService(uint8_t vector, uint8_t ah) const {
  auto f = function_services_.find({vector, ah});
  return f == function_services_.end() ? InterruptService{} : f->second;
}

void Machine::ChainFunctionService(uint8_t vector, uint8_t ah, ChainedService service) {
  // This is a copy taken now: a whole-vector service installed later does not reach the chain, so
  // the order of installation matters.
  InterruptService next = FunctionService(vector, ah);
  if (!next) {
    auto v = vector_services_.find(vector);
    next = v != vector_services_.end() ? v->second : [](Machine&, Regs&) {};
  }
  SetFunctionService(vector, ah, [next = std::move(next), service = std::move(service)](Machine& m, Regs& r) {
    service(m, r, next);
  });
}

void Machine::SetPort(uint16_t port, PortReader reader, PortWriter writer) {
  ports_[port] = {std::move(reader), std::move(writer)};
}

void Machine::FarCall(uint16_t segment, uint16_t offset, Regs& regs) {
  if (auto f = far_call_services_.find({segment, offset}); f != far_call_services_.end()) f->second(*this, regs);
}

void Machine::SetFarCallService(uint16_t segment, uint16_t offset, FarCallService service) {
  far_call_services_[{segment, offset}] = std::move(service);
}

uint64_t Machine::TimerTicks() const {
  if (!IsHost()) return simulated_timer_ticks_;
  const uint64_t us = MonotonicMicros();
  // Seconds and remainder are scaled apart, which keeps the products small and the division exact
  // per second: 2500000 us gives 2 * 1193182 + 500000 * 1193182 / 1000000 = 2386364 + 596591 =
  // 2982955 ticks.
  return us / 1000000 * kTimerInputHz + us % 1000000 * kTimerInputHz / 1000000;
}

}  // namespace platform
