// Which hosts refused a secure connection for their certificate, noted by the request threads so
// that the window that asked can say so in words rather than as a missing answer.
#pragma once

#include <string_view>

// Noted when a request to `host` failed for its certificate (certificate_errors.h).
void noteCertificateFailure(std::string_view host);
// True when one was noted for `host` since the last forgetCertificateFailure(host).
[[nodiscard]] bool certificateFailed(std::string_view host);
void forgetCertificateFailure(std::string_view host);
