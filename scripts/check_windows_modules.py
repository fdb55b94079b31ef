#!/usr/bin/python3
"""Reads 32-bit Windows gauge modules (.gau DLLs) and checks what the simulator relies on.

  check_windows_modules.py --panelrun PANELRUN --linux-modules DIR [--resources DIR]
                           [--as NAME] MODULE.gau...

For each MODULE.gau (module name NAME: the file's stem, or --as NAME for every file given):

  - a 32-bit i386 PE file (machine 0x14c, PE32) marked as a DLL;
  - its exports are exactly ImportTable and Linkage, undecorated, by name, not forwarded, both
    outside the executable sections (they are data);
  - it imports from the system's own DLLs only: KERNEL32, USER32 and msvcrt (any case);
  - every bitmap of RESOURCES/NAME/bitmaps.tsv is a BITMAP resource (type 2) of that id, in US
    English (0x409) only, whose info header gives the manifest's width, height and bits per pixel
    (uncompressed, long enough for its palette and rows), holding RESOURCES/NAME/ID.bmp without
    its 14-byte file header; it carries no bitmap the manifest does not list;
  - every image id the module's gauges draw from is one of its BITMAP resources. The ids come
    from the Linux build of the same module: `PANELRUN images DIR/NAME.gau`. An id drawn only as
    an icon's later frame ('optional') may be absent.

Prints one line per fault, 'MODULE.gau: error: ...', or one line saying what was proven; exit
status 0 when every module passes, 1 when any has a fault, 2 on a usage error. Needs Debian's
python3-pefile (hence /usr/bin/python3, the system's Python).
"""

import argparse
import os
import struct
import subprocess
import sys

import pefile

I386 = 0x14C
PE32 = 0x10B
IMAGE_FILE_DLL = 0x2000
IMAGE_SCN_MEM_EXECUTE = 0x20000000
RT_BITMAP = 2
US_ENGLISH = 0x409
BI_RGB = 0
INFO_HEADER_SIZES = (40, 108, 124)  # BITMAPINFOHEADER, V4 and V5
EXPORTS = ["ImportTable", "Linkage"]
SYSTEM_DLLS = ["KERNEL32.dll", "USER32.dll", "msvcrt.dll"]
PANELRUN_SECONDS = 60


def read_manifest(path):
    """{id: (width, height, bits per pixel)} from a bitmaps.tsv, read as the renderer reads it."""
    entries = {}
    with open(path, encoding="utf-8") as manifest:
        for number, line in enumerate(manifest, 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) < 4:
                raise ValueError(f"{path}:{number}: expected id, width, height and depth")
            try:
                bitmap = int(fields[0], 0)
                size = tuple(int(f) for f in fields[1:4])
            except ValueError:
                raise ValueError(f"{path}:{number}: not a number") from None
            if bitmap in entries:
                raise ValueError(f"{path}:{number}: id {bitmap} listed twice")
            entries[bitmap] = size
    return entries


def drawn_images(panelrun, module):
    """{id: optional} of `panelrun images MODULE`; raises RuntimeError with panelrun's complaint."""
    try:
        run = subprocess.run([panelrun, "images", module], capture_output=True, text=True,
                             timeout=PANELRUN_SECONDS, check=False)
    except subprocess.TimeoutExpired:
        raise RuntimeError(f"panelrun images {module} ran past {PANELRUN_SECONDS} s") from None
    if run.returncode != 0:
        raise RuntimeError(f"panelrun images {module}: {run.stderr.strip()}")
    images = {}
    for line in run.stdout.split("\n"):
        if line:
            words = line.split()
            images[int(words[0])] = words[1:] == ["optional"]
    return images


def described(width, height, bits):
    return f"{width} x {height} at {bits} bits per pixel"


