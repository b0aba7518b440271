#!/usr/bin/env python3
"""Script fuzzer for `kelvo script` (run through scripts/fuzz.sh).

Makes a demo database, then for the given time runs `kelvo script` on random scripts: known
and unknown verbs, windows, controls and variables, hostile values (NUL, malformed UTF-8,
quotes, SQL, very long text, odd dates), exports aimed at the database, the settings file,
devices and folders. Every run must end by itself with status 0 (ok), 1 (the script failed),
2 (usage) or 3 (the script's own watchdog), print only JSON lines on standard output and
leave no sanitizer report on standard error. Findings are kept under WORK/findings.
At the end the database must be byte for byte as it was made.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import shutil
import subprocess
import threading
import time

ENTRIES = (
    "MCONSULTA KEVLO:SLCARE KEVLO:SLCDPT KEVLO:SLCTCU KEVLO:SLCCUA KEVLO:SLCTCT KEVLO:SLCTCTHMP KEVLO:SLCINS "
    "KEVLO:SLCMAT KEVLO:SLCEQC KEVLO:SLCNOC KEVLO:SLCNAC KEVLO:SLCHMP KEVLO:SLCHMPFECH KEVLO:SLCHMPMAQ "
    "KEVLO:SLCMAQA KEVLO:SLCMSICUA KEVLO:SLCMSIMAQ KEVLO:SLCMSIUBICACION KEVLO:SLCMSIUOP KEVLO:SLCNRP "
    "KEVLO:SLCNRPPEND KEVLO:SLCNRPVENC KEVLO:SLCUOM KEVLO:WNDSLCMAQ KEVLO:WNDSLCNRPPEND KEVLO:WNDSLCNRPVENC "
    "KEVLO:WNDVERUBC KELVO:FRMCLAMSI KELVO:SLCMSIPRGFECH KELVO:WINCLAMSI KELVO:WNDENTREFECHA TEBO9:SLCMAQ NOEXISTE"
).split()
CONTROLS = "?Browse:1 ?Browse:2 ?Close ?Select:2 ?Help ?Exit ?CurrentTab ?Tab1 ?FileMenu ?HelpIndex ?Button4 ?Nada".split()
VARIABLES = (
    "GLO:FECHA_D GLO:FECHA_H GLO:NRO_MAQUINA GLO:NMB_CUAD GLO:CIAUSR GlobalRequest GlobalResponse VCRRequest "
    "GRD:USUARIO GRD:GRUPO GRD:APLICACION GRD:PROCESO GRD:A_ADI ARE:AREA DPT:DEPARTAMENTO MSI:F_MP MAQ:NRO_MAQUINA "
    "NADA:NADA"
).split()
USERS = ["admin", "consulta", "taller", "restringido", "nadie"]


def hostile(rng, work):
    choices = [
        lambda: "",
        lambda: str(rng.randint(-(2**63), 2**63)),
        lambda: rng.choice(["0", "1", "2", "4", "6", "255", "256", "-1", "1e309", "NaN"]),
        lambda: rng.choice(["2024-01-31", "2024-02-30", "0000-00-00", "9999-12-31", "31/01/2024", "0"]),
        lambda: "' OR 1=1 --",
        lambda: "'; DROP TABLE ARE; --",
        lambda: "a\x00b",
        lambda: "\xff\xfe".encode("latin-1").decode("latin-1"),
        lambda: "Área ñ ¹ \u202e",
        lambda: "x" * rng.choice([1, 41, 255, 4096, 70000]),
        lambda: '"' * rng.randint(1, 5),
        lambda: "\\",
        lambda: "%s%n%x",
        lambda: rng.choice(["admin", "ADM", "KELVO", "GRD045"]),
        lambda: os.path.join(work, "demo.db"),
        lambda: os.path.join(work, "Kelvo.INI"),
        lambda: rng.choice(["/dev/null", "/dev/full", "/proc/self/mem", work, "/nonexistent/x.csv"]),
        lambda: os.path.join(work, "out", "x%d.csv" % rng.randint(0, 5)),
    ]
    return rng.choice(choices)()


def word(text):
    """A script word: quoted when it has blanks, quotes, backslashes or '#'."""
    if text and not any(c in text for c in ' \t"\\#'):
        return text
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def action(rng, work):
    c = lambda: rng.choice(CONTROLS) if rng.random() < 0.9 else hostile(rng, work)
    v = lambda: hostile(rng, work)
    verbs = [
        lambda: "expect " + word(rng.choice(["Kevlo:SlcARE", "mconsulta", "x"])),
        lambda: "dump",
        lambda: "rows " + word(c()),
        lambda: "select %s %s" % (word(c()), rng.choice(["1", "2", "0", "99999", "-1", "x"])),
        lambda: "type %s %s" % (word(c()), word(v())),
        lambda: "accept " + word(c()),
        lambda: "press " + word(c()),
        lambda: "tab %s %s" % (word(c()), rng.choice(["1", "2", "9"])),
        lambda: "locate %s %s" % (word(c()), word(v())),
        lambda: "key " + rng.choice(["alt+f11", "alt+f12", "f1", ""]),
        lambda: "answer " + rng.choice(["yes", "no", "ok", "cancel", "maybe"]),
        lambda: "pick " + rng.choice(["2024-01-31", "2024-13-01", "x"]),
        lambda: "close",
        lambda: "popup %s %s %s%s"
        % (
            word(c()),
            word(rng.choice(["Exportar", "Copiar", "Exportar...", "Nada"])),
            word(v()),
            rng.choice(["", " overwrite"]),
        ),
        lambda: word(v()),
    ]
    return rng.choice(verbs)()


def script(rng, work):
    lines = []
    for _ in range(rng.randint(1, 8)):
        r = rng.random()
        if r < 0.25:
            lines.append("set %s %s" % (word(rng.choice(VARIABLES)), word(hostile(rng, work))))
        elif r < 0.35:
            lines.append("print " + word(rng.choice(VARIABLES)))
        else:
            lines.append("call " + rng.choice(ENTRIES))
            for _ in range(rng.randint(0, 12)):
                lines.append("  " + action(rng, work))
            if rng.random() < 0.8:
                lines.append("  close")
            if rng.random() < 0.9:
                lines.append("end")
    return "\n".join(lines) + "\n"


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kelvo", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--seconds", type=int, default=60)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--seed", type=int, default=None)
    a = p.parse_args()

    work = os.path.abspath(a.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "out"))
    os.makedirs(os.path.join(work, "findings"))
    password = "fuzz-%d" % random.randint(0, 10**9)
    env = dict(os.environ, KELVO_DEMO_PASSWORD=password, KELVO_PASSWORD=password, KELVO_SCRIPT_TIMEOUT="10")
    with open(os.path.join(work, "password"), "w") as f:  # to replay a finding by hand
        f.write(password + "\n")
    db = os.path.join(work, "demo.db")
    subprocess.run([a.kelvo, "demo-db", "--out", db], env=env, check=True, stdout=subprocess.DEVNULL)
    made = sha256(db)

    seed = a.seed if a.seed is not None else random.randint(0, 10**9)
    counts = {"runs": 0, "crashes": 0, "hangs": 0, "watchdog": 0, "non_json_lines": 0, "status": {}}
    lock = threading.Lock()
    deadline = time.monotonic() + a.seconds

    def finding(kind, n, text, user, out, err):
        base = os.path.join(work, "findings", "%s-%06d" % (kind, n))
        with open(base + ".txt", "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(text)
        with open(base + ".user", "w") as f:
            f.write(user + "\n")
        with open(base + ".out", "wb") as f:
            f.write(out + b"\n--- stderr ---\n" + err)

    def one(worker):
        rng = random.Random(seed * 1000 + worker)
        n = 0
        while time.monotonic() < deadline:
            n += 1
            text = script(rng, work)
            user = rng.choice(USERS)
            cmd = [a.kelvo, "script", "--db", db, "--settings", os.path.join(work, "Kelvo.INI"), "--user", user]
            data = text.encode("utf-8", errors="surrogateescape")
            try:
                # In the work folder: an export to a relative path lands there, not in the sources.
                r = subprocess.run(cmd, input=data, env=env, capture_output=True, timeout=60, cwd=work)
                status, out, err = r.returncode, r.stdout, r.stderr
            except subprocess.TimeoutExpired as e:
                status, out, err = None, e.stdout or b"", e.stderr or b""
            bad_lines = 0
            for line in out.splitlines():
                try:
                    json.loads(line)
                except ValueError:
                    bad_lines += 1
            sanitizer = b"AddressSanitizer" in err or b"runtime error:" in err or b"LeakSanitizer" in err
            crashed = sanitizer or (status is not None and status not in (0, 1, 2, 3))
            with lock:
                counts["runs"] += 1
                counts["status"][str(status)] = counts["status"].get(str(status), 0) + 1
                counts["non_json_lines"] += bad_lines
                if status is None:
                    counts["hangs"] += 1
                if status == 3:
                    counts["watchdog"] += 1
                if crashed:
                    counts["crashes"] += 1
                k = counts["runs"]
            if crashed:
                finding("crash", k, text, user, out, err)
            elif status is None:
                finding("hang", k, text, user, out, err)
            elif bad_lines:
                finding("nonjson", k, text, user, out, err)

    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        list(pool.map(one, range(a.jobs)))

    counts["seed"] = seed
    counts["seconds"] = a.seconds
    counts["database_unchanged"] = sha256(db) == made
    print(json.dumps(counts, sort_keys=True))
    bad = counts["crashes"] or counts["hangs"] or counts["non_json_lines"] or not counts["database_unchanged"]
    return 1 if bad else 0


if __name__ == "__main__":
    raise SystemExit(main())
