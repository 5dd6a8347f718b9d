#!/usr/bin/env python3
"""Makes the game's sound clips from the tables in resources/Sounds/.

  voice_lines*.tsv clip name, language (en/ru), text  -> Sounds/MultiLanguage/<Language>/<name>.wav
  voice_folder_lines*.tsv folder, clip name, language, text -> Sounds/<folder>/<name>.wav
                   (voice lines a module loads from a folder of its own, such as RateMeModuleRes)
  effects*.tsv     clip name, sox effects              -> Sounds/NonLanguage/<name>.wav

Voice lines are spoken by espeak-ng (a little slower and higher than its default, for children)
and converted by sox; effects and music are sox tones. Every clip is 44.1 kHz, mono, 16-bit WAV.

A clip is made again only when its row (or the way it is made) changed, or its file is missing:
Sounds/.generated.json keeps a hash per clip. Clips whose rows were removed are deleted. Several
builds may run this at once; a lock file keeps them apart. Only the standard library is used.

Usage: generate_sounds.py [--resources DIR] [--force]
Exit status: 0 when every row has its clip, 1 when a row is malformed or a tool failed.
"""

import argparse
import fcntl
import glob
import hashlib
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

# Bump when the way clips are made changes, so every clip is made again.
RECIPE_VERSION = "1"

LANGUAGES = {
    # table code: (folder the localization loads, espeak-ng voice)
    "en": ("English", "en-us"),
    "ru": ("Russian", "ru"),
}
SPEECH_RATE = "140"   # words per minute (espeak-ng's default is 175)
SPEECH_PITCH = "60"   # 0..99 (default 50)
SAMPLE_FORMAT = ["-r", "44100", "-c", "1", "-b", "16"]

VOICE_FOLDER = "MultiLanguage"
EFFECT_FOLDER = "NonLanguage"
MANIFEST = ".generated.json"
LOCK = ".generate.lock"


def fail(message):
    print(f"generate_sounds: error: {message}", file=sys.stderr)


def read_table(path, columns):
    """Rows of a tab-separated table as (line number, fields); comments and blank lines skipped."""
    rows, errors = [], 0
    if not os.path.isfile(path):
        fail(f"{path}: table is missing")
        return rows, 1
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, start=1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != columns or any(not f.strip() for f in fields):
                fail(f"{path}:{number}: expected {columns} tab-separated non-empty columns")
                errors += 1
                continue
            rows.append((number, [f.strip() for f in fields]))
    return rows, errors


def valid_clip_name(name):
    return name not in (".", "..") and not name.startswith(".") and "/" not in name and "\\" not in name


def digest(*parts):
    return hashlib.sha256("\0".join((RECIPE_VERSION,) + parts).encode("utf-8")).hexdigest()


def run(command, stdin_text=None):
    result = subprocess.run(command, input=stdin_text, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{shlex.join(command)} failed: {result.stderr.strip()}")


def make_voice(target, text, voice):
    folder = os.path.dirname(target)
    with tempfile.TemporaryDirectory(dir=folder, prefix=".tmp-") as work:
        spoken = os.path.join(work, "spoken.wav")
        done = os.path.join(work, "done.wav")
        # The text goes through stdin so that nothing in it can be read as an option.
        run(["espeak-ng", "-v", voice, "-s", SPEECH_RATE, "-p", SPEECH_PITCH, "-w", spoken, "--stdin"], text)
        # Trailing silence would make the line last longer than it is heard.
        run(["sox", spoken] + SAMPLE_FORMAT + [done, "reverse", "silence", "1", "0.02", "0.5%", "reverse",
                                              "norm", "-3"])
        os.replace(done, target)


def make_effect(target, effects):
    folder = os.path.dirname(target)
    with tempfile.TemporaryDirectory(dir=folder, prefix=".tmp-") as work:
        done = os.path.join(work, "done.wav")
        run(["sox", "-n"] + SAMPLE_FORMAT + [done] + shlex.split(effects))
        os.replace(done, target)


def load_manifest(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        return data if isinstance(data, dict) else {}
    except (OSError, ValueError):
        return {}


def save_manifest(path, manifest):
    folder = os.path.dirname(path)
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=".tmp-manifest-")
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, sort_keys=True, ensure_ascii=False)
        f.write("\n")
    os.chmod(temporary, 0o644)
    os.replace(temporary, path)


