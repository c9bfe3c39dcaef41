#!/usr/bin/env bash
# Makes the demo site's TLS material in one folder, once: a test CA, a server certificate it signs
# (loopback names and the media hosts), and a self-signed certificate nobody trusts. Only the
# project's Wine prefix is ever told to trust the CA, never this machine.
# Usage: scripts/test-ca.sh DIR
set -euo pipefail
dir="$(realpath -m "$1")"
[ -f "$dir/server.pem" ] && [ -f "$dir/self.pem" ] && [ -f "$dir/ca.der" ] && exit 0
# Made in a folder of its own and moved into place whole: two fronts starting at once never read
# a key beside another run's certificate.
mkdir -p "$(dirname "$dir")"
work="$(mktemp -d "$dir.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
# Wine compares the host with the DNS names only: the loopback address is written as one too.
names="DNS:localhost,DNS:velvora.test,DNS:*.velvora.test,DNS:127.0.0.1,IP:127.0.0.1"
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Qorvandu test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout ca.key -out ca.pem 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server.key -out server.csr 2>/dev/null
printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$names" > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
  -extfile server.ext -out server.pem 2>/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=127.0.0.1" \
  -addext "subjectAltName=$names" -keyout self.key -out self.pem 2>/dev/null
openssl x509 -in ca.pem -outform DER -out ca.der
rm -f server.csr server.ext
cd /
if ! mv -T "$work" "$dir" 2>/dev/null; then
  [ -f "$dir/ca.der" ] || { echo "test-ca: could not make $dir" >&2; exit 1; }
fi
