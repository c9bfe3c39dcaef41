# Sourced by the scripts: runs a command with the demo site's video hosts mapped to loopback.
# The site's video links name fixed host prefixes (he., hd., hc., hcflv., flv.) of the demo domain;
# a private hosts file is bound over /etc/hosts in a mount namespace of the command alone, so the
# machine's own /etc/hosts is never touched.
qv_demo_domain="velvora.test"

qv_write_demo_hosts() {
  local file="$1"
  cat /etc/hosts > "$file"
  printf '127.0.0.1 he.%s hd.%s hc.%s hcflv.%s flv.%s www.%s %s\n' \
    "$qv_demo_domain" "$qv_demo_domain" "$qv_demo_domain" "$qv_demo_domain" "$qv_demo_domain" \
    "$qv_demo_domain" "$qv_demo_domain" >> "$file"
}

# qv_with_demo_hosts HOSTS_FILE COMMAND...
qv_with_demo_hosts() {
  local hosts="$1"
  shift
  local flags="-m"
  [ "$(id -u)" -eq 0 ] || flags="-r -m"
  # shellcheck disable=SC2086
  unshare $flags sh -c 'mount --bind "$0" /etc/hosts && exec "$@"' "$hosts" "$@"
}
