#!/usr/bin/env bash
# Builds the portable release: dist/Qorvandu-<version>.zip with one folder holding the 32-bit
# program (the release build) as qorvandu.exe, the 64-bit program as qorvandu64.exe and the user's
# guide in Chinese as README.txt (UTF-8 with a byte-order mark and CR LF lines, as Notepad reads
# it). The version is the project's (CMakeLists.txt). The zip is checked after it is written: its
# entries, the programs' machine types and the guide's version and file names.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
root="$(realpath -m "${QV_BUILD_ROOT:-build}")"
bash scripts/build.sh i686 qorvandu
bash scripts/build.sh x86_64 qorvandu

version=$(tr -d '\r\n' <"$root/i686/version.txt")
if [ "$version" != "$(tr -d '\r\n' <"$root/x86_64/version.txt")" ]; then
  echo "package: the two builds carry different versions; build both again" >&2
  exit 1
fi
name="Qorvandu-$version"
mkdir -p dist
zip="dist/$name.zip"
rm -f "$zip"

python3 - "$zip" "$name" "$version" "$root/i686/src/app/qorvandu.exe" \
  "$root/x86_64/src/app/qorvandu.exe" docs/user-guide-zh.txt <<'PY'
import struct, sys, time, zipfile

zip_path, name, version, exe32, exe64, guide_path = sys.argv[1:]
guide = open(guide_path, encoding="utf-8").read().replace("@VERSION@", version)
guide_bytes = b"\xef\xbb\xbf" + guide.replace("\n", "\r\n").encode("utf-8")
entries = {
    f"{name}/qorvandu.exe": open(exe32, "rb").read(),
    f"{name}/qorvandu64.exe": open(exe64, "rb").read(),
    f"{name}/README.txt": guide_bytes,
}
with zipfile.ZipFile(zip_path, "w") as out:
    for entry, data in entries.items():
        info = zipfile.ZipInfo(entry, date_time=time.localtime()[:6])
        info.compress_type = zipfile.ZIP_DEFLATED
        out.writestr(info, data, compresslevel=9)

# The check reads the zip back as a user's unpacker would.
def machine(data):
    if data[:2] != b"MZ":
        return None
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<H", data, pe + 4)[0]

faults = []
with zipfile.ZipFile(zip_path) as package:
    names = sorted(package.namelist())
    if names != sorted(entries):
        faults.append(f"entries {names}")
    else:
        if machine(package.read(f"{name}/qorvandu.exe")) != 0x14C:
            faults.append("qorvandu.exe is not a 32-bit (i386) program")
        if machine(package.read(f"{name}/qorvandu64.exe")) != 0x8664:
            faults.append("qorvandu64.exe is not a 64-bit (x86-64) program")
        text = package.read(f"{name}/README.txt")
        if not text.startswith(b"\xef\xbb\xbf") or b"\n" in text.replace(b"\r\n", b""):
            faults.append("README.txt is not UTF-8 with a byte-order mark and CR LF lines")
        words = text.decode("utf-8-sig")
        for word in (version, "qorvandu.exe", "qorvandu64.exe", "单曲解析", "批量解析", "批量下载",
                     "mv", "下载链接.txt", "qorvandu.ini"):
            if word not in words:
                faults.append(f"README.txt does not mention {word}")
if faults:
    sys.exit("package: " + "; ".join(faults))
for info in zipfile.ZipFile(zip_path).infolist():
    print(f"  {info.file_size:9d}  {info.filename}")
PY
echo "package: $zip ($(stat -c %s "$zip") bytes)"
