// The WinInet errors that mean the site's certificate cannot be trusted. None of them goes away by
// asking again, and none is ever switched off: the request fails at once and says why.
#pragma once

constexpr bool isCertificateError(unsigned long error) {
  switch (error) {
    case 12037:  // ERROR_INTERNET_SEC_CERT_DATE_INVALID: expired or not yet valid
    case 12038:  // ERROR_INTERNET_SEC_CERT_CN_INVALID: another name
    case 12044:  // ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED
    case 12045:  // ERROR_INTERNET_INVALID_CA: an issuer nobody trusts
    case 12057:  // ERROR_INTERNET_SEC_CERT_REV_FAILED: revocation unknown
    case 12169:  // ERROR_INTERNET_SEC_INVALID_CERT
    case 12179:  // ERROR_INTERNET_SEC_CERT_WEAK_SIGNATURE
      return true;
    default:
      return false;
  }
}
