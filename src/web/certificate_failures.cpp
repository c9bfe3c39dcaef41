/*
 * Keeps one set of host names for the whole process, with each access under the same mutex; a host
 * noted twice is stored once, so forgetting it once clears it.
 */
#include "web/certificate_failures.h"

#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex mutex;
std::set<std::string, std::less<>> failedHosts;

}  // namespace

void noteCertificateFailure(std::string_view host) {
  std::lock_guard lock(mutex);
  failedHosts.emplace(host);
}

bool certificateFailed(std::string_view host) {
  std::lock_guard lock(mutex);
  return failedHosts.find(host) != failedHosts.end();
}

void forgetCertificateFailure(std::string_view host) {
  std::lock_guard lock(mutex);
  if (const auto found = failedHosts.find(host); found != failedHosts.end()) failedHosts.erase(found);
}
