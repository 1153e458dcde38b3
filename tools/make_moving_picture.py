#!/usr/bin/python3
"""Makes docs/play.png, the moving picture at the top of the README: about ten seconds of the
real game (the village, a cave, a desert, a mountain, the boss), cut from the committed
playthrough (tests/playthrough.keys) as the replay tool plays it.

    /usr/bin/python3 tools/make_moving_picture.py [--replay build/tools/rondivale-replay] [--out docs/play.png]

The playthrough is played once, headless, with a shot of every second frame of each clip; the
shots are scaled 2x with crisp pixels and joined into one looping animated PNG at the game's own
speed, every pixel as the game drew it (APNG: every current browser plays it; a viewer that does
not shows its first frame).
The same game gives the same file: run it again after a change to the maps, the pictures or the
playthrough (the suite's Docs.MovingPictureIsTheCurrentGame says when).
"""

import argparse
import os
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PLAYTHROUGH = os.path.join(ROOT, "tests", "playthrough.keys")
OUT = os.path.join(ROOT, "docs", "play.png")
REPLAY = os.path.join(ROOT, "build", "tools", "rondivale-replay")

FRAME_MS = 33          # ms of game time a frame (the replay's clock)
STEP = 2               # a frame of the picture for every STEP game frames
SCALE = 2              # screen pixels per game pixel
# The clips: (what, first game frame, game frames). A frame number counts the frames played
# from the start of the playthrough; the clip shows the pictures after each of its frames.
CLIPS = [
    ("the village: the pond and the first houses", 680, 60),
    ("the third cave: a boulder and the stalactites", 3078, 60),
    ("the third desert: a boulder rolls after Orbo", 9925, 60),
    ("the second mountain: a boulder falls, icicles hang", 14622, 60),
    ("Vevevozarid: Orbo pushes the ruler off his ledge", 19590, 82),
]


def clip_frames():
    """The game frames that become the moving picture's frames, in order."""
    return [first + i for _, first, count in CLIPS for i in range(0, count, STEP)]


def key_commands(text):
    """The playthrough as (keys, frames) runs of held keys, with the other lines (checks,
    remarks) as (None, line) in their places; its own shot lines are left out."""
    out = []
    for raw in text.splitlines():
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "hold":
            out.append((" ".join(words[1:-1]), int(words[-1])))
        elif words[0] == "wait":
            out.append(("", int(words[1])))
        elif words[0] == "tap":
            out.append((" ".join(words[1:]), 1))
            out.append(("", 1))
        elif words[0] != "shot":
            out.append((None, raw.strip()))
    return out


def script_with_shots(text, shots):
    """The playthrough's keys with a "shot NNNNNN.png" line after each frame in shots."""
    wanted = sorted(set(shots))
    lines, frame, i = [], 0, 0
    for keys, n in key_commands(text):
        if keys is None:
            lines.append(n)
            continue
        end = frame + n
        while frame < end:
            while i < len(wanted) and wanted[i] <= frame:
                i += 1
            stop = min(end, wanted[i]) if i < len(wanted) else end
            lines.append(f"hold {keys} {stop - frame}" if keys else f"wait {stop - frame}")
            frame = stop
            if i < len(wanted) and wanted[i] == frame:
                lines.append(f"shot {frame:06d}.png")
    missing = [f for f in wanted if f > frame]
    if missing:
        raise SystemExit(f"make_moving_picture: the playthrough has {frame} frames, not {missing[0]}")
    return "\n".join(lines) + "\n"


def replay_shots(replay, shots, folder):
    """Plays the playthrough with shots at those frames into folder; their pictures, in order."""
    with open(PLAYTHROUGH) as f:
        script = script_with_shots(f.read(), shots)
    path = os.path.join(folder, "clips.keys")
    with open(path, "w") as f:
        f.write(script)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([replay, "--quiet", "--shots-dir", folder,
                          "--workdir", os.path.join(folder, "work"), path],
                         cwd=ROOT, env=env, capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"make_moving_picture: {replay} failed:\n{run.stdout}{run.stderr}")
    return [Image.open(os.path.join(folder, f"{s:06d}.png")).convert("RGB") for s in shots]


def write_picture(pictures, out):
    frames = [p.resize((p.width * SCALE, p.height * SCALE), Image.NEAREST) for p in pictures]
    tmp = out + ".part"
    # Each frame is stored as the box that changed since the one before.
    frames[0].save(tmp, format="PNG", save_all=True, append_images=frames[1:], loop=0,
                   duration=STEP * FRAME_MS, optimize=True)
    for i, (made, shown) in enumerate(zip(pictures, picture_frames(tmp))):
        if made.tobytes() != shown.tobytes():
            os.remove(tmp)
            raise SystemExit(f"make_moving_picture: frame {i} of {out} is not the game's picture")
    os.replace(tmp, out)


def picture_frames(path):
    """The moving picture's frames as RGB pictures at the game's size."""
    with Image.open(path) as movie:
        out = []
        for i in range(movie.n_frames):
            movie.seek(i)
            big = movie.convert("RGB")
            out.append(big.resize((big.width // SCALE, big.height // SCALE), Image.NEAREST))
        return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--replay", default=REPLAY, help="the replay tool (default: %(default)s)")
    ap.add_argument("--out", default=OUT, help="the picture to write (default: %(default)s)")
    args = ap.parse_args()
    if not os.access(args.replay, os.X_OK):
        sys.exit(f"make_moving_picture: no replay tool at {args.replay} (cmake --build build --target rondivale-replay)")
    with tempfile.TemporaryDirectory(prefix="rondivale-movie.") as folder:
        pictures = replay_shots(args.replay, clip_frames(), folder)
    write_picture(pictures, args.out)
    print(f"make_moving_picture: {args.out}: {len(pictures)} frames, "
          f"{len(pictures) * STEP * FRAME_MS / 1000:.1f} s, {os.path.getsize(args.out) // 1024} KiB")


if __name__ == "__main__":
    main()
