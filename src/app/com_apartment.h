// COM for the calling thread, held for a scope: uninitialised only when this initialisation
// succeeded (undoing someone else's breaks COM for the whole thread).
#pragma once

#include <objbase.h>

class ComApartment {
 public:
  ComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (started_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool started_;
};
