#!/usr/bin/env python3
"""The Windows build against the Linux build, run from the Linux side.

    compare_builds.py outputs LINUX_BUILD WINDOWS_BUILD SOURCE_DIR
    compare_builds.py serial  LINUX_BUILD WINDOWS_BUILD SOURCE_DIR
    compare_builds.py rollout LINUX_BUILD WINDOWS_BUILD SOURCE_DIR
    compare_builds.py package LINUX_BUILD WINDOWS_BUILD SOURCE_DIR

outputs: every case runs in a scratch folder of its own with the fixtures, once with the Linux
program and once with the Windows one under Wine; what they print (line ends folded), their exit
codes and every file they leave must be the same.
serial:  talvo.exe SAMPLE /B over Wine's COM1, which leads to the pseudo-terminal of kbdsim,
sends the frames the Linux run sends over its own serial line.
rollout: kbdtool.exe ports and program over Wine's COM1 to kbdsim's pseudo-terminal
print, record and send what the Linux ones do (times and the device's name aside); Ctrl-C in
the middle of a unit records it as interrupted and gives the line its settings back.
package: the zip holds what a Windows user needs, and the programs need no DLL beyond Windows'
own.
"""

import concurrent.futures
import csv
import io
import json
import os
import re
import shutil
import signal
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
         case("kbdtool", "program", "--help"), case("kbdtool", "ports", "--help"),
         case("kbdtool", "program", "SAMPLE.KBD", "--port", "LPT1"),
         case("kbdtool", "program", "SAMPLE.KBD", "--port", "COM1", "--report", "r.txt"),
         case("kbdtool", "program", "SAMPLE.KBD", "--port", "COM1", "--port", "com1"),
         case("kbdtool", "program", "NOSUCH.KBD", "--port", "COM1"),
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
    differs = [w for w in ("exit code", "output", "errors", "files")
               if results["linux"][w] != results["windows"][w]]
    if differs:
        # Wine, with many programs starting at once, now and then ends one without its output:
        # a difference counts when the Windows run shows it a second time.
        with tempfile.TemporaryDirectory(prefix="talvo-compare-") as folder:
            results["windows"] = run("windows", c, folder)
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


def wine_com1(env, device):
    """Wine's COM1 leads to `device` from the next start of the prefix's server on."""
    # Once more when the prefix's server, just told to end, was still on its way out.
    for attempt in range(3):
        added = subprocess.run([WINE_RUN, "reg", "add", "HKLM\\Software\\Wine\\Ports", "/v",
                                "COM1", "/t", "REG_SZ", "/d", device, "/f"], env=env,
                               capture_output=True, timeout=300)
        if added.returncode == 0:
            break
        subprocess.run(["wineserver", "-w"], env=env, capture_output=True)
    added.check_returncode()
    subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
    subprocess.run(["wineserver", "-w"], env=env, capture_output=True)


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
                    wine_com1(env, device)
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


class Kbdsim:
    """kbdsim on a pseudo-terminal in `folder`, its transcript t.txt."""

    def __init__(self, folder, *options):
        self.folder = folder
        self.process = subprocess.Popen([os.path.join(LINUX, "src/app/kbdsim"), "--transcript",
                                         "t.txt", *options], cwd=folder, stdout=subprocess.PIPE,
                                        text=True)
        self.device = self.process.stdout.readline().strip()

    def frames(self):
        path = os.path.join(self.folder, "t.txt")
        return open(path, "rb").read() if os.path.exists(path) else b""

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def rollout_command(build, env, device, *args):
    """kbdtool of `build` with its COM1 on `device`, and its environment."""
    if build == "linux":
        return [EXE["linux"]["kbdtool"], *args], dict(os.environ, TALVO_COM1=device)
    wine_com1(env, device)
    return [WINE_RUN, EXE["windows"]["kbdtool"], *args], env


def stty(device):
    return subprocess.run(["stty", "-a", "-F", device], capture_output=True, text=True).stdout


