#!/usr/bin/env python3
"""Makes a working folder for bench_start_x11 with many local configurations
and curves, as a long-used installation has: FOLDER/Workspace_Config/ with
both local configuration files, FOLDER/EQ_fre_tar_file.KVconfig with the curve
list, and the curve files under FOLDER/Frequency and FOLDER/Target.

Usage: make_start_fixture.py FOLDER [configurations (100)] [curves (20)]
"""
import json
import math
import os
import sys


def band(k, row):
    # status type frequency gain q, varied by row so no two are alike
    freq = int(25 * 1.8 ** k) + row
    gain = round(((row + k) % 13 - 6) * 0.5, 1)
    return f"1 {k % 3} {freq} {gain:g} 0.707"


def config(row):
    o = {"index": row, "config_name": f"Preset {row + 1}", "eq_gain": "1 -3"}
    for k in range(1, 12):
        o[f"eq_{k}"] = band(k, row)
    return o


def curve_rows(seed):
    f = 20.0
    while f <= 20000.0:
        yield f, 3.0 * math.sin(math.log(f) * (1 + seed % 5)) + seed % 3
        f *= 1.03


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    configs = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    curves = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    os.makedirs(os.path.join(folder, "Workspace_Config"), exist_ok=True)
    array = [config(r) for r in range(configs)]
    for name in ("EQ_config.KVconfig", "EQ_config_R.KVconfig"):
        with open(os.path.join(folder, "Workspace_Config", name), "w") as f:
            json.dump(array, f, indent=4)
    entries = []
    for i in range(curves):
        kind, sub = ("fre", "Frequency") if i % 2 == 0 else ("tar", "Target")
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
        name = f"curve{i + 1}"
        path = f"./{sub}/{name}.csv"
        with open(os.path.join(folder, sub, name + ".csv"), "w") as f:
            f.write("Kovalin_csv_file\nfre(Hz),raw(dB)\n")
            for fr, level in curve_rows(i):
                f.write(f"{fr:.6g},{level:.6g}\n")
        entries.append({"index": i, "name": name, "path": path, "type": kind})
    with open(os.path.join(folder, "EQ_fre_tar_file.KVconfig"), "w") as f:
        json.dump(entries, f, indent=4)


if __name__ == "__main__":
    main()
