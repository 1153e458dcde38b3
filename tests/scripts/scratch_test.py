#!/usr/bin/python3
"""The unit tests leave nothing behind: every test of the test binary runs in a process of its
own (as CTest runs them), two at a time, with TMPDIR set to a new empty folder, which must be
empty again at the end, passed or failed. Then the two ways a scratch folder is not removed:
RONDIVALE_KEEP_SCRATCH=1 keeps it and the test's output says where, and a temporary folder in
which nothing can be made fails the test with the reason.

    scratch_test.py PATH/TO/rondivale_tests      (from the project root)
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

LONGEST = 300  # s a test may take, as under CTest


def test_names(binary):
    """Every test's full name, from the binary's own list."""
    listed = subprocess.run([binary, "--gtest_list_tests"], capture_output=True, text=True,
                            check=True).stdout
    names, suite = [], None
    for line in listed.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
        else:
            names.append(suite + line.split("#")[0].strip())
    return names


def run(binary, name, env):
    done = subprocess.run([binary, "--gtest_filter=" + name], env=env, capture_output=True,
                          text=True, timeout=LONGEST)
    return name, done.returncode, done.stdout + done.stderr


def left_in(folder):
    found = []
    for base, dirs, files in os.walk(folder):
        found += [os.path.join(base, n) for n in dirs + files]
    return sorted(found)


def main():
    binary = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="rondivale-scratch-check-")
    problems = []
    try:
        temporary = os.path.join(work, "tmp")
        os.mkdir(temporary)
        env = dict(os.environ, TMPDIR=temporary)
        env.pop("RONDIVALE_KEEP_SCRATCH", None)
        names = test_names(binary)
        failed = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for name, status, said in pool.map(lambda n: run(binary, n, env), names):
                if status != 0:
                    failed.append(name)
                    print("--- %s failed (status %d):\n%s" % (name, status, said[-2000:]))
        left = left_in(temporary)
        print("%d tests run, each in its own process, %d failed; %d files and folders left in "
              "TMPDIR" % (len(names), len(failed), len(left)))
        if left:
            problems.append("left in TMPDIR:\n  " + "\n  ".join(left[:40]))
        if failed:
            problems.append("failed: " + ", ".join(failed))

        # Kept on request, and named.
        kept_env = dict(env, RONDIVALE_KEEP_SCRATCH="1")
        name, status, said = run(binary, "Scratch.AFolderIsTheTestsOwnAndTheSameForItsName", kept_env)
        named = [line.split(": ", 1)[1] for line in said.splitlines()
                 if line.startswith("[  KEPT    ]") and ": " in line]
        if status != 0 or len(named) != 2 or not all(os.path.isdir(d) for d in named) \
                or not os.path.isfile(os.path.join(named[0], "kept.txt")):
            problems.append("RONDIVALE_KEEP_SCRATCH=1 did not keep and name the folders:\n" + said)
        shutil.rmtree(temporary, ignore_errors=True)
        os.mkdir(temporary)

        # No folder can be made: the test fails and says why.
        blocked = os.path.join(work, "a-file")
        with open(blocked, "w") as f:
            f.write("TMPDIR is a file here\n")
        name, status, said = run(binary, "Scratch.AFolderIsTheTestsOwnAndTheSameForItsName",
                                 dict(env, TMPDIR=blocked))
        if status == 0 or "cannot make the scratch folder " + blocked + "/" not in said:
            problems.append("a scratch folder that cannot be made did not fail the test with "
                            "the reason:\n" + said)
        if left_in(temporary):
            problems.append("the checks of keeping and refusing left files behind")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for problem in problems:
        print("FAILED: " + problem)
    if not problems:
        print("every test removed what it made in TMPDIR")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
