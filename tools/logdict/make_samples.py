#!/usr/bin/env python3
"""Writes one file per synthetic log line, shaped like the lines the log writer compresses:
"[LEVEL][yyyy-MM-dd hh:mm:ss:zzz][counter][File:function:line] text\n".

The log dictionary was trained once from these samples:
    python3 make_samples.py /tmp/logsamples
    zstd --train -r /tmp/logsamples --maxdict=16384 -3 -o qov_studio_log_zstd_dict_v2
It must never change afterwards: old log files are read with it.
"""
import os
import random
import sys

random.seed(20261216)
here = os.path.dirname(os.path.abspath(__file__))
messages = [m for m in open(os.path.join(here, "messages.txt"), encoding="utf-8").read().splitlines() if m]
functions = [f for f in open(os.path.join(here, "functions.txt"), encoding="utf-8").read().splitlines() if f]
levels = ["INFO "] * 50 + ["DEBUG"] * 20 + ["WARN "] * 20 + ["ERROR"] * 8 + ["FATAL"] * 2
words = ["track", "pattern", "note", "singer", "project", "segment", "piece", "group", "tempo"]


def value():
    kind = random.randrange(8)
    if kind == 0:
        return str(random.randrange(-5, 100000))
    if kind == 1:
        return "%.6f" % random.uniform(-100, 1000)
    if kind == 2:
        return "/home/user/QOV_Studio/%s/%s_%d.%s" % (
            random.choice(["log", "project", "TempDownloads/Audios", "UserDefaults", "Crash"]),
            random.choice(words), random.randrange(1000), random.choice(["qovp", "wav", "mp3", "qovlog"]))
    if kind == 3:
        return "https://api.example.com/api/vx/%s/%s" % (random.choice(words), random.choice(["list", "info", "create"]))
    if kind == 4:
        return random.choice(["true", "false"])
    if kind == 5:
        return "%08x-%04x-%04x" % (random.getrandbits(32), random.getrandbits(16), random.getrandbits(16))
    if kind == 6:
        return random.choice(words) + "Id=" + str(random.randrange(1 << 40))
    return '"%s"' % random.choice(words)


def line(counter):
    message = random.choice(messages)
    for token in ["%1", "%2", "%3", "%4", "%s", "%d"]:
        while token in message:
            message = message.replace(token, value(), 1)
    if random.random() < 0.5:
        message += " " + " ".join(value() for _ in range(random.randrange(1, 4)))
    cls, fn = random.choice(functions).split("::")
    stamp = "2026-%02d-%02d %02d:%02d:%02d:%03d" % (
        random.randrange(1, 13), random.randrange(1, 29), random.randrange(24),
        random.randrange(60), random.randrange(60), random.randrange(1000))
    text = "[%s:%s:%d] %s" % (cls, fn, random.randrange(20, 900), message)
    if random.random() < 0.03:
        text = "[==COUT BEGIN==]\n[QOV_SDK_LOG][2.0.1_15] %s\n[==COUT END==]" % message
    return "[%s][%s][%d]%s\n" % (random.choice(levels), stamp, counter, text)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for i in range(20000):
        with open(os.path.join(out, "%05d.txt" % i), "w", encoding="utf-8") as f:
            f.write(line(i + 1))


if __name__ == "__main__":
    main()
