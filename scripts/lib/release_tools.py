#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What scripts/release.sh and scripts/release-check.sh need beyond the build tools.

    release_tools.py zip <folder> <name inside> <out.zip>
        the folder as a zip whose bytes depend on the files' contents and names alone: members
        sorted, under <name inside>/, every time stamp SOURCE_DATE_EPOCH, fixed modes and owner
        system, deflate at level 9
    release_tools.py deb-size <package.deb>
        sets the control file's Installed-Size by dpkg's own rule, from the package's files (each
        regular file's size rounded up to KiB, 1 KiB for every other entry), in place. CPack adds
        up what the builder's file system says of each folder, which differs from one file system
        to another (4 KiB a folder on ext4, far less on tmpfs or btrfs)
    release_tools.py versions <dist folder>
        the version each artefact carries, read back from the artefact itself, one line each:
        "<file>: <where>: <version>"
    release_tools.py check <dist folder> <version> [README.md]
        the same, failing (exit 1) unless every one is <version>; the README's install section
        must name the package of that version. Each Windows file must also be built for the
        processor its name says (the setup file, which runs on both, for x86), and the portable
        program must be there for both architectures"""
import gzip
import io
import lzma
import os
import re
import struct
import subprocess
import sys
import tarfile
import time
import zipfile
import xml.etree.ElementTree as ET


def fail(message):
    sys.exit(f"release_tools: {message}")


def make_zip(folder, inside, out):
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    # A zip stores local date and time, from 1980 on, in two-second steps: the epoch's UTC fields.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    stamp = stamp[:5] + (stamp[5] // 2 * 2,)
    entries = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        rel = os.path.relpath(root, folder)
        for name in sorted(files):
            entries.append(os.path.normpath(os.path.join(rel, name)))
    entries.sort()
    if not entries:
        fail(f"{folder} holds no file")
    tmp = out + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        folders = set()
        for entry in entries:
            parts = entry.split(os.sep)
            for depth in range(1, len(parts)):
                sub = "/".join(parts[:depth])
                if sub not in folders:
                    folders.add(sub)
                    info = zipfile.ZipInfo(f"{inside}/{sub}/", stamp)
                    info.create_system = 3
                    info.external_attr = (0o40755 << 16) | 0x10
                    z.writestr(info, b"")
            info = zipfile.ZipInfo(f"{inside}/{'/'.join(parts)}", stamp)
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, entry), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(tmp, out)


def read_ar(data, what):
    """The members of an ar archive (a .deb) as (header, name, contents)."""
    if not data.startswith(b"!<arch>\n"):
        fail(f"{what}: not an ar archive")
    at, members = 8, []
    while at < len(data):
        header = data[at:at + 60]
        if len(header) < 60 or header[58:60] != b"`\n":
            fail(f"{what}: a broken member header at byte {at}")
        size = int(header[48:58].decode().strip())
        members.append((header, header[:16].decode().strip().rstrip("/"), data[at + 60:at + 60 + size]))
        at += 60 + size + (size & 1)
    return members


def write_ar(members):
    out = [b"!<arch>\n"]
    for header, _, contents in members:
        out.append(header[:48] + f"{len(contents):<10}".encode() + header[58:60] + contents)
        if len(contents) & 1:
            out.append(b"\n")
    return b"".join(out)


def unpack(name, data, what):
    if name.endswith(".gz"):
        return gzip.decompress(data)
    if name.endswith(".xz"):
        return lzma.decompress(data)
    fail(f"{what}: {name}: only gzip and xz are read")


def pack(name, data):
    if name.endswith(".gz"):
        return gzip.compress(data, compresslevel=9, mtime=0)
    return lzma.compress(data, preset=6)


def deb_size(path):
    with open(path, "rb") as f:
        members = read_ar(f.read(), path)
    names = [m[1] for m in members]
    if len(names) < 3 or names[0] != "debian-binary" or not names[1].startswith("control.tar") \
            or not names[2].startswith("data.tar"):
        fail(f"{path}: members {names}, not debian-binary, control.tar.*, data.tar.*")
    kib = 0
    with tarfile.open(fileobj=io.BytesIO(unpack(names[2], members[2][2], path))) as tar:
        for m in tar.getmembers():
            if m.name in (".", "./"):
                continue
            kib += (m.size + 1023) // 1024 if m.isfile() else 1
    control_tar = unpack(names[1], members[1][2], path)
    out = io.BytesIO()
    found = False
    with tarfile.open(fileobj=io.BytesIO(control_tar)) as tar, \
            tarfile.open(fileobj=out, mode="w", format=tarfile.USTAR_FORMAT) as new:
        for m in tar.getmembers():
            contents = tar.extractfile(m).read() if m.isfile() else None
            if m.name in ("./control", "control"):
                text = contents.decode()
                text, n = re.subn(r"^Installed-Size: *\d+$", f"Installed-Size: {kib}", text, flags=re.M)
                if n != 1:
                    fail(f"{path}: the control file has {n} Installed-Size fields, not one")
                contents = text.encode()
                m.size = len(contents)
                found = True
            new.addfile(m, io.BytesIO(contents) if contents is not None else None)
    if not found:
        fail(f"{path}: no control file in {names[1]}")
    members[1] = (members[1][0], names[1], pack(names[1], out.getvalue()))
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(write_ar(members))
    os.replace(tmp, path)
    return kib


def meta_version(html, what):
    found = re.findall(r'<meta name="version" content="([^"]*)">', html)
    if len(found) != 1:
        fail(f"{what}: {len(found)} version meta elements, not one")
    return found[0]


def pe_versions(data, what):
    """The fixed file version and the ProductVersion string of a PE file's version resource."""
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        fail(f"{what}: no version resource")
    ms, ls = struct.unpack_from("<II", data, at + 8)
    fixed = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    key = "ProductVersion\0".encode("utf-16-le")
    k = data.find(key, at)
    if k < 0:
        fail(f"{what}: no ProductVersion string")
    k += len(key)
    while data[k:k + 2] == b"\0\0":
        k += 2
    end = k
    while data[end:end + 2] != b"\0\0":
        end += 2
    return fixed, data[k:end].decode("utf-16-le")


