"""Tests of docs/play.png, the README's moving picture (tools/make_moving_picture.py): it is
made from the current game, a frame of each clip equal to the picture the replay tool draws at
that frame of the committed playthrough; and it is what the README promises (2x, looping, about
ten seconds at the game's speed, at most about 2 MB). The key script the generator plays keeps
the playthrough's keys frame for frame.

    RONDIVALE_REPLAY=build/tools/rondivale-replay python3 -m unittest tools/test_moving_picture.py
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_moving_picture as movie  # noqa: E402
from PIL import Image  # noqa: E402

MAX_BYTES = 2 * 1024 * 1024


class MovingPicture(unittest.TestCase):
    def test_a_frame_of_each_clip_is_the_replays_picture_at_that_frame(self):
        replay = os.environ.get("RONDIVALE_REPLAY", movie.REPLAY)
        if not os.access(replay, os.X_OK):
            self.skipTest(f"no replay tool at {replay}")
        frames = movie.clip_frames()
        # The middle frame of each clip: all of them would only take longer to say the same.
        chosen, at = [], 0
        for _, _, count in movie.CLIPS:
            n = len(range(0, count, movie.STEP))
            chosen.append(at + n // 2)
            at += n
        shown = movie.picture_frames(movie.OUT)
        self.assertEqual(len(shown), len(frames),
                         "docs/play.png has another number of frames than its clips: "
                         "run tools/make_moving_picture.py")
        with tempfile.TemporaryDirectory(prefix="rondivale-movie-test.") as folder:
            drawn = movie.replay_shots(replay, [frames[i] for i in chosen], folder)
        for i, picture in zip(chosen, drawn):
            with self.subTest(frame=frames[i]):
                self.assertTrue(shown[i].tobytes() == picture.tobytes(),
                                 f"frame {i} of docs/play.png is not the game's picture at frame "
                                 f"{frames[i]} of the playthrough: run tools/make_moving_picture.py")

    def test_it_is_a_looping_2x_animation_of_about_ten_seconds(self):
        self.assertLessEqual(os.path.getsize(movie.OUT), MAX_BYTES)
        with Image.open(movie.OUT) as picture:
            self.assertEqual(picture.format, "PNG")
            self.assertEqual(picture.size, (320 * movie.SCALE, 240 * movie.SCALE))
            self.assertEqual(picture.info.get("loop"), 0)           # for ever
            seconds = picture.n_frames * picture.info["duration"] / 1000
        self.assertTrue(8 <= seconds <= 14, seconds)

    def test_a_picture_made_plays_at_the_games_speed(self):
        # Each picture stands for STEP game frames: it is shown as long as they last, so that
        # the clips run as fast as the game, whatever the committed file says.
        pictures = [Image.new("RGB", (320, 240), colour) for colour in
                    [(0, 0, 0), (200, 40, 40), (40, 200, 40), (40, 40, 200)]]
        with tempfile.TemporaryDirectory(prefix="rondivale-movie-test.") as folder:
            out = os.path.join(folder, "play.png")
            movie.write_picture(pictures, out)
            with Image.open(out) as picture:
                self.assertEqual(picture.info.get("loop"), 0)
                durations = []
                for i in range(picture.n_frames):
                    picture.seek(i)
                    durations.append(picture.info["duration"])
        self.assertEqual(sum(durations), len(pictures) * movie.STEP * movie.FRAME_MS)
        self.assertEqual(durations, [movie.STEP * movie.FRAME_MS] * len(durations))

    def test_the_script_keeps_the_keys_and_puts_shots_where_asked(self):
        text = "# a remark\nhold RIGHT 5\ntap SPACE\nshot old.png\nexpect map 0\nwait 4\n"
        # (shots asked, the script's key lines and shots)
        cases = [
            ([], ["hold RIGHT 5", "hold SPACE 1", "wait 1", "expect map 0", "wait 4"]),
            ([2, 5], ["hold RIGHT 2", "shot 000002.png", "hold RIGHT 3", "shot 000005.png",
                      "hold SPACE 1", "wait 1", "expect map 0", "wait 4"]),
            ([6, 7, 11], ["hold RIGHT 5", "hold SPACE 1", "shot 000006.png", "wait 1",
                          "shot 000007.png", "expect map 0", "wait 4", "shot 000011.png"]),
        ]
        for shots, lines in cases:
            with self.subTest(shots=shots):
                self.assertEqual(movie.script_with_shots(text, shots).split("\n")[:-1], lines)
        with self.assertRaises(SystemExit):
            movie.script_with_shots(text, [12])


if __name__ == "__main__":
    unittest.main()