def table_rows(sounds, kind, columns):
    """The rows of every <kind>*.tsv table (each part of the game keeps its own), in file-name order,
    as (table, line number, row), plus the number of bad rows."""
    found, bad_rows = [], 0
    for path in sorted(glob.glob(os.path.join(sounds, f"{kind}*.tsv"))):
        rows, bad = read_table(path, columns)
        bad_rows += bad
        found += [(os.path.basename(path), number, row) for number, row in rows]
    return found, bad_rows


def wanted_clips(sounds):
    """Every clip the tables ask for: relative path -> (hash, maker), plus the number of bad rows."""
    wanted, errors = {}, 0
    rows, bad = table_rows(sounds, "voice_lines", 3)
    errors += bad
    voice_rows = [(table, number, None, *row) for table, number, row in rows]
    rows, bad = table_rows(sounds, "voice_folder_lines", 4)
    errors += bad
    voice_rows += [(table, number, *row) for table, number, row in rows]
    for table, number, own_folder, name, language, text in voice_rows:
        if language not in LANGUAGES:
            fail(f"{table}:{number}: language '{language}' is not one of {', '.join(sorted(LANGUAGES))}")
            errors += 1
            continue
        bad_folder = own_folder is not None and (not valid_clip_name(own_folder)
                                                 or own_folder in (VOICE_FOLDER, EFFECT_FOLDER))
        if not valid_clip_name(name) or bad_folder:
            fail(f"{table}:{number}: '{name}' cannot be a clip name")
            errors += 1
            continue
        folder, voice = LANGUAGES[language]
        path = f"{VOICE_FOLDER}/{folder}/{name}.wav" if own_folder is None else f"{own_folder}/{name}.wav"
        if path in wanted:
            fail(f"{table}:{number}: '{name}' ({language}) is listed twice")
            errors += 1
            continue
        wanted[path] = (digest("voice", voice, SPEECH_RATE, SPEECH_PITCH, text),
                        lambda target, t=text, v=voice: make_voice(target, t, v))
    rows, bad = table_rows(sounds, "effects", 2)
    errors += bad
    for table, number, (name, effects) in rows:
        if not valid_clip_name(name):
            fail(f"{table}:{number}: '{name}' cannot be a clip name")
            errors += 1
            continue
        path = f"{EFFECT_FOLDER}/{name}.wav"
        if path in wanted:
            fail(f"{table}:{number}: '{name}' is listed twice")
            errors += 1
            continue
        wanted[path] = (digest("effect", effects), lambda target, e=effects: make_effect(target, e))
    return wanted, errors


def generate(resources, force):
    sounds = os.path.join(resources, "Sounds")
    missing = [tool for tool in ("espeak-ng", "sox") if shutil.which(tool) is None]
    if missing:
        fail(f"{' and '.join(missing)} not found; install them with: sudo apt-get install -y {' '.join(missing)}")
        return 1
    os.makedirs(sounds, exist_ok=True)
    with open(os.path.join(sounds, LOCK), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        manifest_path = os.path.join(sounds, MANIFEST)
        manifest = load_manifest(manifest_path)
        wanted, errors = wanted_clips(sounds)
        made = kept = removed = 0
        for path, (hash_value, maker) in sorted(wanted.items()):
            target = os.path.join(sounds, path)
            if not force and manifest.get(path) == hash_value and os.path.isfile(target):
                kept += 1
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            try:
                maker(target)
            except (RuntimeError, OSError) as error:
                fail(f"{path}: {error}")
                manifest.pop(path, None)
                errors += 1
                continue
            manifest[path] = hash_value
            made += 1
            save_manifest(manifest_path, manifest)
        for path in sorted(set(manifest) - set(wanted)):
            # Only files this tool made are ever removed.
            if path.startswith((VOICE_FOLDER + "/", EFFECT_FOLDER + "/")) or path.endswith(".wav"):
                try:
                    os.remove(os.path.join(sounds, path))
                except FileNotFoundError:
                    pass
                removed += 1
            del manifest[path]
        save_manifest(manifest_path, manifest)
    print(f"generate_sounds: {made} made, {kept} up to date, {removed} removed")
    return 1 if errors else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(here, "..", "resources"),
                        help="the resources folder (default: the one beside tools/)")
    parser.add_argument("--force", action="store_true", help="make every clip again")
    args = parser.parse_args()
    return generate(os.path.abspath(args.resources), args.force)


if __name__ == "__main__":
    sys.exit(main())
