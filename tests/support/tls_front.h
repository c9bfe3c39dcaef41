// The demo site over TLS for a test: demo/tls/tls_front.py (a native program, which Wine starts
// like any other) in front of a plain loopback port, its test CA trusted in this prefix first.
#pragma once

#include <map>
#include <string>

namespace testsupport {

class TlsFront {
 public:
  // In front of 127.0.0.1:backendPort; `delaySeconds` before each new connection's handshake.
  explicit TlsFront(unsigned short backendPort, double delaySeconds = 0);
  ~TlsFront();
  TlsFront(const TlsFront&) = delete;
  TlsFront& operator=(const TlsFront&) = delete;

  // Empty when the TLS ports answer; otherwise what went wrong (a test must fail on it).
  [[nodiscard]] const std::string& failure() const { return failure_; }
  [[nodiscard]] unsigned short port() const { return port_; }  // signed by the test CA
  [[nodiscard]] unsigned short untrustedPort() const { return untrusted_; }  // self-signed
  [[nodiscard]] std::string origin() const;  // "https://127.0.0.1:<port>"
  // Counted so far: "tls" and "untrusted" connections accepted, "tls_handshakes" and
  // "untrusted_handshakes" completed.
  [[nodiscard]] std::map<std::string, int> counts() const;

 private:
  static std::string unixPathOf(const std::string& windowsPath);

  std::string readyFile_, stopFile_;
  std::string failure_;
  unsigned short port_ = 0, untrusted_ = 0, stats_ = 0;
};

}  // namespace testsupport
