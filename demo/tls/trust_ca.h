// Trusting the demo site's test CA in this Wine prefix only: WinInet checks server certificates
// against the prefix's root stores, and the machine's own trust store is never touched.
#pragma once

#include <string>

namespace demotls {

// Adds the DER certificate in `derPath` to the CurrentUser and LocalMachine "Root" stores (already
// there counts as added). False when the file cannot be read or either store refuses it.
bool trustCertificate(const std::wstring& derPath);

}  // namespace demotls
