#!/usr/bin/env python3
"""The Windows build against the Linux build, run from the Linux side.

    compare_builds.py outputs LINUX_BUILD WINDOWS_BUILD SOURCE_DIR
    compare_builds.py serial  LINUX_BUILD WINDOWS_BUILD SOURCE_DIR
    compare_builds.py package LINUX_BUILD WINDOWS_BUILD SOURCE_DIR

outputs: every case runs in a scratch folder of its own with the fixtures, once with the Linux
program and once with the Windows one under Wine; what they print (line ends folded), their exit
codes and every file they leave must be the same.
serial:  talvo.exe SAMPLE /B over Wine's COM1, which leads to the pseudo-terminal of kbdsim,
sends the frames the Linux run sends over its own serial line.
package: the zip holds what a Windows user needs, and the programs need no DLL beyond Windows'
own.
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

LINUX, WINDOWS, SOURCE = sys.argv[2], sys.argv[3], sys.argv[4]
WINE_RUN = os.path.join(WINDOWS, "wine-run")
EXE = {
    "linux": {"talvo": os.path.join(LINUX, "src/app/talvo"),
              "kbdtool": os.path.join(LINUX, "src/app/kbdtool")},
    "windows": {"talvo": os.path.join(WINDOWS, "src/app/talvo.exe"),
                "kbdtool": os.path.join(WINDOWS, "src/app/kbdtool.exe")},
}
CORPUS = os.path.join(SOURCE, "fuzz/corpus")

# The fixtures every case finds in its folder.
FIXTURES = {"SAMPLE.KBD": os.path.join(SOURCE, "examples/SAMPLE.KBD"),
            "\u00c9t\u00e9.KBD": os.path.join(SOURCE, "examples/SAMPLE.KBD"),  # Été.KBD
            "sample-keys.txt": os.path.join(SOURCE, "examples/sample-keys.txt")}
for folder, prefix in (("setup_file", ""), ("keys_file", "keys-"), ("setup_document", "doc-"),
                       ("labels_file", "labels-")):
    for name in sorted(os.listdir(os.path.join(CORPUS, folder))):
        FIXTURES[prefix + name] = os.path.join(CORPUS, folder, name)
SETUPS = ["SAMPLE.KBD"] + sorted(os.listdir(os.path.join(CORPUS, "setup_file")))
KEYS = ["sample-keys.txt"] + ["keys-" + n for n in sorted(os.listdir(os.path.join(CORPUS, "keys_file")))]
DOCUMENTS = ["doc-" + n for n in sorted(os.listdir(os.path.join(CORPUS, "setup_document")))]


def case(program, *args, env=None, stdin=None):
    return {"program": program, "args": list(args), "env": env or {}, "stdin": stdin}


def cases():
    c = [case("talvo", "/?"), case("talvo", "?"), case("talvo", "/KB"), case("talvo", "--version"),
         case("talvo", "NOSUCH", "/B"), case("talvo", "NOSUCH", "/B", "/Q"),
         case("talvo", "SAMPLE", "/I=keys-errors", "/B"),
         case("talvo", "SAMPLE", "/B", env={"TALVO_COM1": "sim:transcript=t.txt"}),
         case("talvo", "SAMPLE", "/I=sample-keys.txt", "/2", "/B",
              env={"TALVO_COM2": "sim:transcript=t.txt"}),
         case("talvo", "gen1-zero", "/B", "/Q", env={"TALVO_COM1": "sim:transcript=t.txt"}),
         case("talvo", "gen2-random", "/B", env={"TALVO_COM1": "sim:transcript=t.txt"}),
         case("talvo", "SAMPLE", "/B", env={"TALVO_COM1": "sim:fail=3,transcript=t.txt"}),
         case("talvo", "SAMPLE", "/B", env={"TALVO_COM1": "sim:version=none"}),
         case("talvo", "SAMPLE", "/K", "/B", "/Q=3",
              env={"TALVO_KBD": "sim:corners=300,transcript=t.txt"}),
         case("talvo", "SAMPLE", "/3", "/B", env={"TALVO_COM3": "sim:nak=2"}),
         case("kbdtool", "--help"), case("kbdtool", "--help-all"), case("kbdtool"),
         case("kbdtool", "nosuchcommand")]
    for s in SETUPS:
        c += [case("kbdtool", "show", s), case("kbdtool", "show", "--json", s),
              case("kbdtool", "export", s), case("kbdtool", "export", "--labels", s),
              case("kbdtool", "export", s, "-o", "OUT.TXT"), case("kbdtool", "image", s),
              case("kbdtool", "convert", s, "OUT.KBD"), case("kbdtool", "diff", "SAMPLE.KBD", s)]
    for t in range(6):
        c.append(case("kbdtool", "image", "SAMPLE.KBD", "--type", str(t)))
    for k in KEYS:
        c.append(case("kbdtool", "import", "SAMPLE.KBD", k, "OUT.KBD"))
    for d in DOCUMENTS:
        c += [case("kbdtool", "build", d, "-o", "OUT.KBD"),
              case("kbdtool", "build", "-", "-o", "OUT.KBD", "--force", stdin=d)]
    for name in ("AltF4", "Enter", "Pad 5", "a", "[", "RCtrl", "F12", "Nope"):
        c.append(case("kbdtool", "keycode", name))
    for language in range(9):
        c.append(case("kbdtool", "keycode", "y", "--language", str(language)))
    c += [case("kbdtool", "convert", "SAMPLE.KBD", "SAMPLE.KBD"),
          case("kbdtool", "convert", "gen1-zero", "sample.kbd", "--force"),
          case("kbdtool", "show", "NOSUCH.KBD"),
          case("kbdtool", "show", "sample.kbd"),  # names without regard to case
          case("kbdtool", "show", "\u00e9T\u00c9.kbd"),  # a name beyond ASCII, in any case
          case("talvo", "\u00c9t\u00e9", "/B", env={"TALVO_COM1": "sim"}),
          case("kbdtool", "legends", "SAMPLE.KBD", "-o", "SAMPLE.pdf"), case("talvo", "SAMPLE")]
    return c


def fold(data):
    """Line ends folded: CR LF (and CR CR LF) as LF."""
    return re.sub(rb"\r+\n", b"\n", data)


def run(build, c, folder):
    for name, path in FIXTURES.items():
        shutil.copyfile(path, os.path.join(folder, name))
    before = {n: open(os.path.join(folder, n), "rb").read() for n in os.listdir(folder)}
    command = [EXE[build][c["program"]]] + c["args"]
    if build == "windows":
        command = [WINE_RUN] + command
    env = dict(os.environ, LANG="C.UTF-8")  # Wine passes the arguments on in the locale's
    env.update(c["env"])
    stdin = open(os.path.join(folder, c["stdin"]), "rb") if c["stdin"] else subprocess.DEVNULL
    try:
        p = subprocess.run(command, cwd=folder, env=env, stdin=stdin, capture_output=True,
                           timeout=300)
    finally:
        if c["stdin"]:
            stdin.close()
    files = {}
    for name in sorted(os.listdir(folder)):
        data = open(os.path.join(folder, name), "rb").read()
        if before.get(name) != data:
            files[name] = fold(data) if name == "t.txt" else data  # the transcript is text
    return {"exit code": p.returncode, "output": fold(p.stdout),
            "errors": fold(p.stderr), "files": files}


def compare(c):
    results = {}
    for build in ("linux", "windows"):
        with tempfile.TemporaryDirectory(prefix="talvo-compare-") as folder:
            results[build] = run(build, c, folder)
    title = " ".join([c["program"]] + c["args"])
    if c["program"] == "kbdtool" and c["args"][:1] == ["legends"]:
        w = results["windows"]
        if w["exit code"] != 2 or b"made with the Linux build" not in w["errors"] or w["files"]:
            return [f"{title}: the Windows build should say where legend sheets are made, "
                    f"exit code 2: {w}"]
        return []
    problems = []
    for what in ("exit code", "output", "errors", "files"):
        if results["linux"][what] != results["windows"][what]:
            problems.append(f"{title}: {what} differs\n  linux:   {results['linux'][what]!r:.2000}"
                            f"\n  windows: {results['windows'][what]!r:.2000}")
    return problems


def outputs():
    all_cases = cases()
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        problems = [p for ps in pool.map(compare, all_cases) for p in ps]
    for p in problems:
        print(p)
    print(f"{len(all_cases)} cases, {len(problems)} differences")
    return 1 if problems else 0


def serial():
    """talvo.exe over Wine's COM1 to kbdsim's pseudo-terminal. Wine makes its COM ports from the
    registry (HKLM\\Software\\Wine\\Ports) when its server starts, so the test has a Wine prefix
    of its own, whose server it may restart."""
    prefix = os.path.join(WINDOWS, "wine-com")
    env = dict(os.environ, TALVO_WINEPREFIX=prefix, WINEPREFIX=prefix, WINEDEBUG="-all")
    transcripts, outputs_ = {}, {}
    for build in ("linux", "windows"):
        with tempfile.TemporaryDirectory(prefix="talvo-serial-") as folder:
            shutil.copyfile(FIXTURES["SAMPLE.KBD"], os.path.join(folder, "SAMPLE.KBD"))
            sim = subprocess.Popen([os.path.join(LINUX, "src/app/kbdsim"), "--transcript", "t.txt"],
                                   cwd=folder, stdout=subprocess.PIPE, text=True)
            try:
                device = sim.stdout.readline().strip()
                if build == "linux":
                    command = [EXE["linux"]["talvo"], "SAMPLE", "/B"]
                    run_env = dict(os.environ, TALVO_COM1=device)
                else:
                    subprocess.run([WINE_RUN, "reg", "add", "HKLM\\Software\\Wine\\Ports", "/v",
                                    "COM1", "/t", "REG_SZ", "/d", device, "/f"], env=env,
                                   check=True, capture_output=True, timeout=300)
                    subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
                    subprocess.run(["wineserver", "-w"], env=env, capture_output=True)
                    command = [WINE_RUN, EXE["windows"]["talvo"], "SAMPLE", "/B"]
                    run_env = env
                p = subprocess.run(command, cwd=folder, env=run_env, capture_output=True,
                                   stdin=subprocess.DEVNULL, timeout=300)
                sim.wait(timeout=30)  # it ends with the end frame
            finally:
                if sim.poll() is None:
                    sim.kill()
                    sim.wait()
            transcripts[build] = open(os.path.join(folder, "t.txt"), "rb").read()
            outputs_[build] = (p.returncode, fold(p.stdout))
    problems = []
    if outputs_["linux"] != outputs_["windows"]:
        problems.append(f"the runs print differently:\n  {outputs_['linux']!r:.3000}\n"
                        f"  {outputs_['windows']!r:.3000}")
    if transcripts["linux"] != transcripts["windows"] or not transcripts["linux"]:
        problems.append(f"the keyboard received other frames:\n  linux: "
                        f"{transcripts['linux'][:300]!r}\n  windows: {transcripts['windows'][:300]!r}")
    for p in problems:
        print(p)
    print(f"serial run over Wine's COM1: {transcripts['windows'].count(b'MEM')} memory frames, "
          f"{len(problems)} differences")
    return 1 if problems else 0


# The DLLs of Windows itself that the programs may use.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll", "shell32.dll", "winmm.dll",
               "msvcrt.dll", "ws2_32.dll", "ole32.dll"}


def package():
    problems = []
    for exe in EXE["windows"].values():
        dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                              text=True, check=True).stdout
        dlls = {d.lower() for d in re.findall(r"DLL Name: (\S+)", dump)}
        if dlls - SYSTEM_DLLS:
            problems.append(f"{exe} needs {sorted(dlls - SYSTEM_DLLS)}")
    zip_path = os.path.join(WINDOWS, "talvo-3.41-win64.zip")
    names = set(zipfile.ZipFile(zip_path).namelist())
    root = "talvo-3.41-win64/"
    for want in ("talvo.exe", "kbdtool.exe", "TALVH.HLP", "setup.schema.json", "README.txt",
                 "examples/SAMPLE.KBD", "examples/sample-keys.txt", "examples/products.csv",
                 "examples/layout-from-products"):
        if root + want not in names:
            problems.append(f"the zip has no {want}")
    with zipfile.ZipFile(zip_path) as z:
        if z.read(root + "talvo.exe") != open(EXE["windows"]["talvo"], "rb").read():
            problems.append("the zip's talvo.exe is not the one built")
        readme = z.read(root + "README.txt")
        if b"COM1" not in readme or b"\r\n" not in readme:
            problems.append("the README is not a Windows text with the COM port notes")
    for p in problems:
        print(p)
    print(f"{len(names)} entries in the zip, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    started = time.monotonic()
    code = {"outputs": outputs, "serial": serial, "package": package}[sys.argv[1]]()
    print(f"({time.monotonic() - started:.1f} s)")
    sys.exit(code)
