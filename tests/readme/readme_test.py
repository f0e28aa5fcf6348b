"""The README's command blocks, run as a new user runs them: in order, in one shell, in a fresh
copy of the checkout with a fresh home folder and nothing of the caller's environment.

The shell blocks run as they stand, the Python blocks with Debian's interpreter. The build the
README's lines use (build/release, build/default) is the build under test. Skipped: the set-up
commands (the test command itself and the main job, which CI runs on a fresh clone) and the
benchmarks and the Windows build (which CI runs); the GigE Vision recipe needs root (it makes a network namespace); the packaging
lines change the machine's packages and run only under ORV_TEST_PACKAGES=1.

Usage: readme_test.py <source dir> <build dir>   (inside the test's network namespace)
"""

import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

SKIPPED_SECTIONS = {
    "Set-up commands": "the test command and the main job, which CI runs on a fresh clone",
    "Benchmarks": "benchmarks are measured by scripts/bench.sh, not tested",
    "Windows": "the Windows build and its tests under Wine, which .ci/run runs as scripts/test.sh windows",
}
ROOT_SECTIONS = {"GigE Vision cameras"}
PACKAGE_SECTION = "Debian packages"


def command_blocks(readme):
    """(section, language, body) of every fenced block, in order."""
    section = None
    lines = readme.splitlines()
    index = 0
    while index < len(lines):
        line = lines[index]
        if line.startswith("## "):
            section = line[3:].strip()
        fence = re.fullmatch(r"```(\w*)", line)
        if fence:
            end = lines.index("```", index + 1)
            yield section, fence.group(1), "\n".join(lines[index + 1 : end]) + "\n"
            index = end
        index += 1


def fresh_checkout(source, build, folder):
    """The checkout's files without its builds, and the build under test where the README
    expects the builds. The folder the main job fills is there as the main job leaves it."""
    shutil.copytree(source, folder, symlinks=True, ignore=shutil.ignore_patterns(".git", "build", "frames"))
    (folder / "build").mkdir()
    for preset in ("default", "release"):
        (folder / "build" / preset).symlink_to(build)
    (folder / "frames").mkdir()
    for number in range(1, 21):
        (folder / "frames" / f"image-{number:04d}.png").write_bytes(b"")


def script_of(blocks, folder, source):
    """One bash script of the blocks to run, and a line for each block left out."""
    parts = ["set -e"]
    notes = []
    for number, (section, language, body) in enumerate(blocks, 1):
        where = f"block {number} ({section}, {language})"
        if language not in ("sh", "python"):
            continue
        if section in SKIPPED_SECTIONS:
            notes.append(f"{where} not run: {SKIPPED_SECTIONS[section]}")
            continue
        if section in ROOT_SECTIONS and os.geteuid() != 0:
            notes.append(f"{where} not run: it needs root")
            continue
        if language == "python":
            program = folder / f"readme-block-{number}.py"
            program.write_text(body, encoding="utf-8")
            body = f"/usr/bin/python3 {shlex.quote(str(program))}\n"
        if section == PACKAGE_SECTION:
            claim = shlex.quote(str(source / "tests/package/packageclaim.sh"))
            body = f"(\nsource {claim}\norv_claim_packages\n{body}orv_release_packages build/package/*.deb\n)\n"
        parts.append(f"echo '== README {where}'\n{body}")
    return "\n".join(parts), notes


def main():
    source = pathlib.Path(sys.argv[1]).resolve()
    build = pathlib.Path(sys.argv[2]).resolve()
    with tempfile.TemporaryDirectory(prefix="readme-test-") as work:
        work = pathlib.Path(work)
        folder = work / "checkout"
        fresh_checkout(source, build, folder)
        (work / "home").mkdir()
        blocks = list(command_blocks((folder / "README.md").read_text(encoding="utf-8")))
        script, notes = script_of(blocks, work, source)
        for note in notes:
            print(note)
        environment = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "HOME": str(work / "home"), "LANG": "C.UTF-8"}
        if os.environ.get("ORV_TEST_PACKAGES"):
            environment["ORV_TEST_PACKAGES"] = os.environ["ORV_TEST_PACKAGES"]
        result = subprocess.run(["bash", "-c", script], cwd=folder, env=environment, stdin=subprocess.DEVNULL)
        if result.returncode != 0:
            print(f"a README block failed (exit {result.returncode}); the block above the failure is its heading")
        return result.returncode


if __name__ == "__main__":
    sys.exit(main())
