// Which hosts failed to answer securely, noted by the request threads so that the window that
// asked can say why in words rather than as a missing answer.
#pragma once

#include <string_view>

enum class SecureFailure {
  none,
  certificate,     // the certificate cannot be trusted (certificate_errors.h)
  redirectToHttp,  // an https address sent the request on to a plain http one: refused
};

void noteSecureFailure(std::string_view host, SecureFailure failure);
// The last one noted for `host` since forgetSecureFailure(host); none when there is none.
[[nodiscard]] SecureFailure secureFailure(std::string_view host);
void forgetSecureFailure(std::string_view host);