# The COFF header's machine field of the Windows files.
MACHINES = {0x014C: "x86", 0x8664: "x86-64"}


def pe_machine(data, what):
    if data[:2] != b"MZ" or len(data) < 0x40:
        fail(f"{what}: not a Windows program (no MZ header)")
    at = struct.unpack_from("<I", data, 0x3C)[0]
    if data[at:at + 4] != b"PE\0\0":
        fail(f"{what}: not a Windows program (no PE header)")
    machine = struct.unpack_from("<H", data, at + 4)[0]
    return MACHINES.get(machine, f"machine 0x{machine:04x}")


def machine_from_name(name):
    """The processor a Windows file of the release is for, by its name: the portable programs say
    theirs; the setup file is a 32-bit program that installs either."""
    if "-x86_64-" in name:
        return "x86-64"
    if "-x86-" in name or name.endswith("-setup.exe"):
        return "x86"
    return "(an architecture in the file's name)"


def deb_versions(path):
    name = os.path.basename(path)
    rows = []
    field = subprocess.run(["dpkg-deb", "--field", path, "Version"], check=True,
                           capture_output=True, text=True).stdout.strip()
    rows.append((name, "control file Version", field))
    fsys = subprocess.run(["dpkg-deb", "--fsys-tarfile", path], check=True, capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(fsys)) as tar:
        for member in tar.getmembers():
            if member.name.endswith(".metainfo.xml"):
                root = ET.fromstring(tar.extractfile(member).read())
                release = root.find("releases/release")
                rows.append((name, "AppStream newest release",
                             release.get("version") if release is not None else "(none)"))
            elif member.name.endswith("/doc/rgbmodel/changelog.gz"):
                first = gzip.decompress(tar.extractfile(member).read()).decode().splitlines()[0]
                m = re.match(r"rgbmodel \(([^)]*)\)", first)
                rows.append((name, "Debian changelog top entry", m.group(1) if m else "(none)"))
    return rows


def versions(dist):
    rows = []
    files = sorted(f for f in os.listdir(dist) if f != "SHA256SUMS")
    for f in files:
        path = os.path.join(dist, f)
        if f.endswith(".deb"):
            rows += deb_versions(path)
        elif f.endswith(".exe"):
            with open(path, "rb") as fh:
                data = fh.read()
            fixed, product = pe_versions(data, f)
            rows.append((f, "version resource, fixed", fixed))
            rows.append((f, "version resource, ProductVersion", product))
            rows.append((f, "built for", pe_machine(data, f)))
        elif f.endswith(".html"):
            with open(path, encoding="utf-8") as fh:
                rows.append((f, "page metadata", meta_version(fh.read(), f)))
        elif f.endswith(".zip"):
            with zipfile.ZipFile(path) as z:
                pages = [n for n in z.namelist() if n.count("/") == 1 and n.endswith("/index.html")]
                if len(pages) != 1:
                    fail(f"{f}: no index.html in its top folder")
                rows.append((f, f"{pages[0]} metadata", meta_version(z.read(pages[0]).decode(), f)))
        else:
            rows.append((f, "unknown artefact", "(none)"))
    return files, rows


def main(argv):
    if len(argv) == 4 and argv[0] == "zip":
        make_zip(argv[1], argv[2], argv[3])
    elif len(argv) == 2 and argv[0] == "deb-size":
        deb_size(argv[1])
    elif len(argv) == 2 and argv[0] == "versions":
        for row in versions(argv[1])[1]:
            print(": ".join(row))
    elif len(argv) in (3, 4) and argv[0] == "check":
        expected = argv[2]
        files, rows = versions(argv[1])
        bad = 0
        kinds = {".deb": 0, ".exe": 0, ".html": 0, ".zip": 0}
        for f in files:
            for ext in kinds:
                if f.endswith(ext):
                    kinds[ext] += 1
        for ext, count in kinds.items():
            if count == 0:
                print(f"missing: no {ext} artefact")
                bad += 1
        for arch in ("x86_64", "x86"):
            if not any(f.endswith(f"-{arch}-portable.exe") for f in files):
                print(f"missing: no portable Windows program for {arch}")
                bad += 1
        for f, where, v in rows:
            # The Windows fixed version has four numbers; the others say the version as it is set.
            want = expected
            if where.endswith("fixed"):
                want = ".".join((expected.split(".") + ["0", "0", "0"])[:4])
            elif where == "built for":
                want = machine_from_name(f)
            ok = v == want
            bad += not ok
            print(f"{'ok' if ok else 'WRONG'}: {f}: {where}: {v}" + ("" if ok else f" (expected {want})"))
        if len(argv) == 4:
            with open(argv[3], encoding="utf-8") as fh:
                named = set(re.findall(r"rgbmodel_([0-9][0-9.]*)_amd64\.deb", fh.read()))
            ok = named == {expected}
            bad += not ok
            print(f"{'ok' if ok else 'WRONG'}: README.md: install section: "
                  f"{', '.join(sorted(named)) or '(none)'}" + ("" if ok else f" (expected {expected})"))
        if bad:
            sys.exit(1)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
