/*
 * Keeps the latest failure per host in one process-wide map, with each function holding the mutex
 * for its whole body.
 */
#include "web/secure_failures.h"

#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex mutex;
// The transparent std::less<> lets find take a string_view without building a string; hosts match
// byte for byte, case included.
std::map<std::string, SecureFailure, std::less<>> failures;

}  // namespace

void noteSecureFailure(std::string_view host, SecureFailure failure) {
  std::lock_guard lock(mutex);
  failures.insert_or_assign(std::string(host), failure);
}

SecureFailure secureFailure(std::string_view host) {
  std::lock_guard lock(mutex);
  const auto found = failures.find(host);
  return found == failures.end() ? SecureFailure::none : found->second;
}

void forgetSecureFailure(std::string_view host) {
  std::lock_guard lock(mutex);
  if (const auto found = failures.find(host); found != failures.end()) failures.erase(found);
}
