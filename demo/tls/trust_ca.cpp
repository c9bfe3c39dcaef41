/*
 * Reads a whole DER file into memory and offers the same bytes to the "Root" system store of the
 * current user, then of the local machine. The wrappers close the file and store handles on every
 * return.
 */
#include "tls/trust_ca.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "text/unique_handle.h"

namespace demotls {

namespace {

BOOL closeStore(HCERTSTORE store) { return CertCloseStore(store, 0); }
using CertStore = UniqueHandle<NullEmptyTraits<HCERTSTORE, closeStore>>;

std::vector<BYTE> readFile(const std::wstring& path) {
  std::vector<BYTE> bytes;
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return bytes;
  BYTE buffer[4096];
  DWORD got = 0;
  // At the end of the file ReadFile succeeds with zero bytes, so the count ends the loop: 5000
  // bytes arrive as 4096, 904, then 0.
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  return bytes;
}

bool addToRoot(DWORD location, const std::vector<BYTE>& der) {
  const CertStore store(CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, location, L"Root"));
  if (!store) return false;
  return CertAddEncodedCertificateToStore(store.get(), X509_ASN_ENCODING, der.data(),
                                          static_cast<DWORD>(der.size()),
                                          CERT_STORE_ADD_USE_EXISTING, nullptr) != FALSE;
}

}  // namespace

bool trustCertificate(const std::wstring& derPath) {
  const std::vector<BYTE> der = readFile(derPath);
  if (der.empty()) return false;
  // The second store is tried only after the first accepted; if it refuses, the certificate stays
  // in the user's store.
  return addToRoot(CERT_SYSTEM_STORE_CURRENT_USER, der) &&
         addToRoot(CERT_SYSTEM_STORE_LOCAL_MACHINE, der);
}

}  // namespace demotls
