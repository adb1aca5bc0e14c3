#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The release's own tools: the zip that must not depend on how its files were made, the version
check that must fail when one artefact says another version, the package's Installed-Size, and the
changelog reader that makes the Debian changelog and the AppStream release notes.
    test_release.py <top of the source tree>"""
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile

TOP = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
TOOLS = os.path.join(TOP, "scripts/lib/release_tools.py")
EPOCH = "1798632000"  # 2026-12-30 12:00:00 UTC


def tools(*args, env=None):
    return subprocess.run([sys.executable, TOOLS, *args], capture_output=True, text=True,
                          env={**os.environ, "SOURCE_DATE_EPOCH": EPOCH, **(env or {})})


def write(path, data, mode=0o644, mtime=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())
    os.chmod(path, mode)
    if mtime is not None:
        os.utime(path, (mtime, mtime))


def page(version):
    return f'<!DOCTYPE html>\n<html><head><meta name="version" content="{version}"></head></html>\n'


X86, X86_64 = 0x014C, 0x8664


def pe_with_version(fixed, product, machine):
    """Enough of a PE file for the reader: the headers up to the machine field, then the version
    resource's fixed block and its ProductVersion."""
    ms = (fixed[0] << 16) | fixed[1]
    ls = (fixed[2] << 16) | fixed[3]
    headers = b"MZ" + b"\0" * 58 + struct.pack("<I", 0x40) + b"PE\0\0" + struct.pack("<H", machine) + b"\0" * 18
    block = struct.pack("<IIII", 0xFEEF04BD, 0x00010000, ms, ls) + b"\0" * 36
    text = "ProductVersion\0".encode("utf-16-le") + b"\0\0" + f"{product}\0".encode("utf-16-le")
    return headers + block + b"\0" * 8 + text + b"\0" * 16


def deb(folder, version, appstream, changelog_version):
    """A small package with the control file, AppStream file and changelog of the real one."""
    root = os.path.join(folder, "pkgroot")
    write(os.path.join(root, "DEBIAN/control"),
          f"Package: rgbmodel\nVersion: {version}\nArchitecture: amd64\n"
          "Maintainer: Test <test@example.org>\nDescription: test\n test\n")
    write(os.path.join(root, "usr/share/metainfo/io.github.rgbmodel.RgbModel.metainfo.xml"),
          f'<component><releases><release version="{appstream}" date="2026-12-30"/>'
          '<release version="0.9" date="2026-01-01"/></releases></component>')
    log = os.path.join(root, "usr/share/doc/rgbmodel/changelog.gz")
    os.makedirs(os.path.dirname(log), exist_ok=True)
    with open(log, "wb") as f:
        f.write(gzip.compress(f"rgbmodel ({changelog_version}) unstable; urgency=medium\n".encode()))
    out = os.path.join(folder, f"rgbmodel_{version}_amd64.deb")
    subprocess.run(["dpkg-deb", "--root-owner-group", "-b", root, out], check=True, capture_output=True)
    shutil.rmtree(root)
    return out


class Zip(unittest.TestCase):
    def make_tree(self, base, mtime, mode, reverse):
        files = [("index.html", "<html></html>"), ("sub/b.js", "b"), ("sub/a.js", "a"), ("z.wasm", b"\0asm")]
        for name, data in (reversed(files) if reverse else files):
            write(os.path.join(base, name), data, mode, mtime)

    def test_bytes_depend_on_names_and_contents_alone(self):
        with tempfile.TemporaryDirectory() as tmp:
            one, two = os.path.join(tmp, "one"), os.path.join(tmp, "elsewhere/two")
            self.make_tree(one, 1_000_000_000, 0o644, False)
            self.make_tree(two, 1_900_000_000, 0o600, True)
            os.chmod(os.path.join(two, "sub"), 0o700)
            for folder in (one, two):
                r = tools("zip", folder, "rgbmodel-1.0-web", folder + ".zip")
                self.assertEqual(r.returncode, 0, r.stderr)
            with open(one + ".zip", "rb") as a, open(two + ".zip", "rb") as b:
                self.assertEqual(a.read(), b.read(), "the same files gave different zips")
            with zipfile.ZipFile(one + ".zip") as z:
                self.assertEqual(z.namelist(), ["rgbmodel-1.0-web/index.html", "rgbmodel-1.0-web/sub/",
                                                "rgbmodel-1.0-web/sub/a.js", "rgbmodel-1.0-web/sub/b.js",
                                                "rgbmodel-1.0-web/z.wasm"])
                for info in z.infolist():
                    self.assertEqual(info.date_time, (2026, 12, 30, 12, 0, 0), info.filename)
                    mode = info.external_attr >> 16
                    self.assertEqual(mode, 0o40755 if info.is_dir() else 0o100644, info.filename)
                self.assertEqual(z.read("rgbmodel-1.0-web/z.wasm"), b"\0asm")

    def test_an_empty_folder_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            r = tools("zip", tmp, "x", os.path.join(tmp, "..", os.path.basename(tmp) + ".zip"))
            self.assertEqual(r.returncode, 1)
            self.assertIn("holds no file", r.stderr)
            self.assertFalse(os.path.exists(os.path.join(tmp + ".zip")))


