// qv-trust-ca CA.der: trusts the demo site's test CA in the Wine prefix it runs in.
#include <windows.h>

#include <cstdio>

#include "tls/trust_ca.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: qv-trust-ca CA.der\n", stderr);
    return 2;
  }
  wchar_t path[MAX_PATH] = {};
  if (!MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH) ||
      !demotls::trustCertificate(path)) {
    std::fprintf(stderr, "qv-trust-ca: could not add the certificate (error %lu)\n",
                 GetLastError());
    return 1;
  }
  return 0;
}