TIMES = re.compile(rb"\d+\.\d s")


def rollout():
    """kbdtool.exe ports and program over Wine's COM1 to kbdsim's pseudo-terminal, against the
    Linux build over the same; a Wine prefix of its own (see serial)."""
    prefix = os.path.join(WINDOWS, "wine-rollout")
    env = dict(os.environ, TALVO_WINEPREFIX=prefix, WINEPREFIX=prefix, WINEDEBUG="-all")
    seen = {}
    for build in ("linux", "windows"):
        with tempfile.TemporaryDirectory(prefix="talvo-rollout-") as folder:
            shutil.copyfile(FIXTURES["SAMPLE.KBD"], os.path.join(folder, "SAMPLE.KBD"))
            sim = Kbdsim(folder, "--units", "2", "--swap", "300", "--keep")
            try:
                # Not --probe: Wine gives this machine's /dev/ttyS0, which has no UART behind
                # it, a COM port too, and a byte sent there never leaves.
                command, run_env = rollout_command(build, env, sim.device, "ports", "--json")
                ports = subprocess.run(command, cwd=folder, env=run_env, capture_output=True,
                                       stdin=subprocess.DEVNULL, timeout=300)
                command, run_env = rollout_command(build, env, sim.device, "program",
                                                   "SAMPLE.KBD", "--port", "COM1", "--units",
                                                   "2", "--report", "r.csv")
                p = subprocess.run(command, cwd=folder, env=run_env, capture_output=True,
                                   stdin=subprocess.DEVNULL, timeout=300)
                line_after = stty(sim.device)  # as a run that ends as usual leaves it
            finally:
                sim.stop()
            com1 = [e for e in json.loads(ports.stdout or b"[]") if e["port"] == "COM1"]
            records = list(csv.DictReader(io.StringIO(
                open(os.path.join(folder, "r.csv"), newline="").read())))
            seen[build] = {"ports": com1, "exit code": p.returncode,
                           "output": TIMES.sub(b"N s", fold(p.stdout)), "errors": fold(p.stderr),
                           "records": records, "frames": sim.frames(), "device": sim.device,
                           "line after": line_after}
    problems = []
    linux, windows = seen["linux"], seen["windows"]
    for entry in windows["ports"]:
        if entry["device"] != "\\\\.\\COM1":
            problems.append(f"ports names COM1's device {entry['device']!r}")
    for entry in linux["ports"] + windows["ports"]:
        entry.pop("device")
        entry.pop("variable")  # TALVO_COM1 on Linux, Wine's own COM1 on Windows
    for build, device in (("linux", linux["device"]), ("windows", "\\\\.\\COM1")):
        for r in seen[build]["records"]:
            stamps = (r.pop("started"), r.pop("ended"))
            if not all(re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", t) for t in stamps):
                problems.append(f"{build}: the record's times are not UTC ISO 8601: {stamps}")
            if not re.fullmatch(r"\d+\.\d{3}", r.pop("seconds")):
                problems.append(f"{build}: the record's seconds are no number")
            if r.pop("device") != device:
                problems.append(f"{build}: the record names another device than {device}")
    for what in ("ports", "exit code", "output", "errors", "records", "frames"):
        if linux[what] != windows[what] or not linux[what] and what != "exit code":
            problems.append(f"{what} differs\n  linux:   {linux[what]!r:.2000}\n"
                            f"  windows: {windows[what]!r:.2000}")
    if len(linux["records"]) != 2 or any(r["result"] != "ok" for r in linux["records"]):
        problems.append(f"the Linux run did not program two units: {linux['records']}")
    problems += interrupted(env, windows["line after"])
    problems += serial_unit_tests(env)
    for p in problems:
        print(p)
    print(f"kbdtool.exe over Wine's COM1: {len(windows['records'])} records, "
          f"{len(problems)} differences")
    return 1 if problems else 0


def serial_unit_tests(env):
    """The Windows platform's tests of serial devices, over Wine's COM1 to a kbdsim that
    answers nothing (TALVO_TEST_PORT)."""
    with tempfile.TemporaryDirectory(prefix="talvo-rollout-") as folder:
        sim = Kbdsim(folder, "--keep", "--version", "none")
        try:
            wine_com1(env, sim.device)
            p = subprocess.run([WINE_RUN, os.path.join(WINDOWS, "tests/platform_tests.exe"),
                                "--gtest_filter=WindowsSerialDevices.*"], cwd=folder,
                               env=dict(env, TALVO_TEST_PORT="COM1"), capture_output=True,
                               stdin=subprocess.DEVNULL, timeout=300)
        finally:
            sim.stop()
    if p.returncode != 0 or b"SKIPPED" in p.stdout:
        return [f"the serial device tests over COM1: {p.stdout.decode(errors='replace')[-2000:]}"]
    return []


def interrupted(env, line_after):
    """Ctrl-C (Wine makes the console's event of SIGINT) in the middle of a unit: the line is
    left as a run that ends as usual leaves it (`line_after`; Wine puts the port's settings
    into terminal settings of its own)."""
    with tempfile.TemporaryDirectory(prefix="talvo-rollout-") as folder:
        shutil.copyfile(FIXTURES["SAMPLE.KBD"], os.path.join(folder, "SAMPLE.KBD"))
        sim = Kbdsim(folder, "--keep")
        try:
            command, run_env = rollout_command("windows", env, sim.device, "program",
                                               "SAMPLE.KBD", "--port", "COM1", "--repeat",
                                               "--report", "r.jsonl")
            p = subprocess.Popen(command, cwd=folder, env=run_env, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
            deadline = time.monotonic() + 120
            while sim.frames().count(b"MEM") < 40 and time.monotonic() < deadline:
                time.sleep(0.05)
            # Meanwhile the port is this run's alone.
            ports = subprocess.run([WINE_RUN, EXE["windows"]["kbdtool"], "ports", "--json"],
                                   cwd=folder, env=run_env, capture_output=True,
                                   stdin=subprocess.DEVNULL, timeout=300)
            p.send_signal(signal.SIGINT)
            out, err = p.communicate(timeout=60)
            after = stty(sim.device)
        finally:
            sim.stop()
        records = [json.loads(line) for line in open(os.path.join(folder, "r.jsonl"))]
    problems = []
    com1 = [e for e in json.loads(ports.stdout or b"[]") if e["port"] == "COM1"]
    if [e["state"] for e in com1] != ["busy"]:
        problems.append(f"a port that a run holds is not busy for another program: {com1}")
    if (len(records) != 1 or records[0]["result"] != "interrupted" or not re.fullmatch(
            r"interrupted by Ctrl-C after \d+ of \d+ frames: the keyboard holds part of the setup",
            records[0]["error"]) or not 40 <= records[0]["frames"] < 330):
        problems.append(f"Ctrl-C: the unit is not recorded as interrupted: {records}")
    if b"0 programmed, 0 failed, 1 interrupted" not in err:
        problems.append(f"Ctrl-C: no summary: {err!r}")
    if p.returncode != 0xC000013A & 0xFF:
        problems.append(f"Ctrl-C: the program did not end as Ctrl-C ends one: {p.returncode}")
    if line_after != after:
        problems.append(f"Ctrl-C: the line's settings are not given back:\n{line_after}\n{after}")
    return problems


# The DLLs of Windows itself that the programs may use.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll", "shell32.dll", "winmm.dll",
               "bcrypt.dll", "msvcrt.dll", "ws2_32.dll", "ole32.dll"}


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
    code = {"outputs": outputs, "serial": serial, "rollout": rollout,
            "package": package}[sys.argv[1]]()
    print(f"({time.monotonic() - started:.1f} s)")
    sys.exit(code)
