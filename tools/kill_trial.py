#!/usr/bin/env python3
"""Kill trials: starts the saver (build/<preset>/soak/soak_saver, the frame loop on a scene that saves
preferences and the notification list every frame) again and again, stops it with SIGKILL at a
random moment each time, and checks after every kill that each file parses and holds one whole
state, the one seen before or a newer one, never a mix and never an older one.

  tools/kill_trial.py --saver build/asan/soak/soak_saver [--trials 300] [--seed 1]

Prints one summary line; exits 1 when any file was damaged, mixed or went back in time, and names
the trial and its delay so it can be looked at again."""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def check_text(n):
    return "".join(f"{n};" for _ in range(300))


def read_json(path):
    with open(path, "rb") as f:
        return json.loads(f.read().decode("utf-8"))


def check_prefs(path, last):
    """The counter in the file; raises ValueError when the file is not one whole, new-enough state."""
    doc = read_json(path)
    if not isinstance(doc, dict):
        raise ValueError("not an object")
    n = doc.get("Counter")
    if not isinstance(n, int) or n < last:
        raise ValueError(f"counter {n!r} after {last}")
    if doc.get("Check") != check_text(n) or doc.get("Half") != n / 2:
        raise ValueError(f"counter {n} with values of another state")
    return n


def check_notifications(path, last, counter):
    doc = read_json(path)
    items = doc.get("notifications") if isinstance(doc, dict) else None
    if not isinstance(items, list) or len(items) != 1:
        raise ValueError("not a list of one notification")
    item = items[0]
    t = int(item.get("title", "-1"))
    if t < last or item.get("text") != check_text(t):
        raise ValueError(f"notification {t} after {last}, or with another state's text")
    # Saved right after the preferences in the same frame: never ahead of them (a kill between the
    # two saves leaves it a frame behind, and each later run so killed one more).
    if t > counter:
        raise ValueError(f"notification {t} ahead of preferences {counter}")
    return t


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--saver", required=True)
    parser.add_argument("--trials", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-delay", type=float, default=0.6, help="longest run before the kill, seconds")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")  # a killed process reports nothing anyway
    faults, new_states, old_states, strays = [], 0, 0, 0
    last_prefs = last_note = 0
    with tempfile.TemporaryDirectory(prefix="starport-kill-") as root:
        data = os.path.join(root, "data")
        prefs = os.path.join(data, "prefs.json")
        notes = os.path.join(data, "notifications.json")
        for trial in range(1, args.trials + 1):
            delay = rng.uniform(0.0, args.max_delay)
            process = subprocess.Popen([args.saver, "--data-dir", root], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, env=env)
            time.sleep(delay)
            process.send_signal(signal.SIGKILL)
            process.wait()
            try:
                if os.path.exists(prefs):
                    n = check_prefs(prefs, last_prefs)
                    if n > last_prefs:
                        new_states += 1
                    else:
                        old_states += 1
                    last_prefs = n
                    if os.path.exists(notes):
                        last_note = check_notifications(notes, last_note, n)
                else:
                    old_states += 1
                for name in os.listdir(data) if os.path.isdir(data) else []:
                    if name.endswith(".bad") or ".bad-" in name:
                        raise ValueError(f"the game found a damaged file and kept it as {name}")
            except (ValueError, UnicodeDecodeError, json.JSONDecodeError, OSError) as error:
                faults.append(f"trial {trial} (killed after {delay:.3f} s): {error}")
                # Go on from whatever the game will read next time.
                for name in ("prefs.json", "notifications.json"):
                    try:
                        os.remove(os.path.join(data, name))
                    except OSError:
                        pass
                last_prefs = last_note = 0
        if os.path.isdir(data):
            strays = sum(1 for name in os.listdir(data) if ".tmp-" in name)
    print(f"kill trials: {args.trials} kills, {new_states} with a newer state, {old_states} with the state "
          f"before, last counter {last_prefs}; {len(faults)} damaged or mixed; {strays} temporary files left "
          f"by killed saves")
    for fault in faults:
        print("  FAIL " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