class Module:
    """The checks of one module file; each fault is appended to `faults`."""

    def __init__(self, path, name, resources, panelrun, linux_modules):
        self.path = path
        self.name = name
        self.resources = resources
        self.panelrun = panelrun
        self.linux_modules = linux_modules
        self.faults = []
        self.proven = []  # what passed, for the summary line

    def fault(self, text):
        self.faults.append(text)

    def check(self):
        try:
            pe = pefile.PE(self.path, fast_load=True)
        except OSError as e:
            self.fault(f"cannot read it: {e.strerror}")
            return
        except pefile.PEFormatError as e:
            self.fault(f"not a PE file: {e.value}")
            return
        with pe:
            if not self.header(pe):
                return
            pe.parse_data_directories(directories=[
                pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"],
                pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
                pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"],
                pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"],
            ])
            self.exports(pe)
            self.imports(pe)
            bitmaps = self.bitmaps(pe)
            if bitmaps is not None:
                self.images(bitmaps)

    def header(self, pe):
        machine = pe.FILE_HEADER.Machine
        if machine != I386:
            self.fault(f"machine {machine:#x} ({pefile.MACHINE_TYPE.get(machine, 'unknown')}),"
                       f" not i386 ({I386:#x}): not a 32-bit module")
            return False
        if pe.OPTIONAL_HEADER.Magic != PE32:
            self.fault(f"optional header magic {pe.OPTIONAL_HEADER.Magic:#x}, not PE32")
            return False
        if not pe.FILE_HEADER.Characteristics & IMAGE_FILE_DLL:
            self.fault("not marked as a DLL (IMAGE_FILE_DLL)")
            return False
        self.proven.append("i386 DLL")
        return True

    def exports(self, pe):
        directory = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
        symbols = directory.symbols if directory else []
        names = []
        for symbol in symbols:
            if symbol.name is None:
                self.fault(f"exports ordinal {symbol.ordinal} without a name")
                continue
            name = symbol.name.decode("ascii", "replace")
            names.append(name)
            if symbol.forwarder:
                self.fault(f"export {name} is forwarded to {symbol.forwarder.decode()}")
                continue
            section = pe.get_section_by_rva(symbol.address)
            if name in EXPORTS and section is not None and \
                    section.Characteristics & IMAGE_SCN_MEM_EXECUTE:
                section_name = section.Name.rstrip(b"\0").decode("ascii", "replace")
                self.fault(f"export {name} lies in the executable section {section_name}:"
                           " code, not the data record the simulator reads")
        for name in names:
            if name in EXPORTS:
                continue
            undecorated = name.lstrip("_").split("@")[0]
            if undecorated in EXPORTS:
                self.fault(f"exports {name}, a decorated name: the simulator looks for"
                           f" {undecorated}")
            else:
                self.fault(f"exports {name} beyond ImportTable and Linkage")
        for name in EXPORTS:
            if names.count(name) == 0:
                self.fault(f"does not export {name}")
            elif names.count(name) > 1:
                self.fault(f"exports {name} {names.count(name)} times")
        if sorted(names) == EXPORTS:
            self.proven.append("exports exactly ImportTable and Linkage")

    def imports(self, pe):
        allowed = {dll.lower() for dll in SYSTEM_DLLS}
        seen = []
        for attribute, how in (("DIRECTORY_ENTRY_IMPORT", "imports"),
                               ("DIRECTORY_ENTRY_DELAY_IMPORT", "delay-loads")):
            for entry in getattr(pe, attribute, []):
                dll = entry.dll.decode("ascii", "replace")
                seen.append(dll)
                if dll.lower() in allowed:
                    continue
                functions = [i.name.decode("ascii", "replace") if i.name else f"#{i.ordinal}"
                             for i in entry.imports]
                more = f" and {len(functions) - 5} more" if len(functions) > 5 else ""
                self.fault(f"{how} {', '.join(functions[:5])}{more} from {dll}, which is not"
                           f" one of the system's own DLLs ({', '.join(SYSTEM_DLLS)})")
        if all(dll.lower() in allowed for dll in seen):
            self.proven.append("imports from " + ", ".join(seen))

    def bitmaps(self, pe):
        """Checks the BITMAP resources against the manifest; returns their ids, or None when
        there is no manifest to hold them to."""
        manifest_path = os.path.join(self.resources, self.name, "bitmaps.tsv")
        try:
            manifest = read_manifest(manifest_path)
        except (OSError, ValueError) as e:
            self.fault(f"cannot read the manifest: {e}")
            return None

        found = {}  # id -> [(language, data)]
        root = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
        for kind in root.entries if root else []:
            if kind.id != RT_BITMAP:
                continue
            for entry in kind.directory.entries:
                if entry.id is None:
                    self.fault(f"BITMAP resource named \"{entry.name}\": the simulator looks"
                               " bitmaps up by number")
                    continue
                for language in entry.directory.entries:
                    data = pe.get_data(language.data.struct.OffsetToData,
                                       language.data.struct.Size)
                    found.setdefault(entry.id, []).append((language.id, data))

        for bitmap, size in sorted(manifest.items()):
            if bitmap not in found:
                self.fault(f"bitmap {bitmap}: no BITMAP resource, but"
                           f" {self.name}/bitmaps.tsv lists it")
                continue
            for language, data in found[bitmap]:
                if language != US_ENGLISH:
                    self.fault(f"bitmap {bitmap}: a resource in language {language:#06x}, not"
                               f" US English ({US_ENGLISH:#x})")
                else:
                    self.bitmap(bitmap, size, data)
        for bitmap in sorted(set(found) - set(manifest)):
            self.fault(f"bitmap {bitmap}: a BITMAP resource {self.name}/bitmaps.tsv does not"
                       " list")
        if all(b in found for b in manifest):
            self.proven.append(f"{len(manifest)} US-English bitmaps of the size and depth"
                               f" {self.name}/bitmaps.tsv gives")
        return set(found)

    def bitmap(self, bitmap, size, data):
        where = f"bitmap {bitmap}"
        if len(data) < 40:
            self.fault(f"{where}: {len(data)} bytes, too short for a bitmap info header")
            return
        header_size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data)
        clr_used = struct.unpack_from("<I", data, 32)[0]
        if header_size not in INFO_HEADER_SIZES:
            self.fault(f"{where}: info header of {header_size} bytes, not one of"
                       f" {', '.join(map(str, INFO_HEADER_SIZES))}")
            return
        if compression != BI_RGB or planes != 1:
            self.fault(f"{where}: compression {compression}, {planes} planes; an uncompressed"
                       " (BI_RGB) bitmap of one plane expected")
            return
        if (width, abs(height), bits) != size:
            self.fault(f"{where}: {described(width, abs(height), bits)}, but the manifest says"
                       f" {described(*size)}")
            return
        colours = clr_used if clr_used else (1 << bits if bits <= 8 else 0)
        stride = (width * bits + 31) // 32 * 4
        needed = header_size + 4 * colours + stride * abs(height)
        if len(data) < needed:
            self.fault(f"{where}: {len(data)} bytes, short of the {needed} its header describes")
            return
        file = os.path.join(self.resources, self.name, f"{bitmap}.bmp")
        try:
            with open(file, "rb") as f:
                original = f.read()[14:]
        except OSError as e:
            self.fault(f"{where}: cannot read {self.name}/{bitmap}.bmp to compare: {e.strerror}")
            return
        if data != original:
            self.fault(f"{where}: not the picture of {self.name}/{bitmap}.bmp (a stale build?)")

    def images(self, bitmaps):
        linux = os.path.join(self.linux_modules, self.name + ".gau")
        if not os.path.isfile(linux):
            self.fault(f"no Linux build {linux} to list the images its gauges draw")
            return
        try:
            drawn = drawn_images(self.panelrun, linux)
        except (OSError, RuntimeError) as e:
            self.fault(f"cannot list the images its gauges draw: {e}")
            return
        missing = [i for i, optional in sorted(drawn.items()) if not optional and i not in bitmaps]
        for image in missing:
            self.fault(f"image {image}: its gauges draw it, but it is no BITMAP resource")
        if not missing:
            required = sum(1 for optional in drawn.values() if not optional)
            frames = [i for i, optional in drawn.items() if optional]
            carried = sum(1 for i in frames if i in bitmaps)
            text = f"all {required} image ids its gauges draw"
            if frames:
                text += f" and {carried} of their {len(frames)} later icon frames"
            self.proven.append(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(
        description="Reads 32-bit Windows gauge modules and checks their machine, exports,"
                    " imports and bitmap resources.")
    parser.add_argument("--panelrun", required=True, help="the Linux build's panelrun")
    parser.add_argument("--linux-modules", required=True,
                        help="the Linux build's gauge folder (BUILD/gauges)")
    parser.add_argument("--resources", default=os.path.join(here, "..", "resources"),
                        help="the folder of each module's bitmaps and manifest (default: the"
                             " repository's resources/)")
    parser.add_argument("--as", dest="name", metavar="NAME",
                        help="check each file as the module NAME (its manifest, bitmaps and"
                             " Linux build)")
    parser.add_argument("modules", nargs="+", metavar="MODULE.gau")
    args = parser.parse_args()

    failed = False
    for path in args.modules:
        name = args.name or os.path.splitext(os.path.basename(path))[0]
        module = Module(path, name, os.path.normpath(args.resources), args.panelrun,
                        args.linux_modules)
        module.check()
        for text in module.faults:
            print(f"{path}: error: {text}")
        if module.faults:
            failed = True
        else:
            print(f"{path}: {'; '.join(module.proven)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
