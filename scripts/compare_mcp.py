#!/usr/bin/env python3
"""Sends the same random tools/call messages to two builds' MCP servers and fails on the
first reply that differs. For a change meant to leave every reply as it was:

compare_mcp.py OLD_CLI NEW_CLI [CALLS] [SEED]     (CALLS default 3000)

The calls are cast_chart with the arguments of random_lines.py's lunar, layers and birth
lines (some with layers, patterns, a school or a comparison), a share of refused ones, and
the bad lines sent as they are, as whole messages. Each reply is compared byte for byte;
where the bytes differ, the parsed values are compared too, so the report says whether only
the writing changed.
"""

import json
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import random_lines  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCHOOLS = ["vn", "cn", "zhongzhou", "x"]


class Server:
    def __init__(self, cli, db):
        self.proc = subprocess.Popen([cli, "mcp", "--data-dir", os.path.join(ROOT, "data"), "--db", db],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.call(b'{"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25"}}')
        self.proc.stdin.write(b'{"jsonrpc":"2.0","method":"notifications/initialized"}\n')

    def call(self, message):
        self.proc.stdin.write(message + b"\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def arguments(r):
    kind = r.random()
    args = random_lines.birth(r) if kind < 0.3 else random_lines.layers(r) if kind < 0.8 else random_lines.lunar(r)
    if r.random() < 0.5:
        args["layers"] = r.random() < 0.9
    if r.random() < 0.5:
        args["viewingYear"] = r.randint(1900, 2100) if r.random() < 0.95 else "x"
    if r.random() < 0.1:
        args["school"] = random_lines.pick(r, SCHOOLS)
    if r.random() < 0.05:
        args["compare"] = random_lines.pick(r, SCHOOLS)
    return args


def message(r, number):
    if r.random() < 0.05:
        return random_lines.bad(r).encode("utf-8", "surrogateescape")
    call = {"jsonrpc": "2.0", "id": number if r.random() < 0.8 else "c%d" % number, "method": "tools/call",
            "params": {"name": "cast_chart", "arguments": arguments(r)}}
    return json.dumps(call, ensure_ascii=r.random() < 0.5, separators=(",", ":")).encode("utf-8", "surrogateescape")


def main():
    old_cli, new_cli = sys.argv[1], sys.argv[2]
    calls = int(sys.argv[3]) if len(sys.argv) > 3 else 3000
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    db = os.path.join(os.environ.get("TMPDIR", "/tmp"), "compare_mcp_%d.db" % os.getpid())
    r = random.Random(seed)
    old, new = Server(old_cli, db), Server(new_cli, db)
    same = different_bytes = 0
    try:
        for number in range(1, calls + 1):
            text = message(r, number)
            if not text.strip():
                continue
            a, b = old.call(text), new.call(text)
            if a == b:
                same += 1
                continue
            different_bytes += 1
            try:
                equal = json.loads(a) == json.loads(b)
            except ValueError:
                equal = False
            if not equal:
                print("call %d: the replies differ\n  sent %s\n  old  %s\n  new  %s" %
                      (number, text[:300], a[:300], b[:300]), file=sys.stderr)
                return 1
    finally:
        old.close()
        new.close()
        if os.path.exists(db):
            os.remove(db)
    print("%d calls: %d replies byte for byte the same, %d the same value written otherwise" %
          (same + different_bytes, same, different_bytes))
    return 1 if different_bytes else 0


if __name__ == "__main__":
    sys.exit(main())