@unittest.skipUnless(shutil.which("dpkg-deb"), "needs dpkg-deb (dpkg)")
class VersionCheck(unittest.TestCase):
    WINDOWS = {"rgbmodel-1.2-windows-setup.exe": X86, "rgbmodel-1.2-windows-x86_64-portable.exe": X86_64,
               "rgbmodel-1.2-windows-x86-portable.exe": X86}

    def dist(self, tmp, deb_version="1.2", appstream="1.2", changelog="1.2", fixed=(1, 2, 0, 0),
             product="1.2", html="1.2", zipped="1.2", readme="1.2", machines=None):
        folder = os.path.join(tmp, "dist")
        os.makedirs(folder)
        deb(folder, deb_version, appstream, changelog)
        for name, machine in {**self.WINDOWS, **(machines or {})}.items():
            write(os.path.join(folder, name), pe_with_version(fixed, product, machine))
        write(os.path.join(folder, "rgbmodel-1.2-web.html"), page(html))
        with zipfile.ZipFile(os.path.join(folder, "rgbmodel-1.2-web.zip"), "w") as z:
            z.writestr("rgbmodel-1.2-web/index.html", page(zipped))
            z.writestr("rgbmodel-1.2-web/page.js", "")
        write(os.path.join(folder, "SHA256SUMS"), "")
        write(os.path.join(tmp, "README.md"),
              f"sudo apt-get install ./dist/rgbmodel_{readme}_amd64.deb\n")
        return folder

    def test_every_place_is_read_back(self):
        with tempfile.TemporaryDirectory() as tmp:
            r = tools("check", self.dist(tmp), "1.2", os.path.join(tmp, "README.md"))
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
            for where in ("control file Version: 1.2", "AppStream newest release: 1.2",
                          "Debian changelog top entry: 1.2", "version resource, fixed: 1.2.0.0",
                          "version resource, ProductVersion: 1.2", "page metadata: 1.2",
                          "rgbmodel-1.2-web/index.html metadata: 1.2", "README.md: install section: 1.2",
                          "rgbmodel-1.2-windows-setup.exe: built for: x86",
                          "rgbmodel-1.2-windows-x86_64-portable.exe: built for: x86-64",
                          "rgbmodel-1.2-windows-x86-portable.exe: built for: x86"):
                self.assertIn(where, r.stdout)

    def test_one_wrong_place_fails_and_is_named(self):
        cases = {
            "package control file": (dict(deb_version="1.1"), "control file Version: 1.1"),
            "AppStream release": (dict(appstream="1.1"), "AppStream newest release: 1.1"),
            "Debian changelog": (dict(changelog="1.1"), "Debian changelog top entry: 1.1"),
            "exe fixed version": (dict(fixed=(1, 0, 0, 0)), "version resource, fixed: 1.0.0.0"),
            "exe ProductVersion": (dict(product="1.0"), "version resource, ProductVersion: 1.0"),
            "single page": (dict(html="1.0"), "rgbmodel-1.2-web.html: page metadata: 1.0"),
            "zipped page": (dict(zipped="1.0"), "index.html metadata: 1.0"),
            "README install section": (dict(readme="1.0"), "README.md: install section: 1.0"),
            "x86 program built for x86-64": (
                dict(machines={"rgbmodel-1.2-windows-x86-portable.exe": X86_64}),
                "rgbmodel-1.2-windows-x86-portable.exe: built for: x86-64 (expected x86)"),
            "setup file built for x86-64": (
                dict(machines={"rgbmodel-1.2-windows-setup.exe": X86_64}),
                "rgbmodel-1.2-windows-setup.exe: built for: x86-64 (expected x86)"),
            "Windows file named for no architecture": (
                dict(machines={"rgbmodel-1.2-windows-portable.exe": X86_64}),
                "rgbmodel-1.2-windows-portable.exe: built for: x86-64 (expected (an architecture"),
        }
        for name, (wrong, reported) in cases.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                r = tools("check", self.dist(tmp, **wrong), "1.2", os.path.join(tmp, "README.md"))
                self.assertEqual(r.returncode, 1, r.stdout)
                self.assertIn("WRONG: ", r.stdout)
                self.assertIn(reported, r.stdout)

    def test_a_missing_kind_of_artefact_fails(self):
        for gone in (".deb", ".html", ".zip"):
            with self.subTest(gone), tempfile.TemporaryDirectory() as tmp:
                folder = self.dist(tmp)
                for f in os.listdir(folder):
                    if f.endswith(gone):
                        os.remove(os.path.join(folder, f))
                r = tools("check", folder, "1.2")
                self.assertEqual(r.returncode, 1, r.stdout)
                self.assertIn(f"missing: no {gone} artefact", r.stdout)
        for arch in ("x86_64", "x86"):
            with self.subTest(f"{arch} portable program"), tempfile.TemporaryDirectory() as tmp:
                folder = self.dist(tmp)
                os.remove(os.path.join(folder, f"rgbmodel-1.2-windows-{arch}-portable.exe"))
                r = tools("check", folder, "1.2")
                self.assertEqual(r.returncode, 1, r.stdout)
                self.assertIn(f"missing: no portable Windows program for {arch}", r.stdout)

    def test_a_page_without_its_version_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = self.dist(tmp)
            write(os.path.join(folder, "rgbmodel-1.2-web.html"), "<html></html>")
            r = tools("check", folder, "1.2")
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("0 version meta elements", r.stderr)

    def test_a_windows_file_without_pe_headers_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = self.dist(tmp)
            path = os.path.join(folder, "rgbmodel-1.2-windows-x86-portable.exe")
            with open(path, "rb") as f:
                data = bytearray(f.read())
            data[0x40:0x44] = b"NE\0\0"
            write(path, bytes(data))
            r = tools("check", folder, "1.2")
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("rgbmodel-1.2-windows-x86-portable.exe: not a Windows program (no PE header)", r.stderr)


@unittest.skipUnless(shutil.which("dpkg-deb"), "needs dpkg-deb (dpkg)")
class InstalledSize(unittest.TestCase):
    def package(self, tmp, control_extra="Installed-Size: 9999\n"):
        root = os.path.join(tmp, "root")
        write(os.path.join(root, "DEBIAN/control"),
              "Package: rgbmodel\nVersion: 1.0\nArchitecture: amd64\nMaintainer: T <t@example.org>\n"
              f"{control_extra}Description: test\n test\n")
        write(os.path.join(root, "DEBIAN/md5sums"), "0" * 32 + "  usr/share/a\n")
        write(os.path.join(root, "usr/share/a"), b"x")          # 1 KiB
        write(os.path.join(root, "usr/share/b"), b"x" * 1024)   # 1 KiB
        write(os.path.join(root, "usr/share/c"), b"x" * 1025)   # 2 KiB
        os.symlink("a", os.path.join(root, "usr/share/link"))  # 1 KiB, as ./usr/ and ./usr/share/
        out = os.path.join(tmp, "p.deb")
        subprocess.run(["dpkg-deb", "--root-owner-group", "-Zgzip", "-b", root, out],
                       check=True, capture_output=True)
        return out

    def members(self, path):
        return subprocess.run(["ar", "t", path], capture_output=True, text=True).stdout.split()

    def test_set_by_dpkg_rule_and_nothing_else_changes(self):
        with tempfile.TemporaryDirectory() as tmp:
            deb = self.package(tmp)
            data_before = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True).stdout
            r = tools("deb-size", deb)
            self.assertEqual(r.returncode, 0, r.stderr)
            field = subprocess.run(["dpkg-deb", "--field", deb, "Installed-Size", "Package", "Version"],
                                   capture_output=True, text=True, check=True).stdout
            self.assertEqual(field, "Installed-Size: 7\nPackage: rgbmodel\nVersion: 1.0\n")
            self.assertEqual(self.members(deb), ["debian-binary", "control.tar.gz", "data.tar.gz"])
            data_after = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True).stdout
            self.assertEqual(data_before, data_after)
            md5 = subprocess.run(["dpkg-deb", "--info", deb, "md5sums"], capture_output=True, text=True)
            self.assertEqual(md5.stdout, "0" * 32 + "  usr/share/a\n")
            with open(deb, "rb") as f:
                once = f.read()
            tools("deb-size", deb)
            with open(deb, "rb") as f:
                self.assertEqual(f.read(), once, "a second run changed the package")

    def test_errors(self):
        cases = {
            "not a package": (lambda tmp: write(os.path.join(tmp, "p.deb"), "hello") or os.path.join(tmp, "p.deb"),
                              "not an ar archive"),
            "no Installed-Size field": (lambda tmp: self.package(tmp, control_extra=""),
                                        "0 Installed-Size fields, not one"),
        }
        for name, (make, message) in cases.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                r = tools("deb-size", make(tmp))
                self.assertEqual(r.returncode, 1)
                self.assertIn(message, r.stderr)


CHANGELOG = """# Changelog

Some words first.

## [Unreleased]
- Not yet.

## [1.1] - 2027-03-01

### Fixed
- A long item that goes on and on past the width of one line of a Debian changelog, so that it
  has to be wrapped, and that names <b> & `code`.
- Short.

## [1.0] - 2026-12-30

### Added
- The first.
"""


class Changelog(unittest.TestCase):
    def read(self, text, version):
        with tempfile.TemporaryDirectory() as tmp:
            log = os.path.join(tmp, "CHANGELOG.md")
            write(log, text)
            script = os.path.join(tmp, "read.cmake")
            write(script, f'include("{TOP}/cmake/Changelog.cmake")\n'
                          'set(RGB_PACKAGE_MAINTAINER "Test <test@example.org>")\n'
                          f'rgb_read_changelog("{log}" "{version}")\n'
                          f'file(WRITE "{tmp}/debian" "${{RGB_DEBIAN_CHANGELOG}}")\n'
                          f'file(WRITE "{tmp}/appstream" "<releases>\\n${{RGB_APPSTREAM_RELEASES}}\\n</releases>")\n'
                          f'file(WRITE "{tmp}/date" "${{RGB_RELEASE_DATE}}")\n')
            r = subprocess.run(["cmake", "-P", script], capture_output=True, text=True)
            out = {}
            for name in ("debian", "appstream", "date"):
                path = os.path.join(tmp, name)
                if os.path.exists(path):
                    with open(path, encoding="utf-8") as f:
                        out[name] = f.read()
            if out.get("debian") and shutil.which("dpkg-parsechangelog"):
                parsed = subprocess.run(["dpkg-parsechangelog", "-l", os.path.join(tmp, "debian"),
                                         "--all", "--format", "rfc822"], capture_output=True, text=True)
                out["parsed"] = (re.findall(r"^Version: (.*)$", parsed.stdout, re.M)
                                 if parsed.returncode == 0 and not parsed.stderr else parsed.stderr)
            return r, out

    def test_entries_become_debian_and_appstream_releases(self):
        r, out = self.read(CHANGELOG, "1.1")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(out["date"], "2027-03-01")
        debian = out["debian"]
        self.assertTrue(debian.startswith("rgbmodel (1.1) unstable; urgency=medium\n\n  * A long item"))
        self.assertIn(" -- Test <test@example.org>  Mon, 01 Mar 2027 12:00:00 +0000\n", debian)
        self.assertIn(" -- Test <test@example.org>  Wed, 30 Dec 2026 12:00:00 +0000\n", debian)
        self.assertNotIn("Not yet", debian)
        self.assertNotIn("`", debian)
        for line in debian.splitlines():
            self.assertLessEqual(len(line), 80, line)
        if "parsed" in out:
            self.assertEqual(out["parsed"], ["1.1", "1.0"])
        releases = ET.fromstring(out["appstream"])
        self.assertEqual([(e.get("version"), e.get("date")) for e in releases],
                         [("1.1", "2027-03-01"), ("1.0", "2026-12-30")])
        items = [li.text for li in releases[0].iter("li")]
        self.assertEqual(len(items), 2)
        self.assertTrue(items[0].endswith("that names <b> & code."), items[0])

    def test_errors(self):
        cases = {
            "version without an entry": (CHANGELOG, "1.2", "has no entry for version 1.2"),
            "heading of another form": (CHANGELOG.replace("## [1.0] - 2026-12-30", "## 1.0 (2026-12-30)"),
                                        "1.1", 'a release heading is "## [<version>] - <YYYY-MM-DD>"'),
            "entry that lists nothing": (CHANGELOG.replace("- The first.\n", ""), "1.1",
                                         "the entry of version 1.0 lists nothing"),
        }
        for name, (text, version, message) in cases.items():
            with self.subTest(name):
                r, _ = self.read(text, version)
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(message, re.sub(r"\s+", " ", r.stderr))


if __name__ == "__main__":
    unittest.main(verbosity=2)
